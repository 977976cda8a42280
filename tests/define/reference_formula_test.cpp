// The formula text handed back for cells picked on a report's frame: addresses and sums for
// the report itself, report-reference pseudo-calls otherwise, column operations, refusals.

#include <gtest/gtest.h>

#include "define/reference_formula.h"
#include "frame_fixture.h"

namespace kq {
namespace {

// ReferenceTargetOf sets the same first two flags for the same report, unit and token: itself
// first, then sameReport. In each constant the unit is the second field and the period token the
// third.
const ReferenceTarget kItself{u"0001"_qs, {}, u"TQ"_qs, true, true, false};
const ReferenceTarget kOtherReport{u"0009"_qs, {}, u"QNTQ"_qs, false, false, false};
const ReferenceTarget kOtherReportOtherUnit{u"0009"_qs, u"0101"_qs, u"BN03"_qs, false, false, false};
const ReferenceTarget kSameReportOtherUnit{u"0001"_qs, u"0101"_qs, u"TQ"_qs, false, true, false};

// Range takes top, left, bottom, right, like CellRange's brace order.
CellRange Range(int top, int left, int bottom, int right) { return {top, left, bottom, right}; }
CellRange Cell(int row, int col) { return CellRange::cell(row, col); }

class ReferenceFormulaTest : public ::testing::Test {
 protected:
  void SetUp() override { test::BuildBalanceFrame(frame_); }
  Workbook frame_;
};

// On the report itself, a cell gives its address and a rectangle a SUM, with ranges joined by "+".
// For another report, CHOOSE carries a default, the report, the cell id, the unit and the token.
// The default is 0 for numeric cells and "" for text, as for 503 and 404, and a rectangle gives
// its first and last ids joined by "~".
TEST_F(ReferenceFormulaTest, PickedCellsBecomeAddressesSumsOrPseudoCalls) {
  const struct {
    const char* name;
    ReferenceTarget target;
    QList<CellRange> ranges;
    const char* formula;
  } cases[] = {
      {"own cell", kItself, {Cell(2, 2)}, "B2"},
      {"own rectangle", kItself, {Range(2, 2, 3, 3)}, "SUM(B2:C3)"},
      {"own cells joined", kItself, {Cell(2, 2), Range(3, 3, 4, 3)}, "B2+SUM(C3:C4)"},
      {"number of another report", kOtherReport, {Cell(2, 2)}, "CHOOSE(它表数据,0,\"0009\",\"202\",\"\",\"QNTQ\")"},
      {"text of another report", kOtherReport, {Cell(5, 3)}, "CHOOSE(它表数据,\"\",\"0009\",\"503\",\"\",\"QNTQ\")"},
      {"text formula of another report", kOtherReport, {Cell(4, 4)},
       "CHOOSE(它表数据,\"\",\"0009\",\"404\",\"\",\"QNTQ\")"},
      {"rectangle of another report and unit", kOtherReportOtherUnit, {Range(2, 2, 3, 3)},
       "CHOOSE(它表数据,0,\"0009\",\"202~303\",\"0101\",\"BN03\")"},
      {"own report, other unit, one cell", kSameReportOtherUnit, {Cell(3, 2)},
       "CHOOSE(它表数据,0,\"\",\"B3\",\"0101\",\"TQ\")"},
      {"own report, other unit, rectangle", kSameReportOtherUnit, {Range(2, 2, 3, 3)},
       "CHOOSE(它表数据,0,\"\",\"SUM(B2:C3)\",\"0101\",\"TQ\")"},
      {"two cells of another report", kOtherReport, {Cell(2, 2), Cell(3, 2)},
       "CHOOSE(它表数据,0,\"0009\",\"202\",\"\",\"QNTQ\")+CHOOSE(它表数据,0,\"0009\",\"302\",\"\",\"QNTQ\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReferenceFormula result = ComposeReferenceFormula(frame_, c.ranges, c.target);
    // An empty error string means the selection was accepted.
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.text, QString::fromUtf8(c.formula));
  }
}

// A refusal comes with an error message and empty text. One bad range among several refuses the
// whole pick, as the last case shows.
TEST_F(ReferenceFormulaTest, RefusedSelectionsSayWhy) {
  const struct {
    const char* name;
    ReferenceTarget target;
    QList<CellRange> ranges;
    const char* message;
  } cases[] = {
      {"beyond the last column", kItself, {Cell(2, 6)}, "无效的选择区域.   "},
      {"beyond the last row", kOtherReport, {Range(6, 2, 8, 2)}, "无效的选择区域.   "},
      {"nothing selected", kItself, {}, "无效的选择区域.   "},
      {"sum over a row number", kItself, {Range(2, 2, 5, 2)}, "不能对所选区域内的单元格进行求和运算.   "},
      {"sum over a text input", kItself, {Range(4, 3, 5, 3)}, "不能对所选区域内的单元格进行求和运算.   "},
      {"label", kItself, {Cell(1, 2)}, "不能选择'表样'或'行次'类型的单元格.   "},
      {"row number", kOtherReport, {Cell(5, 2)}, "不能选择'表样'或'行次'类型的单元格.   "},
      {"record without a kind", kItself, {Cell(7, 4)}, "不能选择未设置类型的单元格.   "},
      {"no record at all", kOtherReport, {Cell(5, 4)}, "不能选择未设置类型的单元格.   "},
      {"a good cell and a bad one", kItself, {Cell(2, 2), Cell(1, 1)}, "不能选择'表样'或'行次'类型的单元格.   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReferenceFormula result = ComposeReferenceFormula(frame_, c.ranges, c.target);
    EXPECT_EQ(result.error, QString::fromUtf8(c.message));
    EXPECT_EQ(result.text, QString());
  }
}

// With a column operation the picked cells collapse to their distinct columns, in the order first
// met. Here B2:C3 then C4 give L(B,C), and E2 then B3 give L(E,B).
TEST_F(ReferenceFormulaTest, ColumnOperationListsEachColumnOnceAndNeedsDataInIt) {
  ReferenceTarget itself = kItself;
  itself.columnOperation = true;
  EXPECT_EQ(ComposeReferenceFormula(frame_, {Range(2, 2, 3, 3), Cell(4, 3)}, itself).text,
            u"CHOOSE(列运算,0,\"L(B,C)\")"_qs);

  ReferenceTarget other = kOtherReportOtherUnit;
  other.columnOperation = true;
  EXPECT_EQ(ComposeReferenceFormula(frame_, {Cell(2, 5), Cell(3, 2)}, other).text,
            u"CHOOSE(列运算,0,\"0009\",\"L(E,B)\",\"0101\",\"BN03\")"_qs);

  // A1:B2 covers only labels in column A, and the refusal names that column.
  const ReferenceFormula labels = ComposeReferenceFormula(frame_, {Range(1, 1, 2, 2)}, itself);
  EXPECT_EQ(labels.error, u"无效的选择区域, < A >列不包含任何数据类型的单元格.   "_qs);
  EXPECT_EQ(labels.text, QString());
}

// The target counts as the report itself only when the report equals the own code "0001", the
// token is TQ, and the unit is empty or "11". sameReport compares only the report codes.
TEST(ReferenceTargetOf, TheBaseReportForThisUnitAndPeriodIsTheReportItself) {
  const struct {
    const char* report;
    const char* unit;
    const char* token;
    bool itself;
    bool sameReport;
  } cases[] = {
      {"0001", "", "TQ", true, true},       {"0001", "11", "TQ", true, true},
      {"0001", "0101", "TQ", false, true},  {"0001", "", "SQ", false, true},
      {"0001", "11", "BN03", false, true},  {"0002", "", "TQ", false, false},
      {"0002", "11", "TQ", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.report) + "/" + c.unit + "/" + c.token);
    const ReferenceTarget target = ReferenceTargetOf(u"0001"_qs, QString::fromUtf8(c.report),
                                                     QString::fromUtf8(c.unit), QString::fromUtf8(c.token));
    EXPECT_EQ(target.itself, c.itself);
    EXPECT_EQ(target.sameReport, c.sameReport);
    EXPECT_EQ(target.report, QString::fromUtf8(c.report));
    EXPECT_EQ(target.unit, QString::fromUtf8(c.unit));
  }
  // An empty own report code never matches, so the target is not the report itself.
  EXPECT_FALSE(ReferenceTargetOf({}, u"0001"_qs, {}, u"TQ"_qs).itself);
}

}  // namespace
}  // namespace kq
