// Reading foreign workbooks: a hand-made Excel package using what Excel writes but our
// writer does not (shared strings with runs, shared formulas, inline strings, indexed
// built-in formats, row and column print titles), the legacy .xls reader, and files that
// cannot be read, which must leave the target book as it was.

#include "sheet/workbook.h"
#include "sheet/formats/book_formats.h"
#include "sheet/native_file.h"
#include "zip_parts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace kq {
namespace {

using test::Parts;
using test::WriteZip;

// Builds a two-sheet package once and lets the tests share it by reference. The broken-sheet case
// copies it and relies on its order, in which the sixth entry is the second sheet's XML.
const Parts& HandMadeWorkbook() {
  static const Parts parts{
      {QStringLiteral("xl/workbook.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<bookViews><workbookView activeTab="1"/></bookViews>
<sheets><sheet name="Sheet2" sheetId="1" r:id="rId1"/><sheet name="利润表" sheetId="2" r:id="rId2"/></sheets>
<definedNames>
<definedName name="_xlnm.Print_Titles" localSheetId="1">'利润表'!$A:$A,'利润表'!$1:$2</definedName>
<definedName name="平衡公式">利润表!$B$2</definedName>
</definedNames></workbook>)"},
      {QStringLiteral("xl/_rels/workbook.xml.rels"), R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="worksheet" Target="/xl/worksheets/second.xml"/>
</Relationships>)"},
      {QStringLiteral("xl/sharedStrings.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>营业收入</t></si>
<si><r><t>营业</t></r><r><rPr><b/></rPr><t>成本</t></r><rPh><t>ying</t></rPh></si>
</sst>)"},
      {QStringLiteral("xl/styles.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="10"/><color rgb="FF00FF00"/><name val="宋体"/></font></fonts>
<fills><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>
<borders><border/><border><bottom style="thin"><color indexed="2"/></bottom></border></borders>
<cellXfs><xf numFmtId="0" fontId="0"/><xf numFmtId="4" fontId="1" borderId="1"><alignment horizontal="right"/></xf></cellXfs>
</styleSheet>)"},
      {QStringLiteral("xl/worksheets/sheet1.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetData><row r="1"><c r="A1"><v>7</v></c></row>
<row r="2"><c r="A2"><f>平衡公式*2</f><v>0</v></c></row></sheetData></worksheet>)"},
      {QStringLiteral("xl/worksheets/second.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<sheetViews><sheetView><pane ySplit="2" topLeftCell="A3" state="frozen"/></sheetView></sheetViews>
<cols><col min="2" max="3" width="20" customWidth="1"/></cols>
<sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>本期</t></is></c></row>
<row r="2" ht="30" customHeight="1"><c r="A2" t="s"><v>1</v></c><c r="B2" s="1"><v>1500.5</v></c>
 <c r="C2"><f t="shared" ref="C2:C4" si="0">B2*2</f><v>3001</v></c></row>
<row r="3"><c r="B3"><v>10</v></c><c r="C3"><f t="shared" si="0"/><v>20</v></c></row>
<row r="4"><c r="B4"><v>1</v></c><c r="C4"><f t="shared" si="0"/><v>2</v></c>
 <c r="D4"><f>_xlfn.NOSUCHFUNCTION(B4)</f><v>99</v></c><c r="E4" t="b"><v>1</v></c><c r="F4" t="e"><v>#N/A</v></c></row>
</sheetData></worksheet>)"},
  };
  return parts;
}

// Joins the data directory given by KQ_TEST_DATA_DIR with the file name.
QString DataFile(const char* name) {
  return QStringLiteral(KQ_TEST_DATA_DIR "/") + QLatin1String(name);
}

TEST(XlsxReader, ReadsWhatExcelWrites) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("excel.xlsx"));
  WriteZip(path, HandMadeWorkbook());
  Workbook book;
  QString error;
  // The error text is printed only if reading fails, and the test stops there.
  ASSERT_TRUE(ReadBook(path, book, &error)) << error.toStdString();

  ASSERT_EQ(book.NumSheets(), 2);
  EXPECT_EQ(book.sheetName(1), QStringLiteral("Sheet2"));
  EXPECT_EQ(book.sheetName(2), QStringLiteral("利润表"));
  // activeTab counts from 0, so tab 1 becomes sheet 2.
  EXPECT_EQ(book.Sheet(), 2);
  EXPECT_EQ(book.number(1, 1, 1), 7);
  // The first sheet's A2 is the defined name times 2. The name points at B2 = 1500.5 on the second
  // sheet, which is read later, so the formula is recalculated to 3001 instead of keeping its
  // stored 0.
  EXPECT_EQ(book.number(1, 2, 1), 3001);  // a name used before its sheet was read
  EXPECT_EQ(book.value(2, 1, 1), CellValue::text(QStringLiteral("营业收入")));
  // The two runs of the rich shared string are joined, and its phonetic text is left out.
  EXPECT_EQ(book.value(2, 2, 1), CellValue::text(QStringLiteral("营业成本")));
  EXPECT_EQ(book.value(2, 1, 2), CellValue::text(QStringLiteral("本期")));
  // C3 and C4 carry only shared index 0. Each gets C2's B2*2 moved down by its row offset, and the
  // values come out as 20 and 2.
  EXPECT_EQ(book.formula(2, 3, 3), QStringLiteral("B3*2"));
  EXPECT_EQ(book.formula(2, 4, 3), QStringLiteral("B4*2"));
  EXPECT_EQ(book.number(2, 3, 3), 20);
  EXPECT_EQ(book.number(2, 4, 3), 2);
  // An unknown function evaluates to #NAME?, and the stored 99 is not kept.
  EXPECT_EQ(book.value(2, 4, 4), CellValue::error(ErrorCode::Name));
  EXPECT_EQ(book.value(2, 4, 5), CellValue::logical(true));
  EXPECT_EQ(book.value(2, 4, 6), CellValue::error(ErrorCode::NA));

  const CellFormat amount = book.format(2, 2, 2);
  // Style 1 combines built-in number format 4, font 1 and border 1. The test expects that border's
  // colour index 2 to be read as red.
  EXPECT_EQ(amount.numberFormat, QStringLiteral("#,##0.00"));
  EXPECT_TRUE(amount.font.bold);
  EXPECT_EQ(amount.font.name, QStringLiteral("宋体"));
  EXPECT_EQ(amount.font.color, QColor(0, 0xFF, 0));
  EXPECT_EQ(amount.hAlign, HAlign::Right);
  EXPECT_EQ(amount.borders.bottom.style, BorderStyle::Thin);
  EXPECT_EQ(amount.borders.bottom.color, QColor(0xFF, 0, 0));
  EXPECT_EQ(book.formattedText(2, 2, 2), QStringLiteral("1,500.50"));

  const Worksheet& sheet = book.worksheet(2);
  // A height of 30 points is stored as 30 * 20 = 600.
  EXPECT_EQ(sheet.rowHeight(2), 600);
  // The col element spans columns 2 to 3, so both get width 20, stored as 20 * 7 * 15 = 2100.
  EXPECT_EQ(sheet.colWidth(2), 20 * 7 * 15);
  EXPECT_EQ(sheet.colWidth(3), 20 * 7 * 15);
  EXPECT_EQ(sheet.frozenPanes().rows, 2);
  // Whole column A and rows 1 to 2 are written back as bounded ranges, with 65536 as the last row
  // and IV as the last column.
  EXPECT_EQ(sheet.printSettings().printTitles, QStringLiteral("$A$1:$A$65536,$A$1:$IV$2"));
  EXPECT_EQ(book.definedNameValue(QStringLiteral("平衡公式")), CellValue::number(1500.5));
  // A book that has just been read does not count as modified.
  EXPECT_FALSE(book.Modified());
}

TEST(XlsReader, ReadsLegacyValuesAndSheetNames) {
  Workbook book;
  QString error;
  ASSERT_TRUE(ReadBook(DataFile("legacy.xls"), book, &error)) << error.toStdString();
  ASSERT_EQ(book.NumSheets(), 2);
  EXPECT_EQ(book.sheetName(1), QStringLiteral("资产负债表"));
  EXPECT_EQ(book.sheetName(2), QStringLiteral("Notes"));
  EXPECT_EQ(book.value(1, 1, 2), CellValue::text(QStringLiteral("期末数")));
  EXPECT_EQ(book.value(1, 3, 1), CellValue::text(QStringLiteral("应收账款")));
  EXPECT_DOUBLE_EQ(book.number(1, 2, 2), 12345.67);
  EXPECT_DOUBLE_EQ(book.number(1, 3, 2), -250);
  EXPECT_DOUBLE_EQ(book.number(2, 1, 1), 42);
  EXPECT_EQ(book.value(2, 5, 3), CellValue::text(QStringLiteral("last")));
  // The second sheet's last used row is 5, the row of the "last" text.
  EXPECT_EQ(book.worksheet(2).LastRow(), 5);
}

// Each writes a file that is not a readable workbook.
struct BadFile {
  const char* label;
  // Writes the bad file at the given path; the missing-file case writes nothing at all.
  void (*make)(const QString& path);
};

// A failing ASSERT_TRUE here ends only this helper, not the test. The file is closed when the
// QFile goes out of scope.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The cases are garbage bytes, a cut zip, a zip with no workbook in it, a zip whose sheet XML is
// broken, a cut legacy file, and a path with no file at all.
const BadFile kBadFiles[] = {
    {"garbage", [](const QString& path) { WriteBytes(path, "this is not a workbook at all"); }},
    {"truncated xlsx",
     [](const QString& path) {
       WriteZip(path, HandMadeWorkbook());
       QFile file(path);
       ASSERT_TRUE(file.open(QIODevice::ReadOnly));
       const QByteArray bytes = file.readAll();
       file.close();
       // Keeping only the first half of the zip cuts off its end, where the zip format keeps its
       // central directory.
       WriteBytes(path, bytes.left(bytes.size() / 2));
     }},
    {"zip without a workbook",
     [](const QString& path) { WriteZip(path, {{QStringLiteral("readme.txt"), "hello"}}); }},
    {"broken sheet xml",
     [](const QString& path) {
       Parts parts = HandMadeWorkbook();
       // Removes the last 40 bytes of the second sheet's XML, so its closing tags are lost and the
       // XML is malformed.
       parts[5].second.chop(40);
       WriteZip(path, parts);
     }},
    {"truncated xls",
     [](const QString& path) {
       QFile file(DataFile("legacy.xls"));
       ASSERT_TRUE(file.open(QIODevice::ReadOnly));
       // Keeps only the first 600 bytes of the legacy file.
       WriteBytes(path, file.read(600));
     }},
    {"missing file", [](const QString&) {}},
};

TEST(BookReading, UnreadableFileGivesAnErrorAndLeavesTheBookAlone) {
  QTemporaryDir dir;
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.label);
    // Spaces in the label become underscores, and every case, the legacy ones too, gets an .xlsx
    // name.
    const QString path = dir.filePath(QString::fromLatin1(bad.label).replace(' ', '_') + QStringLiteral(".xlsx"));
    bad.make(path);
    Workbook book;
    book.setText(1, 1, 1, QStringLiteral("原有内容"));
    book.setFormula(1, 2, 1, QStringLiteral("LEN(A1)"));
    book.setDefinedName(QStringLiteral("索引号"), QStringLiteral("3"));
    book.setModified(true);
    // The book's native image serves as a full snapshot, compared byte for byte after the failed
    // read.
    const QByteArray before = WriteNativeImage(book);
    QString error;
    EXPECT_FALSE(ReadBook(path, book, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(WriteNativeImage(book), before);
    // The modified flag set before the read also survives it.
    EXPECT_TRUE(book.Modified());
  }
}

TEST(BookFormatForPath, KnowsTheExtensions) {
  const std::pair<const char*, std::optional<BookFormat>> cases[] = {
      {"a.vts", BookFormat::Native}, {"a.XLS", BookFormat::Excel}, {"a.xlsx", BookFormat::Excel},
      {"a.html", BookFormat::Html},  {"a.htm", BookFormat::Html},  {"a.txt", BookFormat::Text},
      {"a.doc", std::nullopt},       {"noext", std::nullopt}};
  // Extensions match regardless of case, and both .xls and .xlsx map to Excel. An unknown or
  // absent extension gives no format.
  for (const auto& [path, format] : cases)
    EXPECT_EQ(BookFormatForPath(QLatin1String(path)), format) << path;
}

}  // namespace
}  // namespace kq
