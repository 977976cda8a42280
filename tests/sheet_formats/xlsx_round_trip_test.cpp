// An Excel workbook written by the book and read back keeps what a report face needs:
// sheet names, values, formulas, defined names, cell formats and sizes.

#include "sheet/workbook.h"
#include "sheet/formats/book_formats.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kq {
namespace {

// Sheets count from 1. The face sheet holds the report and its formats, and the data sheet holds
// the figure that the face's cross-sheet formula reads.
constexpr int kFace = 1;
constexpr int kData = 2;

// The format sets every field a round trip must keep, with one border side in its own colour and
// three in the default colour. KeepsFormatsAndDisplayedTexts compares the read format against a
// fresh call as a whole, so any field added here must survive both the writer and the reader.
CellFormat AmountFormat() {
  CellFormat format;
  format.numberFormat = QStringLiteral("#,##0.00");
  format.font.name = QStringLiteral("黑体");
  format.font.size = 12;
  format.font.bold = true;
  format.font.italic = true;
  format.font.color = QColor(0xC0, 0x10, 0x20);
  format.hAlign = HAlign::Center;
  format.vAlign = VAlign::Center;
  format.wrapText = true;
  format.fill.pattern = 1;
  format.fill.color = QColor(0xFF, 0xF0, 0x80);
  format.borders.left = {BorderStyle::Thin, {}};
  format.borders.top = {BorderStyle::Medium, QColor(0, 0, 0xFF)};
  format.borders.right = {BorderStyle::Dashed, {}};
  format.borders.bottom = {BorderStyle::Double, {}};
  return format;
}

void FillSample(Workbook& book) {
  book.insertSheets(2);
  ASSERT_TRUE(book.setSheetName(kFace, QStringLiteral("资产负债表")));
  // The data sheet's name contains a space, so the cross-sheet formula and the whole-column name
  // below must quote it.
  ASSERT_TRUE(book.setSheetName(kData, QStringLiteral("Sheet 2 数据")));
  book.setText(kFace, 1, 1, QStringLiteral("项目"));
  book.setText(kFace, 1, 2, QStringLiteral("期末数"));
  // The embedded double quotes must come back unchanged from xlsx and appear as &quot; in the
  // HTML.
  book.setText(kFace, 2, 1, QStringLiteral("货币资金 \"现金\""));
  book.setNumber(kFace, 2, 2, 1234.5);
  book.setNumber(kFace, 3, 2, -0.25);
  // B4 is 1234.5 + (-0.25) = 1234.25. The test checks this value both directly and through the
  // name that points at B4.
  book.setFormula(kFace, 4, 2, QStringLiteral("SUM(B2:B3)"));
  // Data A1 is 21, so this cell reads 42. Once the test sets A1 to 5, it must read 10.
  book.setFormula(kFace, 5, 2, QStringLiteral("'Sheet 2 数据'!A1*2"));
  book.setFormula(kFace, 6, 2, QStringLiteral("IF(B4>1000,\"大\",\"小\")"));
  book.setValue(kFace, 7, 2, CellValue::logical(true));
  book.setNumber(kData, 1, 1, 21);
  // Text that starts with "=" is stored as text, and the round trip must not turn it into a
  // formula.
  book.setText(kData, 3, 3, QStringLiteral("=不是公式"));
  // Whole column A, whole row 1 and the name for data column A each see only A1, giving 21 × 3 =
  // 63. When A1 becomes 5 this gives 15.
  book.setFormula(kData, 5, 4, QStringLiteral("SUM(A:A)+SUM($1:$1)+SUM(整列)"));
  // (1 + 2 + 3 + 4) × 2 = 20, joined with the second item of the row array, gives the text result
  // checked later.
  book.setFormula(kData, 6, 4, QStringLiteral("SUM({1,2;3,4}*2)&INDEX({5,\"六\",TRUE},2)"));
  // TODAY() is multiplied by zero so the result does not depend on the day the test runs. The
  // expected value splits into 91 from DATEDIF and 2009 from YEAR.
  book.setFormula(kData, 7, 4, QStringLiteral("DATEDIF(DATE(2001,6,1),EOMONTH(DATE(2002,8,1),0),\"YD\")+"
                                              "YEAR(EDATE(39448,12))+MONTH(TODAY())*0"));
  book.setFormat(kFace, 2, 2, AmountFormat());
  CellFormat percent;
  percent.numberFormat = QStringLiteral("0.00%");
  book.setFormat(kFace, 3, 2, percent);
  // The defined names hold a number, a quoted text, a cell on the face sheet, and a whole column
  // on the quoted data sheet.
  book.setDefinedName(QStringLiteral("索引号"), QStringLiteral("12"));
  book.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("\"abc\""));
  book.setDefinedName(QStringLiteral("合计"), QStringLiteral("'资产负债表'!$B$4"));
  book.setDefinedName(QStringLiteral("整列"), QStringLiteral("'Sheet 2 数据'!$A:$A"));
  Worksheet& face = book.worksheet(kFace);
  face.setColWidth(1, 3000);
  face.setColWidth(2, 1500);
  face.setRowHeight(1, 600);
  face.setRowHidden(8, true);
  // Column 3 is left visible so the read can show that the hidden flag does not spread to
  // neighbouring columns.
  face.setColHidden(4, true);
  PrintSettings print;
  // Print titles keep row 1 on every printed page.
  print.printTitles = QStringLiteral("$A$1:$IV$1");
  print.page.orientation = PageOrientation::Landscape;
  print.page.leftMargin = 0.5;
  print.rowBreaks = {5};
  face.setPrintSettings(print);
}

// SetUp writes the sample to an .xlsx file in a new temporary directory and reads it back into a
// second book, so each test only compares written_ with read_. A fatal failure in SetUp stops the
// test body from running, and the writer's or reader's error text is printed with it.
class XlsxRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    FillSample(written_);
    QString error;
    ASSERT_TRUE(WriteBook(written_, path(), BookFormat::Excel, &error)) << error.toStdString();
    ASSERT_TRUE(ReadBook(path(), read_, &error)) << error.toStdString();
  }
  // The file name is not ASCII, so both the writer and the reader must handle the path's encoding.
  QString path() const { return dir_.filePath(QStringLiteral("报表.xlsx")); }

  QTemporaryDir dir_;
  Workbook written_;
  Workbook read_;
};

TEST_F(XlsxRoundTrip, KeepsSheetsValuesAndFormulas) {
  ASSERT_EQ(read_.NumSheets(), 2);
  EXPECT_EQ(read_.sheetName(kFace), QStringLiteral("资产负债表"));
  EXPECT_EQ(read_.sheetName(kData), QStringLiteral("Sheet 2 数据"));
  for (int sheet = 1; sheet <= 2; ++sheet) {
    // The check walks the cells used in the written book and compares each one's value and formula
    // with the read book.
    const std::vector<CellPos> cells = written_.usedCells(sheet);
    ASSERT_FALSE(cells.empty());
    for (const CellPos pos : cells) {
      // Each failure names the cell address.
      SCOPED_TRACE(CellAddress(pos.row, pos.col).toStdString());
      EXPECT_EQ(read_.value(sheet, pos.row, pos.col), written_.value(sheet, pos.row, pos.col));
      EXPECT_EQ(read_.formula(sheet, pos.row, pos.col), written_.formula(sheet, pos.row, pos.col));
    }
  }
  EXPECT_DOUBLE_EQ(read_.number(kFace, 4, 2), 1234.25);
  EXPECT_DOUBLE_EQ(read_.number(kFace, 5, 2), 42);
  // Formulas are live after reading: a change flows through.
  EXPECT_DOUBLE_EQ(read_.number(kData, 5, 4), 63);
  EXPECT_EQ(read_.value(kData, 6, 4), CellValue::text(QStringLiteral("20六")));
  EXPECT_DOUBLE_EQ(read_.number(kData, 7, 4), 91 + 2009);
  read_.setNumber(kData, 1, 1, 5);
  // Changing data A1 after reading recomputes the face formula: 5 × 2 = 10.
  EXPECT_DOUBLE_EQ(read_.number(kFace, 5, 2), 10);
  EXPECT_DOUBLE_EQ(read_.number(kData, 5, 4), 15);  // whole columns and rows stay live
}

TEST_F(XlsxRoundTrip, KeepsDefinedNames) {
  EXPECT_EQ(read_.definedNameValue(QStringLiteral("索引号")), CellValue::number(12));
  EXPECT_EQ(read_.definedNameValue(QStringLiteral("它表数据")), CellValue::text(QStringLiteral("abc")));
  EXPECT_EQ(read_.definedNameValue(QStringLiteral("合计")), CellValue::number(1234.25));
  // A whole-column name has no single value, so its reference text is compared instead.
  EXPECT_EQ(read_.definedName(QStringLiteral("整列")), QStringLiteral("'Sheet 2 数据'!$A:$A"));
}

TEST_F(XlsxRoundTrip, KeepsFormatsAndDisplayedTexts) {
  EXPECT_EQ(read_.format(kFace, 2, 2), AmountFormat());
  EXPECT_EQ(read_.format(kFace, 3, 2).numberFormat, QStringLiteral("0.00%"));
  // 1234.5 under #,##0.00 shows as "1,234.50", and -0.25 under 0.00% shows as "-25.00%".
  EXPECT_EQ(read_.formattedText(kFace, 2, 2), QStringLiteral("1,234.50"));
  EXPECT_EQ(read_.formattedText(kFace, 3, 2), QStringLiteral("-25.00%"));
}

TEST_F(XlsxRoundTrip, KeepsSizesHiddenBandsAndPageSetup) {
  const Worksheet& face = read_.worksheet(kFace);
  // Widths are in twips. The tolerance of 15 matches one pixel at 15 twips per pixel, which is the
  // scale used by the view tests.
  EXPECT_NEAR(face.colWidth(1), 3000, 15);  // Excel keeps widths to a pixel
  EXPECT_NEAR(face.colWidth(2), 1500, 15);
  EXPECT_EQ(face.rowHeight(1), 600);
  EXPECT_TRUE(face.isRowHidden(8));
  EXPECT_TRUE(face.isColHidden(4));
  EXPECT_FALSE(face.isColHidden(3));
  const PrintSettings& print = face.printSettings();
  EXPECT_EQ(print.printTitles, QStringLiteral("$A$1:$IV$1"));
  EXPECT_EQ(print.page.orientation, PageOrientation::Landscape);
  EXPECT_DOUBLE_EQ(print.page.leftMargin, 0.5);
  EXPECT_EQ(print.rowBreaks, std::vector<int>{5});
}

// Nothing reads HTML back, so the test looks for fragments: a heading for each sheet name,
// formatted values, escaped quotes, CSS for AmountFormat's bold font and fill colour, and exactly
// one table per sheet.
TEST(HtmlWriter, ShowsDisplayedTextsAndStylesOfEverySheet) {
  Workbook book;
  FillSample(book);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("book.html"));
  QString error;
  ASSERT_TRUE(WriteBook(book, path, BookFormat::Html, &error)) << error.toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(html.contains(QStringLiteral("<h2>资产负债表</h2>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<h2>Sheet 2 数据</h2>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">1,234.50</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral(">货币资金 &quot;现金&quot;</td>")));
  EXPECT_TRUE(html.contains(QStringLiteral("font-weight:bold")));
  EXPECT_TRUE(html.contains(QStringLiteral("background:#fff080")));
  EXPECT_EQ(html.count(QStringLiteral("<table>")), 2);
}

}  // namespace
}  // namespace kq
