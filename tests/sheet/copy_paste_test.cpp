// Copy and paste of ranges within and between books.

#include "sheet/workbook.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// The fixture fills sheet 1 with A1 = 1, A2 = 2 and B3 = 30, then B1 = A1+$A$2 (3, bold, shown as
// "3.00") and B2 = A$1*B3 (30); the arguments run sheet, row, column, value.
class CopyPaste : public ::testing::Test {
 protected:
  void SetUp() override {
    source.setNumber(1, 1, 1, 1);
    source.setNumber(1, 2, 1, 2);
    source.setNumber(1, 3, 2, 30);
    source.setFormula(1, 1, 2, QStringLiteral("=A1+$A$2"));
    source.setFormula(1, 2, 2, QStringLiteral("=A$1*B3"));
    CellFormat bold;
    bold.font.bold = true;
    bold.numberFormat = QStringLiteral("0.00");
    source.setFormat(1, 1, 2, bold);
  }
  Workbook source;
};

TEST_F(CopyPaste, RelativeReferencesMoveAbsoluteOnesStay) {
  // CellRange lists top row, left column, bottom row, right column, so {1, 2, 2, 2} is B1:B2.
  const CellBlock block = source.copyRange(1, CellRange{1, 2, 2, 2});
  source.setNumber(1, 3, 3, 5);
  // D4 is overwritten by the pasted B2, so only C3's 5 feeds a checked result.
  source.setNumber(1, 4, 4, 7);
  // The offset is two rows and two columns. A1 becomes C3, A$1 keeps its row and becomes C$1, B3
  // becomes D5, and $A$2 stays.
  source.paste(1, 3, 4, block);  // B1:B2 -> D3:D4
  EXPECT_EQ(source.formula(1, 3, 4), QStringLiteral("C3+$A$2"));
  EXPECT_EQ(source.formula(1, 4, 4), QStringLiteral("C$1*D5"));
  // D3 = C3 + $A$2 = 5 + 2 = 7.
  EXPECT_EQ(source.number(1, 3, 4), 7);
  EXPECT_TRUE(source.format(1, 3, 4).font.bold);
  // The "0.00" number format travels with B1's bold.
  EXPECT_EQ(source.formattedText(1, 3, 4), QStringLiteral("7.00"));
  // The source is unchanged.
  EXPECT_EQ(source.formula(1, 1, 2), QStringLiteral("A1+$A$2"));
}

TEST_F(CopyPaste, WholeLinesMoveAlongTheirOwnAxisOnly) {
  // Before the copy C2 is 3 + 4 + 3 = 10: column A sums to 3, row 1 to 4 and the constant to 3.
  source.setFormula(1, 2, 3, QStringLiteral("=SUM(A:A)+SUM($1:1)+SUM({1,2})"));  // C2
  const CellBlock block = source.copyRange(1, CellRange{2, 3, 2, 3});
  // C2 to D5 moves three rows and one column. A:A shifts one column, $1:1 keeps its fixed start
  // while its end goes from 1 to 4, and the array constant is untouched.
  source.paste(1, 5, 4, block);  // -> D5
  EXPECT_EQ(source.formula(1, 5, 4), QStringLiteral("SUM(B:B)+SUM($1:4)+SUM({1,2})"));
  // B:B holds 3, 30 and 30; rows 1 to 4 hold 1, 3, 2, 30, C2's 10 and 30.
  EXPECT_EQ(source.number(1, 5, 4), 63 + 76 + 3);
}

TEST_F(CopyPaste, PasteIntoAnotherBookComputesThere) {
  Workbook target;
  target.setNumber(1, 1, 1, 100);
  target.setNumber(1, 2, 1, 5);
  target.setText(1, 5, 5, QStringLiteral("overwritten"));
  // A1:B2 lands at D4:E5 of the target, an offset of three rows and three columns, so the target's
  // E5 text is replaced.
  target.paste(1, 4, 4, source.copyRange(1, CellRange{1, 1, 2, 2}));
  EXPECT_EQ(target.number(1, 4, 4), 1);                      // A1's constant
  EXPECT_EQ(target.formula(1, 4, 5), QStringLiteral("D4+$A$2"));
  // $A$2 now reads the target's A2, so D4 + $A$2 = 1 + 5 = 6, not the 3 it gave in the source.
  EXPECT_EQ(target.number(1, 4, 5), 6);
  EXPECT_EQ(target.number(1, 5, 4), 2);
  EXPECT_EQ(target.formula(1, 5, 5), QStringLiteral("D$1*E6"));  // replaced the text
  // D1 and E6 are empty in the target, so the product is 0.
  EXPECT_EQ(target.value(1, 5, 5), CellValue::number(0));
  EXPECT_EQ(target.number(1, 1, 1), 100);
}

TEST_F(CopyPaste, TextStartingWithEqualsStaysText) {
  source.setText(1, 9, 1, QStringLiteral("=A1+1"));
  // The copied block carries A9 as a text value, so pasting does not parse it as a formula.
  source.paste(1, 9, 2, source.copyRange(1, CellRange{9, 1, 9, 1}));
  EXPECT_FALSE(source.hasFormula(1, 9, 2));
  EXPECT_EQ(source.value(1, 9, 2), CellValue::text(QStringLiteral("=A1+1")));
}

TEST_F(CopyPaste, ReferencesPushedOffTheSheetBecomeRefErrors) {
  // The offset is one row up and one column left. A$1 would need column zero and becomes #REF!,
  // while B3 becomes A2.
  source.paste(1, 1, 1, source.copyRange(1, CellRange{2, 2, 2, 2}));  // B2 -> A1
  EXPECT_EQ(source.formula(1, 1, 1), QStringLiteral("#REF!*A2"));
  EXPECT_EQ(source.value(1, 1, 1), CellValue::error(ErrorCode::Ref));
}

TEST_F(CopyPaste, SelectionCopyClearAndClipboardText) {
  source.selectRange(1, 1, 2, 2);
  EXPECT_EQ(source.SelectionCount(), 1);
  EXPECT_EQ(source.selection(0), (CellRange{1, 1, 2, 2}));
  const CellBlock block = source.copySelection();
  // Columns are joined by tabs and rows by newlines, using each cell's shown text, so B1 appears
  // as "3.00".
  EXPECT_EQ(block.toText(), QStringLiteral("1\t3.00\n2\t30"));
  // Contents mode removes values and formulas but keeps formats; All resets the format too.
  source.clearSelection(ClearMode::Contents);
  EXPECT_TRUE(source.value(1, 1, 2).isEmpty());
  EXPECT_FALSE(source.hasFormula(1, 1, 2));
  EXPECT_TRUE(source.format(1, 1, 2).font.bold);  // formats stay
  source.clearSelection(ClearMode::All);
  EXPECT_EQ(source.format(1, 1, 2), CellFormat());
  // B3's 30 lies outside A1:B2 and survives both clears, so the used area still ends at row 3,
  // column 2.
  EXPECT_EQ(source.worksheet(1).LastRow(), 3);
  EXPECT_EQ(source.worksheet(1).LastCol(), 2);
}

TEST_F(CopyPaste, FillDownAndRightCopyTheFirstRowOrColumnWithMovedReferences) {
  // A1:B1 holds 1 and =A1+$A$2 (bold); filled down over three rows.
  source.setText(1, 3, 1, QStringLiteral("old"));
  // {1, 1, 3, 2} is A1:B3. Row 1 is copied over rows 2 and 3, replacing A3's text and B3's 30.
  source.fillDown(1, {1, 1, 3, 2});
  EXPECT_EQ(source.number(1, 3, 1), 1);  // values are copied, not counted on
  EXPECT_EQ(source.formula(1, 2, 2), QStringLiteral("A2+$A$2"));
  EXPECT_EQ(source.formula(1, 3, 2), QStringLiteral("A3+$A$2"));
  EXPECT_TRUE(source.format(1, 3, 2).font.bold);
  EXPECT_EQ(source.number(1, 3, 2), 2);  // A3 and $A$2 both hold the filled 1

  Workbook book;
  book.setNumber(1, 1, 1, 4);
  book.setFormula(1, 2, 1, QStringLiteral("A1*2"));
  // {1, 1, 2, 3} is A1:C2. Column A is copied into B and C, so C2 = C1*2 = 4*2 = 8.
  book.fillRight(1, {1, 1, 2, 3});
  EXPECT_EQ(book.number(1, 1, 3), 4);
  EXPECT_EQ(book.formula(1, 2, 2), QStringLiteral("B1*2"));
  EXPECT_EQ(book.formula(1, 2, 3), QStringLiteral("C1*2"));
  EXPECT_EQ(book.number(1, 2, 3), 8);
}

TEST_F(CopyPaste, FormatsArePaintedRepeatedOverTheTargetAndContentsStay) {
  // B1 bold with two decimals, B2 plain: the pair repeats down C1:D5.
  const CellBlock block = source.copyRange(1, CellRange{1, 2, 2, 2});
  source.setNumber(1, 5, 4, 9);
  // The two-row block is tiled over C1:D5. Odd rows get B1's bold and "0.00", and even rows get
  // B2's plain format.
  source.pasteFormats(1, {1, 3, 5, 4}, block);
  for (int row = 1; row <= 5; ++row) {
    for (int col = 3; col <= 4; ++col) {
      // Labels a failure with row*10 + column, such as 13 for C1.
      SCOPED_TRACE(row * 10 + col);
      EXPECT_EQ(source.format(1, row, col).font.bold, row % 2 == 1);
    }
  }
  EXPECT_EQ(source.number(1, 5, 4), 9);
  // D5 keeps its 9 but takes B1's format, hence "9.00".
  EXPECT_EQ(source.formattedText(1, 5, 4), QStringLiteral("9.00"));
  // C1 received a format only; no value is pasted.
  EXPECT_TRUE(source.value(1, 1, 3).isEmpty());
}

}  // namespace
}  // namespace kq
