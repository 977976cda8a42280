// The scratch formula sheets of an operated report and "运算", which writes the calculation
// formulas back after the figures were replaced.

#include <gtest/gtest.h>

#include "calc/calc_formulas.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

// Sheet 1 holds 5 and 3 in A1 and A2 and four formulas in column 2: one fetch call N in row 2 and
// plain calculations in rows 1, 3 and 4. The context limits every scan to rows 1 to 4 and columns
// 1 to 2.
class CalcFormulasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count of six asserted after three scratch sheets rests on the sheet count this call
    // leaves.
    book_.insertSheets(2);
    book_.setNumber(1, 1, 1, 5);
    book_.setNumber(1, 2, 1, 3);
    book_.setFormula(1, 1, 2, QStringLiteral("MIN(A1,A2)"));
    // This is the only fetch formula, so the CalculationOnly selection drops it and it is never
    // written back.
    book_.setFormula(1, 2, 2, QStringLiteral("N(\"ZW.KMYE(1001)\")"));
    book_.setFormula(1, 3, 2, QStringLiteral("IF(A1>0,\"合计：\"&TEXT(A1,\"0\"),\"小计\")"));
    // INT(5/2)+COUNT(A1:A2) is 2+2, the 4 checked after recalculation.
    book_.setFormula(1, 4, 2, QStringLiteral("INT(A1/2)+COUNT(A1:A2)"));
    context_.book = &book_;
    context_.rowCount = 4;
    context_.colCount = 2;
  }

  // What a consolidation does to the face: figures written over the formulas.
  void OverwriteWithFigures() {
    // Each of the four formula cells in column 2 becomes the plain figure 99.
    for (int row = 1; row <= 4; ++row) book_.setNumber(1, row, 2, 99);
  }

  Workbook book_;
  OperationContext context_;
};

// Each call inserts its sheet at position 4, ahead of the earlier ones, so the names read in
// reverse call order while the active sheet stays 1. A fourth call naming an existing sheet in
// other letter case adds nothing and moves that sheet to position 4.
TEST_F(CalcFormulasTest, ScratchSheetsAreInsertedAtPositionFourLatestFirst) {
  KeepFormulas(context_, QString::fromLatin1(kSheetCalculationFormulas), FormulaSelection::CalculationOnly);
  KeepFormulas(context_, QString::fromLatin1(kSheetAllFormulas), FormulaSelection::All);
  KeepFormulas(context_, QString::fromLatin1(kSheetLoadedFormulas), FormulaSelection::All);
  ASSERT_EQ(book_.NumSheets(), 6);
  EXPECT_EQ(book_.sheetName(4), QStringLiteral("SHEET_CALCF"));
  EXPECT_EQ(book_.sheetName(5), QStringLiteral("SHEET_ALLGS"));
  EXPECT_EQ(book_.sheetName(6), QStringLiteral("SHEET_JSFormula"));
  EXPECT_EQ(book_.Sheet(), 1);

  KeepFormulas(context_, QStringLiteral("sheet_allgs"), FormulaSelection::All);
  EXPECT_EQ(book_.NumSheets(), 6);
  EXPECT_EQ(book_.findSheet(QStringLiteral("SHEET_ALLGS")), 4);
}

// CalculationOnly keeps MIN but leaves the N fetch cell blank on its sheet, while All keeps that
// formula too.
TEST_F(CalcFormulasTest, OnlyCalculationFormulasAreKeptForRecalculation) {
  KeepFormulas(context_, QString::fromLatin1(kSheetCalculationFormulas), FormulaSelection::CalculationOnly);
  KeepFormulas(context_, QString::fromLatin1(kSheetAllFormulas), FormulaSelection::All);
  const int calculation = book_.findSheet(QString::fromLatin1(kSheetCalculationFormulas));
  const int all = book_.findSheet(QString::fromLatin1(kSheetAllFormulas));
  EXPECT_EQ(book_.formula(calculation, 1, 2), QStringLiteral("MIN(A1,A2)"));
  EXPECT_FALSE(book_.hasFormula(calculation, 2, 2));
  EXPECT_EQ(book_.formula(all, 2, 2), QStringLiteral("N(\"ZW.KMYE(1001)\")"));
}

TEST_F(CalcFormulasTest, RecalculationReappliesCalculationFormulasButNotFetchFormulas) {
  KeepFormulas(context_, QString::fromLatin1(kSheetCalculationFormulas), FormulaSelection::CalculationOnly);
  OverwriteWithFigures();
  // Three formulas come back, in rows 1, 3 and 4: MIN(5,3) gives 3 and row 4 gives 4, while the N
  // fetch in row 2 keeps the 99.
  EXPECT_EQ(ReapplyCalculationFormulas(context_), 3);
  EXPECT_EQ(book_.formula(1, 1, 2), QStringLiteral("MIN(A1,A2)"));
  EXPECT_DOUBLE_EQ(book_.number(1, 1, 2), 3);
  EXPECT_FALSE(book_.hasFormula(1, 2, 2));
  EXPECT_DOUBLE_EQ(book_.number(1, 2, 2), 99);
  EXPECT_DOUBLE_EQ(book_.number(1, 4, 2), 4);
}

// The IF takes its true branch because A1 is 5, so the text joins 合计： with TEXT(5,"0").
TEST_F(CalcFormulasTest, ChineseLiteralsAreWrittenBackUnchanged) {
  KeepFormulas(context_, QString::fromLatin1(kSheetCalculationFormulas), FormulaSelection::CalculationOnly);
  OverwriteWithFigures();
  ReapplyCalculationFormulas(context_);
  EXPECT_EQ(book_.formula(1, 3, 2), QStringLiteral("IF(A1>0,\"合计：\"&TEXT(A1,\"0\"),\"小计\")"));
  EXPECT_EQ(book_.value(1, 3, 2).asText(), QStringLiteral("合计：5"));
}

// With no calculation sheet kept, nothing is reapplied: the count is 0 and the 99 stays.
TEST_F(CalcFormulasTest, RecalculationWithoutTheScratchSheetDoesNothing) {
  OverwriteWithFigures();
  EXPECT_EQ(ReapplyCalculationFormulas(context_), 0);
  EXPECT_FALSE(book_.hasFormula(1, 1, 2));
  EXPECT_DOUBLE_EQ(book_.number(1, 1, 2), 99);
}

}  // namespace
}  // namespace kq
