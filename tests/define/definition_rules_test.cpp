// The definition editor's rules on a frame book: what may be typed by kind, what a new kind
// clears and how it looks, formulas matched to their cells, the cell-id counter, and rows and
// columns inserted and deleted with their records, addresses and references.

#include <gtest/gtest.h>

#include "calc/cell_attribute.h"
#include "define/definition_cells.h"
#include "define/definition_frame.h"
#include "define/definition_structure.h"
#include "frame_fixture.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "ten_row_frame.h"

namespace kq {
namespace {

using test::BuildTenRowFrame;
using test::SetReportCell;

// The kind code is the single character at offset 8 of the cell's attribute record.
QString KindCodeAt(const Workbook& book, int row, int column) { return CellAttributeAt(book, row, column).mid(8, 1); }

struct EntryCase {
  QChar kind;
  QString text;
  bool accepted;
};

// Kind '2' takes digits, '-' and '_' but no letters or point. Kind 'C' takes a signed decimal with
// at most one sign, first, and one point, and no exponent. Kinds 'D', '1' and 'B' accepted every
// text tried here.
TEST(DefinitionEntryRules, ByKind) {
  const EntryCase cases[] = {
      {u'2', "12-3_", true}, {u'2', "12a", false}, {u'2', "1.5", false},      {u'C', "-12", true},
      {u'C', "1-2", false},  {u'C', "+1.5", true}, {u'C', "1.2.3", false},    {u'C', "+-1", false},
      {u'C', "12", true},    {u'C', "1e3", false}, {u'D', "任意 text", true}, {u'1', "-", true},
      {u'B', "abc", true},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(QString(c.kind).toStdString() + " " + c.text.toStdString());
    EXPECT_EQ(IsAcceptedDefinitionEntry(CellKindFromCode(c.kind), c.text), c.accepted);
  }
}

struct KeyCase {
  QChar kind;
  QString typed;
  QString sofar;
  bool accepted;
};

// Keys are judged against what is already typed: for 'C', '-' only as the first key and letters
// never; for '2', '_' after a digit but no letters; 'D' takes any key.
TEST(DefinitionEntryRules, TypedKeysByKind) {
  const KeyCase cases[] = {
      {u'C', "-", "", true},    {u'C', "-", "1", false}, {u'C', ".", "", true},
      {u'C', ".", "12", false}, {u'C', "7", "12", true}, {u'C', "a", "", false},
      {u'2', "_", "1", true},   {u'2', "a", "", false},  {u'D', "a", "x", true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(QString(c.kind).toStdString() + " " + c.typed.toStdString() + " after " + c.sofar.toStdString());
    EXPECT_EQ(IsAcceptedDefinitionKey(CellKindFromCode(c.kind), c.typed, c.sofar), c.accepted);
  }
}

// `from` is the kind code the cell starts with, and `kept` says whether its entry survives the
// change.
struct KindCase {
  const char* label;
  QChar from;
  QString entry;
  CellKind to;
  bool kept;
};

// Text is dropped from a numeric input but a number stays. Label and text input keep their text. A
// row number drops text, and a row number or formula turned into a label loses its entry. The same
// kind keeps everything.
TEST(DefinitionCellKinds, NewKindClearsWhatItCannotKeep) {
  const KindCase cases[] = {
      {"text into numeric input", u'1', "说明", CellKind::NumberInput, false},
      {"number into numeric input", u' ', "12.5", CellKind::NumberInput, true},
      {"label to text input", u'1', "说明", CellKind::TextInput, true},
      {"text input to label", u'D', "说明", CellKind::Label, true},
      {"text input to row number", u'D', "说明", CellKind::RowNumber, false},
      {"row number to label", u'2', "12", CellKind::Label, false},
      {"formula to label", u'B', "=1+2", CellKind::Label, false},
      {"same kind", u'B', "=1+2", CellKind::NumberFormula, true},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.label);
    Workbook book;
    BuildTenRowFrame(book);
    SetReportCell(book, 5, 2, c.from, c.entry);
    // Ranges are given as top row, left column, bottom row, right column; {2,2,3,2} below covers
    // rows 2 and 3 of column 2.
    SetCellKind(book, {5, 2, 5, 2}, c.to);
    EXPECT_EQ(KindCodeAt(book, 5, 2), QString(CellKindCode(c.to)));
    EXPECT_EQ(book.entry(1, 5, 2).isEmpty(), !c.kept) << book.entry(1, 5, 2).toStdString();
  }
}

// Row-number cells get the General format and one fill colour, a number formula gets another fill
// and a format of "**" in all four sections, and a label gets no fill pattern.
TEST(DefinitionCellKinds, KindSetsColourAndNumberFormat) {
  Workbook book;
  BuildTenRowFrame(book);
  SetReportCell(book, 9, 2, u' ', QStringLiteral("=B1+B2"));
  SetCellKind(book, {2, 2, 3, 2}, CellKind::RowNumber);
  SetCellKind(book, {9, 2, 9, 2}, CellKind::NumberFormula);
  SetCellKind(book, {4, 1, 4, 1}, CellKind::Label);

  EXPECT_EQ(book.format(1, 2, 2).numberFormat, "GENERAL");
  EXPECT_EQ(book.format(1, 3, 2).fill.color, QColor(0xFE, 0xDC, 0xC5));
  EXPECT_EQ(book.format(1, 9, 2).fill.color, QColor(0xE0, 0xFF, 0xE0));
  EXPECT_EQ(book.format(1, 9, 2).numberFormat, R"("**";"**";"**";"**")");
  EXPECT_EQ(book.format(1, 4, 1).fill.pattern, 0);
}

TEST(DefinitionCellKinds, LeavingFetchKindClearsUnitFormulasButNotBalances) {
  Workbook book;
  BuildTenRowFrame(book);
  book.insertSheets(3, 3);
  book.setSheetName(4, QStringLiteral("SHEET_BALANCE"));
  book.setSheetName(5, QStringLiteral("SHEET_0101"));
  // The fetch-kind cell has a formula on sheet 1 and one on the unit sheet SHEET_0101, while
  // SHEET_BALANCE holds text for the same cell.
  SetReportCell(book, 2, 2, u'F', QStringLiteral("=N(\"ZW.KM(1001)\")"));
  book.setFormula(5, 2, 2, QStringLiteral("N(\"ZW.KM(1002)\")"));
  book.setText(4, 2, 2, QStringLiteral("BLN(202)"));

  // Moving away from kind 'F' clears both formulas but leaves the SHEET_BALANCE text.
  SetCellKind(book, {2, 2, 2, 2}, CellKind::NumberInput);
  EXPECT_FALSE(book.hasFormula(1, 2, 2));
  EXPECT_FALSE(book.hasFormula(5, 2, 2));
  EXPECT_EQ(book.value(4, 2, 2).asText(), "BLN(202)");
}

TEST(DefinitionCellKinds, CellWithoutRecordGetsANewId) {
  Workbook book;
  BuildTenRowFrame(book);
  // Clearing the cell on sheet 2 removes its attribute record, so SetCellKind must create one,
  // taking id 1005 after the ten-row frame's counter of 1004.
  book.clearRange(2, {6, 4, 6, 4});
  SetCellKind(book, {6, 4, 6, 4}, CellKind::TextInput);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book, 6, 4)), "1005");
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book, 6, 4)), "D6");
}

struct FormulaCase {
  const char* label;
  QString formula;
  FormulaWrite result;
  QString kind;  // the cell's kind afterwards
};

// Cell (6,4) starts with the number 7. A numeric result sets kind B and a text result kind A. A
// formula that references a label or gives a logical result is refused, keeping the 7 and kind '
// '. An empty formula clears the entry.
TEST(DefinitionFormulas, MatchedToTheirCells) {
  const FormulaCase cases[] = {
      {"numeric", "B2+C3*2", FormulaWrite::Written, "B"},
      {"text", "\"合计\"", FormulaWrite::Written, "A"},
      {"label referenced", "A2+B2", FormulaWrite::TypeMismatch, " "},
      {"logical result", "B2>C2", FormulaWrite::TypeMismatch, " "},
      {"empty", "", FormulaWrite::Cleared, " "},
  };
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.label);
    Workbook book;
    BuildTenRowFrame(book);
    book.setNumber(1, 6, 4, 7);
    EXPECT_EQ(WriteCellFormula(book, 6, 4, c.formula), c.result);
    EXPECT_EQ(KindCodeAt(book, 6, 4), c.kind);
    if (c.result == FormulaWrite::Written) EXPECT_EQ(book.formula(1, 6, 4), c.formula);
    if (c.result == FormulaWrite::Cleared) EXPECT_TRUE(book.entry(1, 6, 4).isEmpty());
    if (c.result == FormulaWrite::TypeMismatch) EXPECT_EQ(book.number(1, 6, 4), 7);
  }
}

struct CounterCase {
  const char* label;
  std::optional<QString> stored;
  int expected;
};

// The counter is kept as the quoted text of the defined name 索引号. When it is missing or not a
// number it is rebuilt, to 1004 for this frame, and either way the value is written back.
TEST(DefinitionFrame, CellIdCounterRebuiltWhenUnreadable) {
  const CounterCase cases[] = {
      {"missing", std::nullopt, 1004},
      {"not a number", QStringLiteral("\"abc\""), 1004},
      {"readable", QStringLiteral("\"2000\""), 2000},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.label);
    Workbook book;
    BuildTenRowFrame(book);
    book.deleteDefinedName(QStringLiteral("索引号"));
    if (c.stored) book.setDefinedName(QStringLiteral("索引号"), *c.stored);
    EXPECT_EQ(EnsureCellIdCounter(book), c.expected);
    EXPECT_EQ(book.definedNameValue(QStringLiteral("索引号")).toString().toInt(), c.expected);
  }
}

TEST(DefinitionStructure, InsertedRowsGetNewRecordsAndMovedOnesTheirAddresses) {
  Workbook book;
  BuildTenRowFrame(book);
  SetReportCell(book, 10, 2, u'B', QStringLiteral("=B2+B3"));
  const QString movedId = CellIdOf(CellAttributeAt(book, 3, 2));

  ASSERT_FALSE(InsertRefusal(book, DeletedBand::Rows, 2));
  // Two rows are inserted at row 3, so both sheets and 报表行数 go from 10 to 12. The eight new cells
  // take ids 1005 to 1012, row by row, from (3,1) to (4,4).
  InsertBand(book, DeletedBand::Rows, 3, 2);

  for (const int sheet : {1, 2}) EXPECT_EQ(book.worksheet(sheet).MaxRow(), 12);
  EXPECT_EQ(book.definedNameValue(QStringLiteral("报表行数")).toString(), "12");
  EXPECT_EQ(CellIdOf(CellAttributeAt(book, 3, 1)), "1005");
  EXPECT_EQ(CellIdOf(CellAttributeAt(book, 4, 4)), "1012");
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book, 4, 4)), "D4");
  // A moved cell keeps its id while its address moves from B3 to B5, and the formula moved from
  // row 10 to row 12 now reads B2+B5.
  EXPECT_EQ(CellIdOf(CellAttributeAt(book, 5, 2)), movedId);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book, 5, 2)), "B5");
  EXPECT_EQ(book.formula(1, 12, 2), "B2+B5");
}

TEST(DefinitionStructure, InsertLimits) {
  Workbook book;
  BuildTenRowFrame(book);
  // The ten-row frame has room for 989 more rows (999 in all); 990 would make 1000. Its four
  // columns allow 95 more (99); 96 is refused.
  EXPECT_FALSE(InsertRefusal(book, DeletedBand::Rows, 989));
  EXPECT_EQ(InsertRefusal(book, DeletedBand::Rows, 990), "报表行数不能超过 999 行.   ");
  EXPECT_FALSE(InsertRefusal(book, DeletedBand::Columns, 95));
  EXPECT_EQ(InsertRefusal(book, DeletedBand::Columns, 96), "报表列数不能超过 99 列.   ");
}

TEST(DefinitionStructure, DeleteKeepsAtLeastEightRowsAndThreeColumns) {
  Workbook book;
  BuildTenRowFrame(book);
  ASSERT_FALSE(DeleteRefusal(book, DeletedBand::Rows, 3, 4));
  // Deleting rows 3–4 leaves eight rows; the old row-5 cell is now at B3 with its original id and
  // a rewritten address.
  DeleteBand(book, DeletedBand::Rows, 3, 4);
  EXPECT_EQ(book.worksheet(2).MaxRow(), 8);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book, 3, 2)), "B3");
  EXPECT_EQ(CellIdOf(CellAttributeAt(book, 3, 2)), test::CellIdAt(5, 2));

  // Going below eight rows is refused with a plain notice, not a warning.
  const auto rows = DeleteRefusal(book, DeletedBand::Rows, 5, 5);
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->text, "报表行数不能少于 8 行.   ");
  EXPECT_FALSE(rows->warning);

  ASSERT_FALSE(DeleteRefusal(book, DeletedBand::Columns, 4, 4));
  DeleteBand(book, DeletedBand::Columns, 4, 4);
  EXPECT_EQ(book.definedNameValue(QStringLiteral("报表列数")).toString(), "3");
  EXPECT_EQ(DeleteRefusal(book, DeletedBand::Columns, 2, 2)->text, "报表列数不能少于 3 列.   ");

  // Deleting every row is refused as an illegal operation and flagged as a warning.
  const auto whole = DeleteRefusal(book, DeletedBand::Rows, 1, 8);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->text, "非法操作,已被取消.   ");
  EXPECT_TRUE(whole->warning);
}

TEST(DefinitionStructure, DeletedRowsLeaveNoReferencesBehind) {
  Workbook book;
  BuildTenRowFrame(book);
  EXPECT_EQ(DeleteQuestion(book, DeletedBand::Rows),
            "删除行将同时清除对该行的所有引用.   \n\r\n\r      请确认是否删除选定行？  ");
  SetReportCell(book, 9, 2, u'B', QStringLiteral("=B5+B6"));
  SetReportCell(book, 10, 2, u'B', QStringLiteral("=SUM(B3:B5)+C7"));

  // Deleting rows 3–5 drops each reference to them. B5+B6 at row 9 moves to row 6 as B3, and
  // SUM(B3:B5)+C7 at row 10 moves to row 7 as C4.
  DeleteBand(book, DeletedBand::Rows, 3, 5);
  EXPECT_EQ(book.formula(1, 6, 2), "B3");
  EXPECT_EQ(book.formula(1, 7, 2), "C4");
}

TEST(DefinitionStructure, PlainQuestionWithoutFormulaOrDataCells) {
  Workbook book;
  BuildTenRowFrame(book);
  // With columns 2 and 3 of every row set to kind '1', the question omits the warning about
  // references.
  for (int row = 1; row <= 10; ++row)
    for (int column = 2; column <= 3; ++column) SetReportCell(book, row, column, u'1');
  EXPECT_EQ(DeleteQuestion(book, DeletedBand::Columns), "请确认是否删除选定列？  ");
}

}  // namespace
}  // namespace kq
