/*
 * Checks that a workbook written in the native format, to a file or to a length-prefixed memory
 * block, reads back into a workbook that already holds other content, replacing it completely and
 * keeping every sheet, cell, format, layout, print setting, drawing, defined name and view
 * setting. It also checks that loaded formulas are live and computed in dependency order, and that
 * a cell stored twice keeps its later entry. Damaged images must throw BookImageError and leave
 * the target exactly as it was. Reseal reads the image layout that the cases use: an 8-byte
 * signature, a 16-bit version at offset 8, 16-bit flags at 10, a 32-bit payload size at 12, a
 * 16-byte MD5 at 16, and the payload from offset 32.
 */
#include "sheet/workbook.h"
#include "sheet/native_file.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

namespace kq {
namespace {

// A book that sets everything the native file keeps, away from its defaults.
void FillBook(Workbook& book) {
  // A new Workbook has one sheet (see the last test), so inserting three gives sheets 1 to 4, the
  // range the names below cover.
  book.insertSheets(2, 3);
  ASSERT_TRUE(book.setSheetName(1, QStringLiteral("合并资产负债表")));
  ASSERT_TRUE(book.setSheetName(2, QStringLiteral("单元属性")));
  ASSERT_TRUE(book.setSheetName(4, QStringLiteral("SHEET_BALANCE")));
  // Sheet 3 gets the name "Sheet4", so a reader that rebuilt names from positions would fail the
  // name comparison.
  ASSERT_TRUE(book.setSheetName(3, QStringLiteral("Sheet4")));  // a generated-looking name
  book.setDefinedName(QStringLiteral("索引号"), QStringLiteral("\"17\""));
  book.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("1"));
  // The reference quotes a non-ASCII sheet name, which must survive as written.
  book.setDefinedName(QStringLiteral("Face"), QStringLiteral("'合并资产负债表'!$B$2:$C$3"));

  book.setNumber(1, 2, 2, 1234.5678);
  book.setNumber(1, 3, 2, -0.1);
  // The text "123" must come back as text, not as a number.
  book.setText(1, 2, 3, QStringLiteral("123"));  // a text that looks like a number
  // Leading and trailing spaces and embedded quotes must be kept as entered.
  book.setText(1, 1, 1, QStringLiteral("  资产  \"引号\"  "));
  book.setValue(1, 4, 1, CellValue::logical(true));
  book.setValue(1, 4, 3, CellValue::error(ErrorCode::NA));
  book.setFormula(1, 5, 2, QStringLiteral("B2*2+1"));
  book.setFormula(1, 6, 2, QStringLiteral("SUM(B2:B5)+它表数据"));
  book.setFormula(1, 7, 2, QStringLiteral("CHOOSE(它表数据,0,\"0001\",\"12\",\"\",\"\")"));
  book.setFormula(1, 8, 2, QStringLiteral("'单元属性'!A1&\"元\""));
  // Whole-column and whole-row references, an array constant and date functions all have to
  // survive storage as formula text.
  book.setFormula(1, 9, 4, QStringLiteral("SUM(B:B)+SUM($2:3)+INDEX({1,2;3,\"x\"},2,1)+"
                                          "DATEDIF(DATE(2001,6,1),EOMONTH(\"2002-8-1\",0),\"YD\")"));
  // This builds a 114-character fixed-width record: the first part is padded to 105 characters,
  // then 9 more are appended.
  const QString record = QStringLiteral("1       BB2").leftJustified(105, QLatin1Char(' ')) +
                         QStringLiteral("        1");
  book.setText(2, 2, 2, record);
  book.setText(2, 1, 1, QStringLiteral("属性"));
  book.setFormula(4, 1, 2, QStringLiteral("合并资产负债表!B2"));

  CellFormat money;
  money.numberFormat = QStringLiteral("#,##0.00");
  money.font.name = QStringLiteral("黑体");
  money.font.size = 12;
  money.font.bold = true;
  money.font.color = QColor(255, 0, 0);
  money.hAlign = HAlign::Right;
  money.vAlign = VAlign::Center;
  money.wrapText = true;
  money.borders.bottom = {BorderStyle::Double, QColor(0, 0, 255)};
  money.fill = {1, QColor(255, 255, 0), QColor()};
  money.locked = false;
  // Every CellFormat field set above differs from the default, so a field that is dropped or mixed
  // up changes the comparison.
  book.setRangeFormat(1, {2, 2, 6, 2}, money);
  CellFormat onlyFormat;
  onlyFormat.hidden = true;
  onlyFormat.borders.left.style = BorderStyle::Thin;
  // The cell holds only a format, so the image must carry formatting for cells that have no value.
  book.setFormat(1, 20, 10, onlyFormat);  // a formatted cell without contents
  // MaxCol is raised to 300 first so that column 290 lies within the sheet.
  book.worksheet(2).setMaxCol(300);
  book.setFormat(2, 3, 290, onlyFormat);  // beyond the default report area

  Worksheet& face = book.worksheet(1);
  face.setMaxRow(40);
  face.setMaxCol(8);
  face.setDefaultRowHeight(300);
  face.setDefaultColWidth(1200);
  face.setRowHeight(1, 600);
  face.setColWidth(1, 3000);
  face.setRowHidden(9, true);
  face.setColHidden(7, true);
  face.setFrozenPanes({1, 3, 1, 1});
  face.setSelection({CellRange{2, 2, 3, 3}, CellRange{5, 1, 5, 4}});
  face.setActiveCell({3, 2});
  face.setTopLeftCell({2, 1});
  PrintSettings print;
  print.printTitles = QStringLiteral("$A$1:$IV$3");
  print.printArea = QStringLiteral("$A$1:$H$40");
  print.page.header = QStringLiteral("&C合并报表");
  print.page.leftMargin = 0.5;
  print.page.orientation = PageOrientation::Landscape;
  print.page.paperSize = 8;
  print.page.fitToPages = true;
  print.rowBreaks = {20, 30};
  print.colBreaks = {5};
  face.setPrintSettings(print);
  DrawingObject line;
  line.kind = DrawingKind::Ellipse;
  line.x1 = 1.5;
  line.y2 = 4.25;
  line.lineColor = QColor(0, 128, 0);
  line.fillColor = QColor(10, 20, 30);
  line.lineStyle = 2;
  DrawingObject chart;
  chart.kind = DrawingKind::Chart;
  chart.x1 = 6;
  chart.x2 = 9.5;
  chart.source = {2, 2, 5, 3};
  // A default DrawingObject sits between two set ones, so the list's order and its default entries
  // must both survive.
  face.setDrawings({line, DrawingObject(), chart});
  book.worksheet(4).setMaxRow(12);

  BookView view;
  view.ShowGridLines = false;
  view.ShowTabs = false;
  view.ViewScale = 75;
  view.AllowDelete = false;
  view.EnableProtection = true;
  view.RowHeadingWidth = 500;
  book.setView(view);
  // The active sheet and AutoRecalc off are both compared by ExpectSameBooks.
  book.setSheet(2);
  book.setAutoRecalc(false);
}

// Compares one sheet's contents and layout. The scoped traces name the sheet and the cell in any
// failure.
void ExpectSameSheet(const Workbook& a, const Workbook& b, int sheet) {
  SCOPED_TRACE(a.sheetName(sheet).toStdString());
  EXPECT_EQ(a.sheetName(sheet), b.sheetName(sheet));
  const std::vector<CellPos> cells = a.usedCells(sheet);
  // usedCells must match first, so extra or missing cells show up. The loop then walks a's cells
  // only.
  EXPECT_EQ(cells, b.usedCells(sheet));
  for (const CellPos& p : cells) {
    SCOPED_TRACE(CellAddress(p.row, p.col).toStdString());
    EXPECT_EQ(a.entry(sheet, p.row, p.col), b.entry(sheet, p.row, p.col));
    EXPECT_EQ(a.formula(sheet, p.row, p.col), b.formula(sheet, p.row, p.col));
    EXPECT_EQ(a.value(sheet, p.row, p.col), b.value(sheet, p.row, p.col));
    EXPECT_EQ(a.format(sheet, p.row, p.col), b.format(sheet, p.row, p.col));
  }
  const Worksheet& x = a.worksheet(sheet);
  const Worksheet& y = b.worksheet(sheet);
  EXPECT_EQ(x.MaxRow(), y.MaxRow());
  EXPECT_EQ(x.MaxCol(), y.MaxCol());
  EXPECT_EQ(x.defaultRowHeight(), y.defaultRowHeight());
  EXPECT_EQ(x.defaultColWidth(), y.defaultColWidth());
  EXPECT_EQ(x.rowHeights(), y.rowHeights());
  EXPECT_EQ(x.colWidths(), y.colWidths());
  EXPECT_EQ(x.hiddenRows(), y.hiddenRows());
  EXPECT_EQ(x.hiddenCols(), y.hiddenCols());
  EXPECT_EQ(x.frozenPanes(), y.frozenPanes());
  EXPECT_EQ(x.selection(), y.selection());
  EXPECT_EQ(x.activeCell(), y.activeCell());
  EXPECT_EQ(x.topLeftCell(), y.topLeftCell());
  EXPECT_EQ(x.printSettings(), y.printSettings());
  EXPECT_EQ(x.drawings(), y.drawings());
}

void ExpectSameBooks(const Workbook& a, const Workbook& b) {
  // ASSERT stops here, before the loop would index sheets that b lacks.
  ASSERT_EQ(a.NumSheets(), b.NumSheets());
  for (int sheet = 1; sheet <= a.NumSheets(); ++sheet) ExpectSameSheet(a, b, sheet);
  EXPECT_EQ(a.definedNames(), b.definedNames());
  // definedNames gives the names, so this also compares the text each name stands for.
  for (const QString& name : a.definedNames()) EXPECT_EQ(a.definedName(name), b.definedName(name));
  EXPECT_EQ(a.view(), b.view());
  EXPECT_EQ(a.AutoRecalc(), b.AutoRecalc());
  EXPECT_EQ(a.Sheet(), b.Sheet());
}

// A target that already holds something, so that leftovers and partial loads show.
void FillTarget(Workbook& book) {
  book.insertSheets(2, 1);
  book.setDefinedName(QStringLiteral("Old"), QStringLiteral("2"));
  book.setNumber(1, 1, 1, 7);
  // Sheet2!C3 computes to 7*3 = 21. The damage tests check that number to show the target's
  // formulas still work after a refused read.
  book.setFormula(2, 3, 3, QStringLiteral("Sheet1!A1*3"));
  book.worksheet(1).setRowHidden(2, true);
}

// Round trip through a file, through a memory block and through ReadBookFile, each compared field
// by field.
TEST(NativeFile, EverythingSurvivesFileAndMemoryImage) {
  Workbook original;
  FillBook(original);
  // B6 adds B2 (1234.5678), B3 (-0.1) and B5 (1234.5678*2+1 = 2470.1356), B4 being empty, plus 1
  // from the name 它表数据.
  ASSERT_DOUBLE_EQ(original.number(1, 6, 2), 1234.5678 - 0.1 + 2470.1356 + 1);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("报表.vts"));
  WriteNativeFile(original, path);
  Workbook fromFile;
  // The target starts with an extra sheet, a name, a value and a hidden row, so anything left over
  // fails ExpectSameBooks.
  FillTarget(fromFile);
  ReadNativeFile(fromFile, path);
  ExpectSameBooks(original, fromFile);
  // A book just read from a file is not marked as modified.
  EXPECT_FALSE(fromFile.Modified());

  Workbook fromMemory;
  FillTarget(fromMemory);
  const QByteArray block = WriteMemoryImage(original);
  // The memory block starts with a little-endian 32-bit count of the bytes that follow it, which
  // is the block size minus 4.
  ASSERT_EQ(qFromLittleEndian<quint32>(block.constData()), quint32(block.size() - 4));
  ReadMemoryImage(fromMemory, block);
  ExpectSameBooks(original, fromMemory);

  // Formulas of the loaded book are live, not frozen values.
  fromMemory.setNumber(1, 2, 2, 10);
  // The loaded book has AutoRecalc off, so recalc is needed. With B2 at 10, B5 = B2*2+1 gives 21.
  fromMemory.recalc();
  EXPECT_EQ(fromMemory.number(1, 5, 2), 21);

  QString error;
  // ReadBookFile returns a new book, or null with the reason written to error.
  const std::unique_ptr<Workbook> read = ReadBookFile(path, &error);
  ASSERT_TRUE(read) << error.toStdString();
  ExpectSameBooks(original, *read);
}

TEST(NativeFile, AnEmptyBookRoundTrips) {
  Workbook empty;
  Workbook target;
  FillTarget(target);
  // Reading an empty book's image must remove the target's second sheet, its cells and its defined
  // name.
  ReadNativeImage(target, WriteNativeImage(empty));
  ExpectSameBooks(empty, target);
  EXPECT_FALSE(target.hasDefinedName(QStringLiteral("Old")));
}

// A named way to damage an image, plus the text the resulting BookImageError must contain.
struct Damage {
  const char* name;
  std::function<QByteArray(QByteArray)> apply;
  const char* messagePart;
};

// XOR with 0x20 toggles one bit, so the byte always changes whatever its value.
QByteArray Flip(QByteArray image, qsizetype at) {
  image[at] = char(image[at] ^ 0x20);
  return image;
}

class DamagedImage : public testing::TestWithParam<Damage> {};

TEST_P(DamagedImage, IsRefusedAndLeavesTheBookAsItWas) {
  Workbook source;
  FillBook(source);
  const QByteArray image = WriteNativeImage(source);
  // The image must be well past the fixed offsets (up to 21) and the cut points the cases use.
  ASSERT_GT(image.size(), 200);

  Workbook target;
  FillTarget(target);
  // This twin is filled the same way as target and never read into, so it shows the state that
  // target must keep.
  Workbook untouched;
  FillTarget(untouched);
  try {
    ReadNativeImage(target, GetParam().apply(image));
    FAIL() << "damaged image was read";
  } catch (const BookImageError& error) {
    EXPECT_TRUE(error.text().contains(QLatin1String(GetParam().messagePart))) << error.what();
  }
  ExpectSameBooks(untouched, target);
  EXPECT_EQ(target.number(2, 3, 3), 21);
}

// Offsets follow the layout: cutting to 5 bytes ends inside the signature, 12 inside the header,
// 20 inside the MD5. Flipping byte 10 hits the flags, byte 21 the checksum, and byte 0 the
// signature.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedImage,
    testing::Values(
        Damage{"Empty", [](QByteArray) { return QByteArray(); }, "empty"},
        Damage{"InsideMagic", [](QByteArray i) { return i.left(5); }, "signature"},
        Damage{"InsideHeader", [](QByteArray i) { return i.left(12); }, "damaged"},
        Damage{"InsideChecksum", [](QByteArray i) { return i.left(20); }, "damaged"},
        Damage{"InsidePayload", [](QByteArray i) { return i.left(i.size() / 2); }, "damaged"},
        Damage{"LastByteMissing", [](QByteArray i) { return i.chopped(1); }, "damaged"},
        Damage{"ExtraByte", [](QByteArray i) { return i + 'x'; }, "damaged"},
        Damage{"FlippedFlags", [](QByteArray i) { return Flip(i, 10); }, "damaged"},
        Damage{"FlippedChecksum", [](QByteArray i) { return Flip(i, 21); }, "damaged"},
        Damage{"FlippedPayloadByte", [](QByteArray i) { return Flip(i, i.size() * 2 / 3); }, "damaged"},
        Damage{"FlippedLastByte", [](QByteArray i) { return Flip(i, i.size() - 1); }, "damaged"},
        Damage{"WrongMagic", [](QByteArray i) { return Flip(i, 0); }, "signature"},
        Damage{"NewerVersion",
               [](QByteArray i) {
                 // Writes a version one above the current one into the 16-bit little-endian field
                 // at offset 8.
                 qToLittleEndian<quint16>(kNativeFormatVersion + 1, i.data() + 8);
                 return i;
               },
               "version 2"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Rewrites the payload of an image and seals it again (uncompressed, fresh checksum), as a
// writer with a fault would: the damage passes the envelope checks.
QByteArray Reseal(const QByteArray& image, const std::function<QByteArray(QByteArray)>& change) {
  // Flags bit 0 marks a payload compressed in qCompress form.
  const quint16 flags = qFromLittleEndian<quint16>(image.constData() + 10);
  // The payload starts at 32: 8 signature bytes, a 2-byte version, 2-byte flags, a 4-byte size and
  // a 16-byte MD5.
  QByteArray payload = image.mid(8 + 2 + 2 + 4 + 16);
  if (flags & 1) payload = qUncompress(payload);
  payload = change(payload);
  // Keeps the signature and version, then clears the flags and rewrites the size for the changed,
  // uncompressed payload.
  QByteArray header = image.left(16);
  qToLittleEndian<quint16>(0, header.data() + 10);
  qToLittleEndian<quint32>(quint32(payload.size()), header.data() + 12);
  // The MD5 covers the header followed by the payload, and is placed between them at offset 16.
  QCryptographicHash hash(QCryptographicHash::Md5);
  hash.addData(header);
  hash.addData(payload);
  return header + hash.result() + payload;
}

// Shapes of dependencies whose formulas a file stores in another order than they compute:
// each is read into a new book, which must show its source's values, and must still follow
// a change of the input (A1 of the first sheet) as its source does.
struct DependencyShape {
  const char* name;
  std::function<void(Workbook&)> fill;
};

// Sets formulas in B2 down to B<rows> on sheet 1, leaving A1 for the input.
void Chain(Workbook& book, int rows, const std::function<QString(int)>& formulaOfRow) {
  for (int row = 2; row <= rows; ++row) book.setFormula(1, row, 2, formulaOfRow(row));
}

const DependencyShape kDependencyShapes[] = {
    {"a chain read from below", [](Workbook& book) {
       // Each row reads the row below it, so B2 depends on 599 links. With A1 = 3, B600 is 4 and
       // B599 is 4*2-1 = 7.
       Chain(book, 600, [](int row) { return row == 600 ? QStringLiteral("A1+1") : QStringLiteral("B%1*2-1").arg(row + 1); });
     }},
    {"ranges over formula cells across row blocks", [](Workbook& book) {
       // C1 and D1 read B2:B700 through a range and a whole column. C2 reads a part of that range
       // and C1 as well.
       Chain(book, 700, [](int row) { return QStringLiteral("$A$1+%1").arg(row); });
       book.setFormula(1, 1, 3, QStringLiteral("SUM(B2:B700)"));
       book.setFormula(1, 1, 4, QStringLiteral("SUM(B:B)-C1"));
       book.setFormula(1, 2, 3, QStringLiteral("SUM(B250:B260)*C1"));
     }},
    {"a running total over the rows above", [](Workbook& book) {
       // Each row sums all B cells above it. With A1 = 3, B2 is 3+0 = 3 and B3 is 3+3 = 6.
       Chain(book, 300, [](int row) { return QStringLiteral("SUM(A$1:A%1)+SUM(B$1:B%2)").arg(row).arg(row - 1); });
     }},
    {"sheets reading a later sheet", [](Workbook& book) {
       book.insertSheets(2, 1);
       // With A1 = 3: Sheet2!A2 is 6, Sheet2!A1 is 7 and Sheet1!B2 is 21, so sheet 1 is computed
       // from sheet 2.
       book.setFormula(1, 2, 2, QStringLiteral("Sheet2!A1*3"));
       book.setFormula(2, 1, 1, QStringLiteral("Sheet2!A2+1"));
       book.setFormula(2, 2, 1, QStringLiteral("Sheet1!A1*2"));
     }},
    {"a defined name over formula cells", [](Workbook& book) {
       book.setDefinedName(QStringLiteral("Column"), QStringLiteral("Sheet1!$B$2:$B$50"));
       // C1 is set before the cells the name covers are filled.
       book.setFormula(1, 1, 3, QStringLiteral("SUM(Column)"));
       Chain(book, 50, [](int row) { return QStringLiteral("A1*%1").arg(row); });
     }},
    {"a cycle beside a chain", [](Workbook& book) {
       // C2 and C3 form a cycle. The chain beside it must still compute, starting with B2 = 3 (B1
       // is empty).
       book.setFormula(1, 2, 3, QStringLiteral("C3+A1"));
       book.setFormula(1, 3, 3, QStringLiteral("C2"));
       Chain(book, 20, [](int row) { return QStringLiteral("A1+B%1").arg(row - 1); });
     }},
};

// googletest uses this overload to print the parameter in failure messages.
void PrintTo(const DependencyShape& shape, std::ostream* out) { *out << shape.name; }

class ReadBook : public testing::TestWithParam<DependencyShape> {};

// Compares computed values only, over the source's used cells on every sheet.
void ExpectSameValues(const Workbook& source, const Workbook& read) {
  ASSERT_EQ(source.NumSheets(), read.NumSheets());
  for (int sheet = 1; sheet <= source.NumSheets(); ++sheet) {
    for (const CellPos& p : source.usedCells(sheet)) {
      SCOPED_TRACE(QStringLiteral("%1!%2").arg(sheet).arg(CellAddress(p.row, p.col)).toStdString());
      EXPECT_EQ(source.value(sheet, p.row, p.col), read.value(sheet, p.row, p.col));
    }
  }
}

TEST_P(ReadBook, ComputesAndFollowsChangesAsItsSource) {
  Workbook source;
  source.setNumber(1, 1, 1, 3);
  GetParam().fill(source);
  Workbook read;
  ReadNativeImage(read, WriteNativeImage(source));
  ExpectSameValues(source, read);
  // A1 changes in both books, so the read book must follow the change through the dependencies it
  // rebuilt on load.
  for (Workbook* book : {&source, &read}) book->setNumber(1, 1, 1, 5);
  ExpectSameValues(source, read);
  // Every shape sets Sheet1!B2, so an empty value there means the fill did nothing.
  EXPECT_NE(source.value(1, 2, 2), CellValue());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ReadBook, testing::ValuesIn(kDependencyShapes),
                         [](const testing::TestParamInfo<DependencyShape>& info) {
                           // Spaces are replaced because googletest parameter names allow only
                           // letters, digits and underscores.
                           QString name = QString::fromLatin1(info.param.name);
                           name.replace(u' ', u'_');
                           return name.toStdString();
                         });

// Gives the raw UTF-16 code units of text in host byte order, used to find formula text inside the
// payload.
QByteArray Utf16(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST(NativeFile, AStoredFormulaTheEngineRefusesLeavesTheBookAsItWas) {
  Workbook source;
  FillBook(source);
  const QByteArray image = Reseal(WriteNativeImage(source), [](QByteArray payload) {
    // "B2*2+1" is 6 code units, which is 12 bytes.
    const qsizetype at = payload.indexOf(Utf16(QStringLiteral("B2*2+1")));
    EXPECT_GE(at, 0);
    // The replacement has the same length, so every length in the payload stays valid and only the
    // formula's parse fails.
    return payload.replace(at, 12, Utf16(QStringLiteral("B2*(2+")));
  });
  Workbook target;
  FillTarget(target);
  Workbook untouched;
  FillTarget(untouched);
  // The engine's refusal of the formula must turn into BookImageError with the target unchanged,
  // sheet 2's 21 included.
  EXPECT_THROW(ReadNativeImage(target, image), BookImageError);
  ExpectSameBooks(untouched, target);
  EXPECT_EQ(target.number(2, 3, 3), 21);

  // The same resealing without a change is read: the test's damage is the formula alone.
  ReadNativeImage(target, Reseal(WriteNativeImage(source), [](QByteArray p) { return p; }));
  ExpectSameBooks(source, target);
}

// A file whose writer stored a cell twice: the later entry is the cell's, and the earlier
// formula (if any) no longer follows its inputs. The second cell's column is rewritten to the
// first one's; cells are stored row by row at the payload's end, so A1 comes before B1.
struct StoredTwice {
  const char* name;
  // The input is C1, set to 5 before fill runs.
  std::function<void(Workbook&)> fill;  // A1 and B1; C1 is the input
  bool formulaWins;
};

void PrintTo(const StoredTwice& stored, std::ostream* out) { *out << stored.name; }

class CellStoredTwice : public testing::TestWithParam<StoredTwice> {};

TEST_P(CellStoredTwice, KeepsTheLaterEntry) {
  Workbook source;
  source.setNumber(1, 1, 3, 5);
  GetParam().fill(source);
  const QByteArray image = Reseal(WriteNativeImage(source), [](QByteArray payload) {
    // The key of B1 as stored: row 1 then column 2, each a little-endian 32-bit integer.
    QByteArray b1(8, '\0');
    qToLittleEndian<qint32>(1, b1.data());
    qToLittleEndian<qint32>(2, b1.data() + 4);
    // Searches from the end, where the cells are stored, for B1's key.
    const qsizetype at = payload.lastIndexOf(b1);
    EXPECT_GE(at, 0);
    // Rewrites the column to 1, so B1's entry now claims A1 and follows A1's own entry.
    qToLittleEndian<qint32>(1, payload.data() + at + 4);
    return payload;
  });
  Workbook read;
  ReadNativeImage(read, image);
  EXPECT_EQ(read.hasFormula(1, 1, 1), GetParam().formulaWins);
  EXPECT_FALSE(read.hasFormula(1, 1, 2));
  EXPECT_EQ(read.value(1, 1, 2), CellValue());
  // If the formula C1*3 wins it gives 5*3 = 15, and after C1 becomes 6 it gives 18. If the value
  // wins, A1 stays 1234.5.
  EXPECT_EQ(read.number(1, 1, 1), GetParam().formulaWins ? 15 : 1234.5);
  read.setNumber(1, 1, 3, 6);
  EXPECT_EQ(read.number(1, 1, 1), GetParam().formulaWins ? 18 : 1234.5);
}

INSTANTIATE_TEST_SUITE_P(Cases, CellStoredTwice,
                         testing::Values(StoredTwice{"ValueAfterFormula",
                                                     [](Workbook& book) {
                                                       book.setFormula(1, 1, 1, QStringLiteral("C1*3"));
                                                       book.setNumber(1, 1, 2, 1234.5);
                                                     },
                                                     false},
                                         StoredTwice{"FormulaAfterValue",
                                                     [](Workbook& book) {
                                                       book.setNumber(1, 1, 1, 1234.5);
                                                       book.setFormula(1, 1, 2, QStringLiteral("C1*3"));
                                                     },
                                                     true}),
                         [](const testing::TestParamInfo<StoredTwice>& info) { return std::string(info.param.name); });

// The error text for a missing file includes its name. Writing into a directory that does not
// exist throws.
TEST(NativeFile, UnreadableFilesAreReportedByName) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(ReadBookFile(dir.filePath(QStringLiteral("missing.vts")), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("missing.vts"))) << error.toStdString();

  Workbook book;
  EXPECT_THROW(WriteNativeFile(book, dir.filePath(QStringLiteral("no/such/dir/x.vts"))), BookImageError);
}

TEST(NativeFile, MemoryImageOfADamagedBlockIsRefused) {
  Workbook book;
  FillBook(book);
  QByteArray block = WriteMemoryImage(book);
  // The length field now counts more bytes than follow it.
  qToLittleEndian<quint32>(quint32(block.size()), block.data());  // one byte more than present
  Workbook target;
  EXPECT_THROW(ReadMemoryImage(target, block), BookImageError);
  // The refused read leaves the target with its one default sheet.
  EXPECT_EQ(target.NumSheets(), 1);
}

}  // namespace
}  // namespace kq
