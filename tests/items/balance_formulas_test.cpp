// Balance formulas of elimination items: the join of picked terms, adding with the duplicate
// test, deleting with the count, the words of a side and the printed lines.

#include <gtest/gtest.h>

#include "formula_fixture.h"
#include "item_fixture.h"
#include "demo/demo_frames.h"
#include "items/balance_formulas.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

// The side is left as it is when it ends with an operator, an open parenthesis or a comma, and
// trailing blanks are kept ("4/ "). A blank side becomes empty, and any other side, including one
// ending in ")", gets " + ".
TEST(BalanceTermsTest, APickedTermJoinsWithPlusUnlessAnOperatorEndsTheSide) {
  const struct {
    const char* side;
    const char* joined;
  } cases[] = {{"", ""},
               {"   ", ""},
               {"BLN(12)", "BLN(12) + "},
               {"BLN(12) - ", "BLN(12) - "},
               {"BLN(12) + ", "BLN(12) + "},
               {"(", "("},
               {"2*", "2*"},
               {"4/ ", "4/ "},
               {"X(1,", "X(1,"},
               {"(BLN(1))", "(BLN(1)) + "}};
  for (const auto& entry : cases) EXPECT_EQ(JoinForNextTerm(entry.side), QString::fromUtf8(entry.joined)) << entry.side;
}

TEST(BalanceRowsTest, SavingTheSameSidesTwiceIsADuplicateWhateverTheBlanksButNotSidesSplitElsewhere) {
  Workbook book;
  // The first formula goes to row 1. Blanks and CRLF are removed from the stored left side.
  const int row = AppendBalanceFormula(book, "BLN(12) + BLN(15)\r\n- BLN(20)", " BLN(30)");
  EXPECT_EQ(row, 1);
  EXPECT_EQ(book.value(BalanceSheetOf(book), 1, 2).toString(), "BLN(12)+BLN(15)-BLN(20)");
  EXPECT_EQ(book.sheetName(BalanceSheetOf(book)), "SHEET_BALANCE");
  EXPECT_TRUE(BalanceFormulaExists(book, "BLN(12)+BLN(15)-BLN(20)", "BLN(30)"));
  // Each side is compared on its own, so the same text split at another point is not a duplicate.
  EXPECT_FALSE(BalanceFormulaExists(book, "BLN(12)+BLN(15)", "-BLN(20)BLN(30)"));
  // Swapped sides are not a duplicate either.
  EXPECT_FALSE(BalanceFormulaExists(book, "BLN(30)", "BLN(12)+BLN(15)-BLN(20)"));
}

TEST(BalanceRowsTest, DeletingTheSecondOfThreeMovesTheThirdUp) {
  Workbook book;
  for (const char* id : {"1", "2", "3"}) AppendBalanceFormula(book, QString("BLN(%1)").arg(id), "BLN(9)");

  // Rows are numbered from 1, so this removes the formula with BLN(2).
  DeleteBalanceFormula(book, 2);

  const std::vector<BalanceFormula> left = ReadBalanceFormulas(book);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].left, "BLN(1)");
  EXPECT_EQ(left[1].left, "BLN(3)");
  // The defined name holds the formula count as text and is lowered to 2 by the delete.
  EXPECT_EQ(book.definedNameValue("平衡公式").toString(), "2");
}

TEST(BalanceListingTest, NumbersArePaddedToFiveCharactersAndTheSidesFollowDirectly) {
  // Ten formulas make the numbers reach two digits. "1" is followed by four blanks and "10" by
  // three, and the two sides are written back to back.
  std::vector<BalanceFormula> formulas(10, {"BLN(1)", "BLN(2)"});
  const FormulaListing listing = BalanceListing("H001", "合并资产负债表", formulas);
  EXPECT_EQ(listing.title, "       H001    合并资产负债表平衡公式");
  ASSERT_EQ(listing.lines.size(), 10);
  EXPECT_EQ(listing.lines[0], "1    BLN(1)BLN(2)");
  EXPECT_EQ(listing.lines[9], "10   BLN(1)BLN(2)");
}

class BalanceWordsTest : public test::DemoFrameTest {
 protected:
  // Builds the BLN term from the cell id of the value cell next to the given label in the demo
  // frame.
  QString Term(const QString& label) const {
    return "BLN(" + demo::CellIdAt(frame_, face_.valueCell(label)) + ")";
  }
};

TEST_F(BalanceWordsTest, TermsBecomeEliminationItemsAndTheRestIsKept) {
  const QString side = "(" + Term(demo::bs::kReceivables) + "+" + Term(demo::bs::kOtherReceivables) + ")-2";
  // Each BLN term becomes 抵消项目( [label] ... ), while parentheses, operators and the constant 2
  // stay where they were.
  const QString words = ExplainBalanceSide(frame_, "H001", side);
  EXPECT_TRUE(words.startsWith("(抵消项目( [应收账款]")) << words.toStdString();
  EXPECT_TRUE(words.contains(" )+抵消项目( [其他应收款]")) << words.toStdString();
  EXPECT_TRUE(words.endsWith(" ))-2")) << words.toStdString();
  EXPECT_FALSE(words.contains("BLN"));

  // The whole formula puts the left and right sides around 等于, separated by blank lines.
  const QString formula = ExplainBalanceFormula(frame_, "H001", {Term(demo::bs::kReceivables), "1"});
  EXPECT_TRUE(formula.startsWith("平衡公式左子式: 抵消项目( ")) << formula.toStdString();
  EXPECT_TRUE(formula.endsWith(" )\r\n\r\n 等于\r\n\r\n平衡公式右子式: 1")) << formula.toStdString();
}

}  // namespace
}  // namespace kq

namespace kq {
namespace {

class FrameStoreTest : public ReportDbTest {};

TEST_P(FrameStoreTest, TheEditedBookIsStoredWithTheReportOfItsSide) {
  test::AddItemReports(db());
  Workbook book;
  AppendBalanceFormula(book, "BLN(2)", "BLN(3)");
  // An empty error means the frame was stored. The book is stored with one formula for H001 and
  // with two for 0001, and each load below must return the count it had at its own store.
  ASSERT_EQ(StoreFrameBlob(db(), "H001", ReportSide::Consolidated, book).error(), QString());
  AppendBalanceFormula(book, "BLN(4)", "BLN(5)");
  ASSERT_EQ(StoreFrameBlob(db(), "0001", ReportSide::Base, book).error(), QString());

  Workbook consolidated;
  Workbook base;
  ASSERT_EQ(LoadStoredFrame(db(), consolidated, "H001", ReportSide::Consolidated), FrameLoad::Loaded);
  ASSERT_EQ(LoadStoredFrame(db(), base, "0001", ReportSide::Base), FrameLoad::Loaded);
  EXPECT_EQ(ReadBalanceFormulas(consolidated).size(), 1u);
  EXPECT_EQ(ReadBalanceFormulas(base).size(), 2u);
  // H002, for which nothing was stored here, loads as Damaged.
  EXPECT_EQ(LoadStoredFrame(db(), consolidated, "H002", ReportSide::Consolidated), FrameLoad::Damaged);
}

KQ_INSTANTIATE_REPORT_DB_TEST(FrameStoreTest);

}  // namespace
}  // namespace kq
