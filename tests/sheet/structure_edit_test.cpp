// Inserting and deleting rows, columns and cells keeps every reference on the same cells.

#include "sheet/workbook.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// Each test starts from A1:A4 = 1..4 on sheet 1, with B1 = SUM(A1:A4) = 10, B2 = A3*10 = 30 and B3
// = $A$4 = 4. A second sheet's A1 and A2 read Sheet1!A3 = 3 and SUM(Sheet1!A2:A4) = 9, and a
// defined name points at Sheet1!$A$3, so one edit is checked against relative, absolute,
// cross-sheet and named references.
class StructureEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int row = 1; row <= 4; ++row) book.setNumber(1, row, 1, row);  // A1:A4 = 1..4
    book.setFormula(1, 1, 2, QStringLiteral("=SUM(A1:A4)"));
    book.setFormula(1, 2, 2, QStringLiteral("=A3*10"));
    book.setFormula(1, 3, 2, QStringLiteral("=$A$4"));
    book.insertSheets(2);
    book.setFormula(2, 1, 1, QStringLiteral("=Sheet1!A3"));
    book.setFormula(2, 2, 1, QStringLiteral("=SUM(Sheet1!A2:A4)"));
    book.setDefinedName(QStringLiteral("第三行"), QStringLiteral("Sheet1!$A$3"));
  }
  Workbook book;
};

TEST_F(StructureEdit, InsertedRowsMoveCellsAndReferencesOnAllSheets) {
  // Two rows go in at row 2, so old rows 2..4 become 4..6. The 3 lands in A5, B2 and B3 move to B4
  // and B5, and absolute references shift just like relative ones.
  book.insertRows(1, 2, 2);
  EXPECT_EQ(book.number(1, 5, 1), 3);
  // This range starts above the inserted rows and grows to take them in. Sheet 2's A2:A4 starts at
  // row 2 and is only shifted.
  EXPECT_EQ(book.formula(1, 1, 2), QStringLiteral("SUM(A1:A6)"));
  EXPECT_EQ(book.formula(1, 4, 2), QStringLiteral("A5*10"));
  EXPECT_EQ(book.formula(1, 5, 2), QStringLiteral("$A$6"));
  EXPECT_EQ(book.formula(2, 1, 1), QStringLiteral("Sheet1!A5"));
  EXPECT_EQ(book.formula(2, 2, 1), QStringLiteral("SUM(Sheet1!A4:A6)"));
  EXPECT_EQ(book.definedName(QStringLiteral("第三行")), QStringLiteral("Sheet1!$A$5"));
  EXPECT_EQ(book.number(1, 1, 2), 10);
  EXPECT_EQ(book.number(1, 4, 2), 30);
  EXPECT_EQ(book.number(2, 2, 1), 9);
  // Still live: a change reaches the moved formulas.
  book.setNumber(1, 5, 1, 7);
  EXPECT_EQ(book.number(1, 4, 2), 70);
  EXPECT_EQ(book.number(2, 1, 1), 7);
  // B1 now sums 1 + 2 + 7 + 4 = 14.
  EXPECT_EQ(book.number(1, 1, 2), 14);
}

TEST_F(StructureEdit, DeletedRowsTurnReferencesIntoRefErrors) {
  book.deleteRows(1, 3, 1);  // A3 goes; A4 moves to A3
  // The range shrinks to A1:A3, which holds 1, 2 and 4, so it sums to 7.
  EXPECT_EQ(book.formula(1, 1, 2), QStringLiteral("SUM(A1:A3)"));
  EXPECT_EQ(book.number(1, 1, 2), 7);
  // A reference to only the deleted cell becomes #REF! in the formula text and a #REF! error in
  // the value.
  EXPECT_EQ(book.formula(1, 2, 2), QStringLiteral("#REF!*10"));
  EXPECT_EQ(book.value(1, 2, 2), CellValue::error(ErrorCode::Ref));
  EXPECT_EQ(book.formula(1, 3, 2), QString());  // B3 was deleted with its row
  EXPECT_EQ(book.formula(2, 1, 1), QStringLiteral("#REF!"));
  // A2:A4 loses its middle row, leaving A2:A3 = 2 + 4 = 6.
  EXPECT_EQ(book.formula(2, 2, 1), QStringLiteral("SUM(Sheet1!A2:A3)"));
  EXPECT_EQ(book.number(2, 2, 1), 6);
  EXPECT_EQ(book.definedName(QStringLiteral("第三行")), QStringLiteral("#REF!"));
  EXPECT_EQ(book.definedNameValue(QStringLiteral("第三行")), CellValue::error(ErrorCode::Ref));
}

TEST_F(StructureEdit, ColumnsInsertedAndDeleted) {
  // A column inserted before A moves the numbers to column B and the formulas to column C.
  book.insertCols(1, 1, 1);
  EXPECT_EQ(book.formula(1, 1, 3), QStringLiteral("SUM(B1:B4)"));
  EXPECT_EQ(book.formula(1, 3, 3), QStringLiteral("$B$4"));
  EXPECT_EQ(book.formula(2, 2, 1), QStringLiteral("SUM(Sheet1!B2:B4)"));
  EXPECT_EQ(book.number(1, 1, 3), 10);
  book.deleteCols(1, 2, 1);  // the numbers go
  // Once every cell of a range is deleted, the whole range becomes #REF!, and formulas reading it
  // from either sheet evaluate to #REF!.
  EXPECT_EQ(book.formula(1, 1, 2), QStringLiteral("SUM(#REF!)"));
  EXPECT_EQ(book.value(1, 1, 2), CellValue::error(ErrorCode::Ref));
  EXPECT_EQ(book.value(2, 1, 1), CellValue::error(ErrorCode::Ref));
}

TEST_F(StructureEdit, ShiftedCellsMoveOnlyTheirBand) {
  book.setNumber(1, 2, 3, 100);  // C2, outside the shifted column
  // C6 = C2 + A2 = 100 + 2 = 102.
  book.setFormula(1, 6, 3, QStringLiteral("=C2+A2"));
  // CellRange{2, 1, 2, 1} is the single cell A2. Inserting there pushes only column A down from
  // row 2, so the 2 moves to A3 while C2 stays put.
  book.insertCells(1, CellRange{2, 1, 2, 1}, ShiftDirection::Down);
  EXPECT_TRUE(book.value(1, 2, 1).isEmpty());
  EXPECT_EQ(book.number(1, 3, 1), 2);
  EXPECT_EQ(book.formula(1, 1, 2), QStringLiteral("SUM(A1:A5)"));
  // C2 lies outside the shifted band and keeps its address, while A2 follows its cell to A3.
  EXPECT_EQ(book.formula(1, 6, 3), QStringLiteral("C2+A3"));
  EXPECT_EQ(book.number(1, 6, 3), 102);
  book.deleteCells(1, CellRange{3, 1, 3, 1}, ShiftDirection::Up);  // the 2 goes
  EXPECT_EQ(book.formula(1, 1, 2), QStringLiteral("SUM(A1:A4)"));
  // A1:A4 now holds 1, an empty cell, 3 and 4, which sum to 8.
  EXPECT_EQ(book.number(1, 1, 2), 8);
  EXPECT_EQ(book.formula(1, 6, 3), QStringLiteral("C2+#REF!"));
  EXPECT_EQ(book.formula(1, 2, 2), QStringLiteral("A3*10"));  // B2 followed its 3 up
  EXPECT_EQ(book.number(1, 2, 2), 30);
  book.deleteCells(1, CellRange{2, 3, 2, 3}, ShiftDirection::Left);  // C2 goes
  // The reference to the removed C2 also becomes #REF!. C6 itself is in row 6, so it does not
  // move.
  EXPECT_EQ(book.formula(1, 6, 3), QStringLiteral("#REF!+#REF!"));
}

TEST_F(StructureEdit, WholeColumnsStayWholeUntilTheirColumnsGo) {
  book.setFormula(1, 1, 5, QStringLiteral("=SUM(A:A)"));      // E1
  book.setFormula(1, 2, 5, QStringLiteral("=SUM($A:B)"));     // E2
  book.setFormula(1, 10, 5, QStringLiteral("=SUM(3:4)"));     // E10
  book.setFormula(2, 1, 2, QStringLiteral("=SUM(Sheet1!A:A)"));
  // $A:B adds column A's 10 to B1 10, B2 30 and B3 4, giving 54.
  EXPECT_EQ(book.number(1, 2, 5), 54);
  EXPECT_EQ(book.number(1, 10, 5), 11);

  // Two rows in at row 1 and then one out at row 1 leave every cell one row lower. Whole-column
  // references keep their text, while the row reference 3:4 becomes 4:5.
  book.insertRows(1, 1, 2);
  book.deleteRows(1, 1, 1);
  EXPECT_EQ(book.formula(1, 2, 5), QStringLiteral("SUM(A:A)"));
  EXPECT_EQ(book.formula(1, 3, 5), QStringLiteral("SUM($A:B)"));
  EXPECT_EQ(book.formula(1, 11, 5), QStringLiteral("SUM(4:5)"));
  EXPECT_EQ(book.number(1, 11, 5), 11);
  book.insertCells(1, CellRange{1, 1, 1, 1}, ShiftDirection::Down);  // a whole column is not moved
  EXPECT_EQ(book.formula(1, 2, 5), QStringLiteral("SUM(A:A)"));
  EXPECT_EQ(book.number(1, 2, 5), 10);
  book.deleteCells(1, CellRange{1, 1, 1, 1}, ShiftDirection::Up);

  // Whole-column references on both sheets move right with the inserted column, and row references
  // such as 4:5 stay as they are.
  book.insertCols(1, 1, 1);
  EXPECT_EQ(book.formula(1, 2, 6), QStringLiteral("SUM(B:B)"));
  EXPECT_EQ(book.formula(1, 3, 6), QStringLiteral("SUM($B:C)"));
  EXPECT_EQ(book.formula(1, 11, 6), QStringLiteral("SUM(4:5)"));
  EXPECT_EQ(book.formula(2, 1, 2), QStringLiteral("SUM(Sheet1!B:B)"));
  EXPECT_EQ(book.number(1, 2, 6), 10);
  EXPECT_EQ(book.number(2, 1, 2), 10);

  // Deleting column B removes every cell of the numbers' column, so that reference becomes #REF!.
  // $B:C loses only one of its columns and shrinks to $B:B.
  book.deleteCols(1, 2, 1);  // the numbers' column goes
  EXPECT_EQ(book.formula(1, 2, 5), QStringLiteral("SUM(#REF!)"));
  EXPECT_EQ(book.value(1, 2, 5), CellValue::error(ErrorCode::Ref));
  EXPECT_EQ(book.formula(1, 3, 5), QStringLiteral("SUM($B:B)"));
  EXPECT_EQ(book.value(2, 1, 2), CellValue::error(ErrorCode::Ref));
  // Rows 4 and 5 are exactly the rows E11 summed, so the formula moves up to E9 and its reference
  // becomes #REF!.
  book.deleteRows(1, 4, 2);
  EXPECT_EQ(book.formula(1, 9, 5), QStringLiteral("SUM(#REF!)"));
}

TEST_F(StructureEdit, ArrayConstantsAreWrittenBackAsTyped) {
  book.setFormula(1, 6, 1, QStringLiteral("=A1+SUM({1,-2.5;\"a\"\"b\",TRUE})+COUNTA({#N/A,0.001})"));
  // A1 gives 1, and the first SUM gives 1 - 2.5 = -1.5 because the text and TRUE are not added.
  // COUNTA counts both entries of its array, 2, so the total is 1 - 1.5 + 2 = 1.5.
  EXPECT_EQ(book.number(1, 6, 1), 1.5);
  book.insertRows(1, 1, 1);
  // Only A1 is adjusted. The array constants, including the doubled quote, come back exactly as
  // typed.
  EXPECT_EQ(book.formula(1, 7, 1), QStringLiteral("A2+SUM({1,-2.5;\"a\"\"b\",TRUE})+COUNTA({#N/A,0.001})"));
  EXPECT_EQ(book.number(1, 7, 1), 1.5);
}

TEST_F(StructureEdit, SizesHiddenFlagsFormatsAndEntriesMoveWithRows) {
  Worksheet& sheet = book.worksheet(1);
  sheet.setRowHeight(3, 500);
  sheet.setRowHidden(4, true);
  CellFormat money;
  money.numberFormat = QStringLiteral("#,##0.00");
  book.setFormat(1, 3, 1, money);
  book.setText(1, 3, 4, QStringLiteral("记录"));
  // Row 3's height, format and text move to row 5, and row 4's hidden flag moves to row 6. The two
  // new rows get default height and are not hidden.
  book.insertRows(1, 2, 2);
  EXPECT_EQ(sheet.rowHeight(5), 500);
  EXPECT_EQ(sheet.rowHeight(3), sheet.defaultRowHeight());
  EXPECT_TRUE(sheet.isRowHidden(6));
  EXPECT_FALSE(sheet.isRowHidden(4));
  EXPECT_EQ(book.format(1, 5, 1).numberFormat, QStringLiteral("#,##0.00"));
  EXPECT_EQ(book.entry(1, 5, 4), QStringLiteral("记录"));
  EXPECT_EQ(book.formattedText(1, 5, 1), QStringLiteral("3.00"));
  book.deleteRows(1, 5, 1);
  // Deleting row 5 drops its stored height rather than leaving an entry behind, and the hidden row
  // 6 moves up to 5.
  EXPECT_EQ(sheet.rowHeights().count(5), 0u);
  EXPECT_TRUE(sheet.isRowHidden(5));
}

TEST_F(StructureEdit, DeletedSheetTurnsReferencesIntoRefErrors) {
  // Sheet 3 reads Sheet2!A2, which sums to 9, so it shows 10.
  book.insertSheets(3);
  book.setFormula(3, 1, 1, QStringLiteral("=Sheet2!A2+1"));
  EXPECT_EQ(book.number(3, 1, 1), 10);
  book.setSheetName(2, QStringLiteral("改名"));
  EXPECT_EQ(book.formula(3, 1, 1), QStringLiteral("改名!A2+1"));
  book.deleteSheets(2);
  EXPECT_EQ(book.NumSheets(), 2);
  // The former sheet 3 is now sheet 2, and its reference to the deleted sheet has become #REF!.
  EXPECT_EQ(book.formula(2, 1, 1), QStringLiteral("#REF!+1"));
  EXPECT_EQ(book.value(2, 1, 1), CellValue::error(ErrorCode::Ref));
}

TEST(SheetList, ReferenceToASheetNotYetThereWaitsForIt) {
  Workbook book;
  book.setFormula(1, 1, 1, QStringLiteral("='Later on'!B2*2"));
  EXPECT_EQ(book.value(1, 1, 1), CellValue::error(ErrorCode::Ref));
  EXPECT_EQ(book.formula(1, 1, 1), QStringLiteral("'Later on'!B2*2"));
  book.insertSheets(2);
  book.setNumber(2, 2, 2, 21);
  // The new name matches the reference only when case is ignored, and the formula binds to it: 21
  // * 2 = 42.
  EXPECT_TRUE(book.setSheetName(2, QStringLiteral("later on")));
  EXPECT_EQ(book.number(1, 1, 1), 42);
  book.setNumber(2, 2, 2, 5);
  EXPECT_EQ(book.number(1, 1, 1), 10);
}

TEST(SheetList, InsertRenameFindDelete) {
  Workbook book;
  book.insertSheets(2, 2);
  EXPECT_EQ(book.NumSheets(), 3);
  EXPECT_TRUE(book.setSheetName(3, QStringLiteral("SHEET_BALANCE")));
  // Sheet names clash regardless of case, so this rename is refused. findSheet also ignores case
  // and returns 0 when nothing matches.
  EXPECT_FALSE(book.setSheetName(2, QStringLiteral("sheet_balance")));
  EXPECT_EQ(book.findSheet(QStringLiteral("Sheet_Balance")), 3);
  EXPECT_EQ(book.findSheet(QStringLiteral("SHEET_REF")), 0);
  book.setNumber(3, 1, 1, 5);
  book.insertSheets(1);
  EXPECT_EQ(book.findSheet(QStringLiteral("SHEET_BALANCE")), 4);
  EXPECT_EQ(book.number(4, 1, 1), 5);
  book.deleteSheets(1, 10);
  EXPECT_EQ(book.NumSheets(), 1);  // the last sheet stays
}

}  // namespace
}  // namespace kq
