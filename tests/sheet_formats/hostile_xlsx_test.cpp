// Excel packages a damaged or hostile file may hold: cells at the foot of the sheet, cells,
// rows and page breaks beyond it, sizes and splits no sheet has, and parts that expand to
// far more than the file's size.

#include "memory_peak.h"
#include "qstring_printer.h"
#include "sheet/expansion_limit.h"
#include "sheet/formats/book_formats.h"
#include "sheet/workbook.h"
#include "zip_parts.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace kq {
namespace {

using test::Parts;
using test::RawPart;
using test::WriteZip;

constexpr qint64 kMegabyte = 1 << 20;

// Wraps the given sheet XML into a package with a single sheet named S. sheetExtras go before
// sheetData and names go inside definedNames; the data may close and reopen sheetData to put
// elements after it.
Parts Package(const QByteArray& sheetData, const QByteArray& sheetExtras = {}, const QByteArray& names = {}) {
  return {{QStringLiteral("xl/workbook.xml"),
           R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets><definedNames>)" +
               names + "</definedNames></workbook>"},
          {QStringLiteral("xl/_rels/workbook.xml.rels"),
           R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
          {QStringLiteral("xl/worksheets/sheet1.xml"),
           R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + sheetExtras +
               "<sheetData>" + sheetData + "</sheetData></worksheet>"}};
}

class HostileXlsx : public ::testing::Test {
 protected:
  QString Write(const Parts& parts, const std::vector<RawPart>& raw = {}) {
    // Each call writes a new file, numbered by files_.
    const QString path = dir_.filePath(QStringLiteral("book%1.xlsx").arg(++files_));
    WriteZip(path, parts, raw);
    return path;
  }
  QTemporaryDir dir_;
  int files_ = 0;
};

TEST_F(HostileXlsx, CellsAtTheFootOfTheSheetTakeNoMemoryForTheRowsAbove) {
  QByteArray row = R"(<row r="1048576">)";
  for (char column = 'A'; column <= 'J'; ++column)
    row += QByteArray(R"(<c r=")") + column + R"(1048576"><v>)" + QByteArray::number(column - 'A' + 1) + "</v></c>";
  const QString path = Write(Package(row + "</row>"));
  Workbook book;
  QString error;
  // PeakMemoryGrowth reports the peak memory added while the lambda runs. A failing ASSERT inside
  // it ends only the lambda.
  const qint64 growth = test::PeakMemoryGrowth([&] { ASSERT_TRUE(ReadBook(path, book, &error)) << error.toStdString(); });
  EXPECT_LT(growth, 32 * kMegabyte);
  EXPECT_EQ(book.number(1, kMaxSheetRows, 10), 10);
  EXPECT_EQ(book.worksheet(1).LastRow(), kMaxSheetRows);
  book.setFormula(1, 1, 1, QStringLiteral("=SUM(A1048576:J1048576)"));
  // 1 + 2 + ... + 10 = 55.
  EXPECT_EQ(book.number(1, 1, 1), 55);
}

TEST_F(HostileXlsx, CellsAndRowsBeyondTheSheetAreRefusedByName) {
  struct Case {
    const char* data;
    const char* named;
  };
  // The cases are rows past the 32-bit range, a cell one row below the sheet, a cell one column
  // right of it, and a row without r after row 1048576, which counts as 1048577. Each must be
  // refused with an error that names it.
  const Case kCases[] = {
      {R"(<row r="2147483647"><c><v>1</v></c></row>)", "row 2147483647"},
      {R"(<row r="99999999999"><c><v>1</v></c></row>)", "row 99999999999"},
      {R"(<row r="1"><c r="A1048577"><v>1</v></c></row>)", "cell A1048577"},
      {R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)", "cell XFE1"},
      {R"(<row r="1048576"/><row><c><v>1</v></c></row>)", "row 1048577"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.data);
    Workbook book;
    book.setText(1, 1, 1, QStringLiteral("原有内容"));
    QString error;
    EXPECT_FALSE(ReadBook(Write(Package(c.data)), book, &error));
    EXPECT_TRUE(error.contains(QLatin1String(c.named)) && error.contains(QStringLiteral("beyond the sheet")))
        << error.toStdString();
    EXPECT_EQ(book.value(1, 1, 1), CellValue::text(QStringLiteral("原有内容")));
  }
}

TEST_F(HostileXlsx, SizesSplitsBreaksAndNamesOutsideTheSheetAreTamed) {
  const QByteArray extras = R"(<sheetViews><sheetView><pane ySplit="1e300" xSplit="-4" state="frozen"/></sheetView></sheetViews>
<cols><col min="1" max="1" width="1e300" customWidth="1"/><col min="2" max="2" width="nan" customWidth="1"/></cols>)";
  // The data closes sheetData early so that the row and column breaks follow it, then reopens it
  // for Package to close.
  const QByteArray data = R"(<row r="1" ht="1e300" customHeight="1"><c r="A1"><v>1</v></c></row>
<row r="2" ht="-7" customHeight="1"/></sheetData><rowBreaks><brk id="2147483647"/><brk id="3"/><brk id="-2147483648"/></rowBreaks>
<colBreaks><brk id="99999"/><brk id="2"/></colBreaks><sheetData>)";
  const QByteArray names = R"(<definedName name="长名">ABCDEFGHIJKLMNOPQRST+1</definedName>)";
  Workbook book;
  QString error;
  ASSERT_TRUE(ReadBook(Write(Package(data, extras, names)), book, &error)) << error.toStdString();
  const Worksheet& sheet = book.worksheet(1);
  // Huge heights and widths are clamped to 409 points and 255 characters, negative and NaN sizes
  // become 0, and the impossible frozen split is dropped.
  EXPECT_EQ(sheet.rowHeight(1), 409 * 20);
  EXPECT_EQ(sheet.rowHeight(2), 0);
  EXPECT_EQ(sheet.colWidth(1), 255 * 7 * 15);
  EXPECT_EQ(sheet.colWidth(2), 0);
  EXPECT_EQ(sheet.frozenPanes(), FrozenPanes());
  // Break ids outside the sheet are dropped. Row id 3 is kept as 4 and column id 2 as 3.
  EXPECT_EQ(sheet.printSettings().rowBreaks, std::vector<int>({4}));
  EXPECT_EQ(sheet.printSettings().colBreaks, std::vector<int>({3}));
  // The name's expression, twenty letters plus 1, evaluates to #NAME?.
  EXPECT_EQ(book.definedNameValue(QStringLiteral("长名")), CellValue::error(ErrorCode::Name));
}

// A megabyte of deflated data can stand for a gigabyte; the reader stops at what the part
// announced, and refuses a part that announces more than any sheet needs.
TEST_F(HostileXlsx, PartsThatExpandPastTheirSizeOrTheLimitAreRefusedBeforeTheMemoryIsTaken) {
  const Parts parts = Package(R"(<row r="1"><c r="A1"><v>1</v></c></row>)");
  // The package without its sheet part, which each case supplies raw instead.
  const Parts withoutSheet(parts.begin(), parts.end() - 1);
  // The first raw part announces an expanded size of 100, though its deflated zeros expand past
  // that. The second announces one byte more than kMaxExpandedBytes.
  const RawPart lying{QStringLiteral("xl/worksheets/sheet1.xml"), test::DeflatedZeros(1024), 100, 0};
  const RawPart huge{QStringLiteral("xl/worksheets/sheet1.xml"), test::DeflatedZeros(1), quint64(kMaxExpandedBytes) + 1, 0};
  for (const RawPart& bomb : {lying, huge}) {
    SCOPED_TRACE(bomb.expandedSize);
    const QString path = Write(withoutSheet, {bomb});
    Workbook book;
    QString error;
    const qint64 growth = test::PeakMemoryGrowth([&] { EXPECT_FALSE(ReadBook(path, book, &error)); });
    // Memory growth must stay under 64 MiB, and the error must name the offending part.
    EXPECT_LT(growth, 64 * kMegabyte);
    EXPECT_TRUE(error.contains(QStringLiteral("sheet1.xml"))) << error.toStdString();
  }
}

}  // namespace
}  // namespace kq
