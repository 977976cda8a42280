/*
 * Checks how voucher query conditions become a bound SQL statement, and which stored lines that
 * statement returns, against the demo database of VoucherDbTest. Each database test first reads
 * every line through AllVoucherLinesStatement. It then filters that list in C++ by what a
 * condition should select and compares the keys of both results in order. The nine condition texts
 * go through VoucherQueryConditions::fromTexts. A VoucherQueryScope decides whether the detailed
 * fields and a chosen report or cell take part. The pure helpers for date bounds and period
 * wording are checked without a database.
 */
#include <QSqlQuery>
#include <functional>

#include "voucher_fixture.h"
#include "vouchers/amount_text.h"
#include "vouchers/voucher_query.h"

namespace kq::test {
namespace {

// Each case gives the report kind letter, two dates, and the expected "from" and "to" date keys of
// the query.
struct BoundsCase {
  const char* letter;
  QDate start, end;
  const char* from;
  const char* to;
};

// The keys hold period parts, not calendar days. For "J" the month part is the quarter, so
// 2005-05-20 (quarter 2) and 2005-08-03 (quarter 3) give "2005-02-01" to "2005-03-31". For "X" the
// day part is the ten-day period, so the 21st gives 03 and the 5th gives 01.
TEST(VoucherQueryBounds, SpanThePeriodsOfBothDatesByKind) {
  const BoundsCase cases[] = {
      {"N", {2005, 3, 15}, {2006, 2, 10}, "2005-01-00", "2006-12-31"},
      {"J", {2005, 5, 20}, {2005, 8, 3}, "2005-02-01", "2005-03-31"},
      {"Y", {2005, 5, 20}, {2005, 8, 3}, "2005-05-01", "2005-08-31"},
      {"X", {2005, 8, 21}, {2005, 9, 5}, "2005-08-03", "2005-09-01"},
      {"R", {2005, 8, 21}, {2005, 9, 5}, "2005-08-21", "2005-09-05"},
  };
  for (const BoundsCase& c : cases) {
    const DateKeyBounds bounds = QueryBounds(c.letter, c.start, c.end);
    EXPECT_EQ(bounds.from, c.from) << c.letter;
    EXPECT_EQ(bounds.to, c.to) << c.letter;
  }
}

TEST(VoucherQueryTexts, PeriodWordsAndDateTextFollowTheReportKind) {
  VoucherLine line;
  // Day 2 of a ten-day report falls in the second ten-day period. For "J" the month part is
  // printed as the quarter number without a range check, so 8 gives "8季".
  line.year = 2005, line.month = 8, line.day = 2;
  EXPECT_EQ(QueryPeriodWords("X", line), "2005年8月中旬");
  EXPECT_EQ(QueryDateText("X", line), "2005-8-2");
  EXPECT_EQ(QueryPeriodWords("J", line), "2005年8季");
  EXPECT_EQ(QueryDateText("N", line), "2005");
  // BreakOnce inserts a single newline after the given count, so 30 characters broken at 26 become
  // 26 characters, a newline and the remaining 4.
  EXPECT_EQ(BreakOnce(QString(30, u'a'), 26), QString(26, u'a') + "\naaaa");
}

// The first field of this scope turns on the detailed conditions, and no report or cell is chosen.
const VoucherQueryScope kDetailed{true, {}};

class VoucherQueryTest : public VoucherDbTest {
 protected:
  // A failed read is reported as a test failure and yields an empty vector, so the comparisons
  // after it still run.
  std::vector<VoucherQueryRow> Run(const BoundStatement& statement) {
    QString error;
    const auto rows = ReadVoucherQueryLines(db(), statement, &error);
    EXPECT_TRUE(rows.has_value()) << error.toStdString();
    return rows.value_or(std::vector<VoucherQueryRow>{});
  }

  // Keys are "number/lineNo" joined in result order, so comparing them also checks that a
  // statement returns lines in the same order as AllVoucherLinesStatement.
  static std::string Keys(const std::vector<VoucherQueryRow>& rows) {
    QStringList keys;
    for (const VoucherQueryRow& row : rows) keys << row.line.number + "/" + row.line.lineNo;
    return keys.join(' ').toStdString();
  }
};

// The conditions are positional: kind, from date, to date, description, "[code]name" unit,
// direction, amount from, amount to and voucher number.
struct ConditionCase {
  const char* name;
  QStringList conditions;  // the nine texts
  VoucherQueryScope scope;
  std::function<bool(const VoucherQueryRow&)> selects;
  bool narrows = true;  // selects fewer lines than all
};

TEST_P(VoucherQueryTest, ConditionsSelectExactlyTheMatchingLines) {
  if (IsSkipped()) return;
  const std::vector<VoucherQueryRow> all = Run(AllVoucherLinesStatement());
  ASSERT_FALSE(all.empty());
  // The middle line serves as the sample, so that the unit, description, amount and cell
  // conditions select a real subset.
  const VoucherQueryRow& sample = all[all.size() / 2];
  ASSERT_EQ(sample.kind, "Y");  // the demo report is monthly
  const QString unit = "[" + sample.line.unit + "]" + sample.unitName;
  const QString report = "[" + sample.line.report + "]" + sample.reportName;
  const auto in = [](int year, int fromMonth, int toMonth) {
    return [=](const VoucherQueryRow& row) {
      return row.line.year == year && row.line.month >= fromMonth && row.line.month <= toMonth;
    };
  };
  // Each case's expected set is filtered from all lines by selects. A case with narrows set to
  // false selects either every line of the year or none, so it skips the strictness check. "1,000"
  // is expected to match from 10000000 upward because amounts are held in ten-thousandths.
  const ConditionCase cases[] = {
      {"one month", {"月报", "2025-03-01", "2025-03-31"}, {}, in(2025, 3, 3)},
      {"months spanned by the dates", {"月报", "2025-03-15", "2025-05-10"}, {}, in(2025, 3, 5)},
      {"another period kind", {"季报", "2025-01-01", "2025-12-31"}, {}, [](auto&) { return false; }, false},
      {"unit", {"月报", "2025-01-01", "2025-12-31", "", unit}, {},
       [&](const VoucherQueryRow& row) { return row.line.unit == sample.line.unit; }},
      {"description", {"月报", "2025-01-01", "2025-12-31", sample.line.description}, {},
       [&](const VoucherQueryRow& row) { return row.line.description == sample.line.description; }},
      {"simple part ignores the detailed fields", {"月报", "2025-01-01", "2025-12-31", "", "", "借", "1", "1", "x"},
       {}, in(2025, 1, 12), false},
      {"direction", {"月报", "2025-01-01", "2025-12-31", "", "", "贷"}, kDetailed,
       [](const VoucherQueryRow& row) { return row.line.direction == "2"; }},
      {"amount range", {"月报", "2025-01-01", "2025-12-31", "", "", "", "1,000", FormatAmount(sample.line.amount)},
       kDetailed, [&](const VoucherQueryRow& row) { return row.line.amount >= 10000000 && row.line.amount <= sample.line.amount; }},
      {"voucher number and unit", {"月报", "2025-01-01", "2025-12-31", "", unit, "", "", "", sample.line.number},
       kDetailed, [&](const VoucherQueryRow& row) {
         return row.line.number == sample.line.number && row.line.unit == sample.line.unit;
       }},
      {"report name", {"月报", "2025-01-01", "2025-12-31"}, {true, report}, in(2025, 1, 12), false},
      {"unknown report name", {"月报", "2025-01-01", "2025-12-31"}, {true, "[X]无此报表"},
       [](auto&) { return false; }, false},
      {"the cell chosen with 汉字项目", {"月报", "2025-01-01", "2025-12-31"},
       {true, {}, sample.line.report, sample.line.item},
       [&](const VoucherQueryRow& row) { return row.line.report == sample.line.report && row.line.item == sample.line.item; }},
      {"the same cell id in another report", {"月报", "2025-01-01", "2025-12-31"}, {true, {}, "X", sample.line.item},
       [](auto&) { return false; }, false},
      {"the simple part ignores the chosen cell", {"月报", "2025-01-01", "2025-12-31"},
       {false, {}, sample.line.report, sample.line.item}, in(2025, 1, 12), false},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<BoundStatement> statement = BuildVoucherQuery(VoucherQueryConditions::fromTexts(c.conditions), c.scope);
    ASSERT_TRUE(statement.has_value());
    std::vector<VoucherQueryRow> expected;
    std::copy_if(all.begin(), all.end(), std::back_inserter(expected), c.selects);
    // This catches a condition that is silently ignored: a filter that keeps every line would let
    // the comparison pass while checking nothing.
    if (c.narrows) {
      EXPECT_LT(expected.size(), all.size());
    }
    // If the sample itself should match, the expected set cannot be empty; this catches a selects
    // predicate that never matches.
    if (c.selects(sample)) {
      EXPECT_FALSE(expected.empty());
    }
    EXPECT_EQ(Keys(Run(*statement)), Keys(expected));
  }
}

TEST_P(VoucherQueryTest, AnnualDatesSpanTheirWholeYears) {
  if (IsSkipped()) return;
  const std::vector<VoucherQueryRow> all = Run(AllVoucherLinesStatement());
  // After this 2026 post, the demo report is made annual. The dates 2025-06-01 to 2025-06-02 then
  // widen to the whole of 2025, so the query returns exactly the lines read before the post.
  PostVoucher({Entry("1", "5"), Entry("2", "5", 1)});  // 2026
  Exec("UPDATE TBB_HDBF SET FHBB_DKIND = 'N' WHERE FHBB_NO = ?", {demo::kDemoConsolidatedReport});
  const auto statement =
      BuildVoucherQuery(VoucherQueryConditions::fromTexts({"年报", "2025-06-01", "2025-06-02"}), {});
  ASSERT_TRUE(statement.has_value());
  EXPECT_EQ(Keys(Run(*statement)), Keys(all));
}

TEST_P(VoucherQueryTest, AnExactAmountFindsTheLineWithItsLookups) {
  if (IsSkipped()) return;
  // 123.45 is stored as 1234500. Equal lower and upper bounds in the detailed part select only
  // this voucher's debit line, and that row also carries the unit and report names and a positive
  // row and column.
  const QString number = PostVoucher({Entry("1", "123.45"), Entry("2", "123.45", 1)});
  const auto statement = BuildVoucherQuery(VoucherQueryConditions::fromTexts({"月报", "2026-03-01", "2026-03-31", "", "", "借", "123.45", "123.45"}),
                                           kDetailed);
  ASSERT_TRUE(statement.has_value());
  const std::vector<VoucherQueryRow> rows = Run(*statement);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].line.number, number);
  EXPECT_EQ(rows[0].line.amount, 1234500);
  EXPECT_EQ(rows[0].unitName, store_->unitName("0101"));
  EXPECT_EQ(rows[0].reportName, store_->reportName(demo::kDemoConsolidatedReport));
  EXPECT_GT(rows[0].row, 0);
  EXPECT_GT(rows[0].column, 0);
}

// A missing kind, a missing end date, or a non-numeric amount in the detailed part each makes
// BuildVoucherQuery return nothing.
TEST_P(VoucherQueryTest, UnusableConditionsBuildNoStatement) {
  if (IsSkipped()) return;
  EXPECT_FALSE(BuildVoucherQuery(VoucherQueryConditions::fromTexts({"", "2026-03-01", "2026-03-31"}), {}));
  EXPECT_FALSE(BuildVoucherQuery(VoucherQueryConditions::fromTexts({"月报", "2026-03-01", ""}), {}));
  EXPECT_FALSE(BuildVoucherQuery(VoucherQueryConditions::fromTexts({"月报", "2026-03-01", "2026-03-31", "", "", "", "abc"}), kDetailed));
}

TEST_P(VoucherQueryTest, PeriodLinesAreThoseOfTheReportUnitAndPeriod) {
  if (IsSkipped()) return;
  const std::vector<VoucherQueryRow> all = Run(AllVoucherLinesStatement());
  ASSERT_FALSE(all.empty());
  const VoucherLine& sample = all.front().line;
  std::vector<VoucherQueryRow> expected;
  std::copy_if(all.begin(), all.end(), std::back_inserter(expected), [&](const VoucherQueryRow& row) {
    return row.line.unit == sample.unit && row.line.year == sample.year && row.line.month == sample.month;
  });
  // The third date part is 0 for a monthly period. The expected lines are matched on unit, year
  // and month only.
  const auto rows = Run(PeriodLinesStatement(sample.report, sample.unit, "Y", {sample.year, sample.month, 0}));
  EXPECT_EQ(Keys(rows), Keys(expected));
  // The same month one year later has no lines.
  EXPECT_TRUE(Run(PeriodLinesStatement(sample.report, sample.unit, "Y", {sample.year + 1, sample.month, 0})).empty());
}

KQ_INSTANTIATE_REPORT_DB_TEST(VoucherQueryTest);

}  // namespace
}  // namespace kq::test
