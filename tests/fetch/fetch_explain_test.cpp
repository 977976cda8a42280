// Fetch expressions in words, from the dictionary's descriptions, and fetch calls read that way
// inside explained cell formulas.

#include <gtest/gtest.h>

#include "define/formula_services.h"
#include "fetch/fetch_explainer.h"
#include "ledger_sources_fixture.h"
#include "qstring_printer.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

class FetchExplainTest : public test::LedgerSourcesTest {
 protected:
  // Unless the backend is skipped, the ledger sources are added before each test.
  void SetUp() override {
    LedgerSourcesTest::SetUp();
    if (IsSkipped()) return;
    AddLedgerSources();
  }
};

// The description joins the descriptions of the database and the source, then writes each argument
// as "name=value", reading tokens such as BN or SX in words. The kinds text gets one line per
// argument. ExplainFetch must return the same description as the explainer. Missing trailing
// arguments show up as empty values.
TEST_P(FetchExplainTest, DescribesDatabaseSourceAndEveryArgument) {
  const struct {
    const char* expression;
    const char* description;
    const char* kinds;
  } cases[] = {
      {"ZW.YE(1001,BN,1,BY)", "账务.余额(科目代码=1001,年参数=本年,起始月份=1,终止月份=本月)", "0\n2\n2\n2"},
      {"zw.ye(1001,qn,jsy,jey)", "账务.余额(科目代码=1001,年参数=去年,起始月份=季开始月,终止月份=季结束月)", "0\n2\n2\n2"},
      {"ZW.XJ(1,3)", "账务.旬发生(起始旬=上旬,终止旬=下旬)", "2\n2"},
      {"ZW.XJ(BX,SX)", "账务.旬发生(起始旬=本旬,终止旬=前旬)", "2\n2"},
      {"ZW.JD(1001,101;102,SJ)", "账务.季度摘要(科目代码=1001,部门代码=101;102,季度参数=上季)", "0\n1\n2"},
      {"ZW.RQ(TRUE,2001.1.1,2001.1.31)", "账务.日期发生(已记账=TRUE,起始日期=2001.1.1,终止日期=2001.1.31)", "0\n2\n2"},
      // Missing arguments read as empty.
      {"ZW.YE(1001)", "账务.余额(科目代码=1001,年参数=,起始月份=,终止月份=)", "0\n2\n2\n2"},
  };
  for (const auto& c : cases) {
    FetchExplainer explainer;
    QString kinds;
    ASSERT_TRUE(explainer.Explain(QString::fromUtf8(c.expression), kinds, false)) << c.expression;
    EXPECT_EQ(explainer.Description(), QString::fromUtf8(c.description)) << c.expression;
    EXPECT_EQ(kinds, QString::fromUtf8(c.kinds)) << c.expression;
    EXPECT_EQ(ExplainFetch(QString::fromUtf8(c.expression)), QString::fromUtf8(c.description));
  }
}

TEST_P(FetchExplainTest, ArgumentsOnlyLeavesOutDatabaseAndSource) {
  FetchExplainer explainer;
  QString kinds;
  // Passing true as the third argument leaves only the argument list in parentheses, without the
  // database and source names.
  ASSERT_TRUE(explainer.Explain(QStringLiteral("ZW.XJ(2,3)"), kinds, true));
  EXPECT_EQ(explainer.Description(), "(起始旬=中旬,终止旬=下旬)");
}

TEST_P(FetchExplainTest, ExpressionsThatCannotBeExplained) {
  // A malformed expression, an empty one, or one naming an unknown database or source all give the
  // same single error text.
  for (const char* expression : {"ZW.YE", "ZWYE(1)", "", "NONE.YE(1)", "ZW.NONE(1)", "ZW.BAD(1)"}) {
    EXPECT_EQ(ExplainFetch(QString::fromUtf8(expression)), "业务数据错误") << expression;
  }
}

TEST_P(FetchExplainTest, ExternalSourceWithoutItsLibrary) {
  EXPECT_EQ(ExplainFetch(QStringLiteral("EX01.JE(1001,BN)")), "业务数据错误");
}

// ExplainFormula replaces each N(...) or T(...) fetch call with its description and keeps the rest
// of the formula. A call that cannot be explained becomes the error text in place, so the "+1"
// after it survives.
TEST_P(FetchExplainTest, FetchCallsOfAFormulaReadAsTheirDescriptions) {
  Workbook book;
  const ExplainContext context{book, QStringLiteral("0101"), QStringLiteral("Y"), QStringLiteral("0001")};
  EXPECT_EQ(ExplainFormula(context, QStringLiteral("=N(\"ZW.YE(1001,BN,1,BY)\")*2")),
            "账务.余额(科目代码=1001,年参数=本年,起始月份=1,终止月份=本月)*2");
  EXPECT_EQ(ExplainFormula(context, QStringLiteral("T(\"ZW.JD(1,2,BJ)\")")),
            "账务.季度摘要(科目代码=1,部门代码=2,季度参数=本季)");
  EXPECT_EQ(ExplainFormula(context, QStringLiteral("N(\"ZW.NONE(1)\")+1")), "业务数据错误+1");
}

KQ_INSTANTIATE_REPORT_DB_TEST(FetchExplainTest);

}  // namespace
}  // namespace kq
