// The demo group on SQLite and PostgreSQL: members' statements are consistent every month,
// the vouchers balance and post only to elimination items, and a second run replaces the
// demo rows while leaving other rows alone.

#include <gtest/gtest.h>

#include "demo/demo_group.h"
#include "demo_test_support.h"
#include "report_db.h"

namespace kq::demo {
namespace {

using test::Count;
using test::Line;
using test::Select;

// Every test starts from one run of CreateDemoGroup; summary_ keeps that run's voucher counts for
// the voucher test.
class DemoGroupTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    Create();
  }

  void Create() {
    const QString error = CreateDemoGroup(db(), summary_).error();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  }

  DemoSummary summary_;
};

// One figure set per reporting unit and month, twelve months each.
TEST_P(DemoGroupTest, EveryMemberBalanceSheetBalancesEveryMonth) {
  const ReportFace face = BalanceSheetFace(QStringLiteral("资产负债表"));
  const test::ReportFigures figures = test::ReadBaseFigures(db(), kDemoBalanceSheet);
  ASSERT_EQ(figures.size(), static_cast<size_t>(ReportingUnits().size() * 12));
  for (const auto& [unitMonth, cells] : figures) {
    SCOPED_TRACE(unitMonth.first.toStdString() + " month " + std::to_string(unitMonth.second));
    Cents assets = 0;
    // The six asset lines must be non-negative and sum to total assets; the eight claim lines sum
    // to total liabilities and equity, and the two totals match.
    for (const QString& label : {bs::kCash, bs::kReceivables, bs::kOtherReceivables, bs::kInventory,
                                 bs::kInvestments, bs::kFixedAssets}) {
      EXPECT_GE(Line(cells, face, label), 0) << label.toStdString();
      assets += Line(cells, face, label);
    }
    Cents claims = 0;
    for (const QString& label : {bs::kShortLoans, bs::kPayables, bs::kOtherPayables, bs::kCapital,
                                 bs::kCapitalReserve, bs::kSurplusReserve, bs::kRetainedEarnings,
                                 bs::kMinorityInterest}) {
      claims += Line(cells, face, label);
    }
    EXPECT_GT(Line(cells, face, bs::kCash), 0);
    EXPECT_EQ(Line(cells, face, bs::kTotalAssets), assets);
    EXPECT_EQ(Line(cells, face, bs::kTotalLiabilitiesAndEquity), claims);
    EXPECT_EQ(assets, claims);
  }
}

// Column 1 of a line holds the year-to-date figure, checked against the running sum of monthly net
// profit; from month 2 on, retained earnings must grow by exactly that month's net profit.
TEST_P(DemoGroupTest, RetainedEarningsGrowByTheMonthsNetProfit) {
  const ReportFace balanceFace = BalanceSheetFace(QStringLiteral("资产负债表"));
  const ReportFace incomeFace = IncomeStatementFace(QStringLiteral("利润表"));
  const test::ReportFigures balances = test::ReadBaseFigures(db(), kDemoBalanceSheet);
  const test::ReportFigures incomes = test::ReadBaseFigures(db(), kDemoIncomeStatement);
  for (const QString& unit : ReportingUnits()) {
    Cents yearToDate = 0;
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE(unit.toStdString() + " month " + std::to_string(month));
      const test::CellFigures& income = incomes.at({unit, month});
      const Cents netProfit = Line(income, incomeFace, is::kNetProfit);
      yearToDate += netProfit;
      EXPECT_EQ(Line(income, incomeFace, is::kNetProfit, 1), yearToDate);
      EXPECT_EQ(netProfit, Line(income, incomeFace, is::kProfitBeforeTax) - Line(income, incomeFace, is::kIncomeTax));
      // Month 1 has no earlier month in the data to compare with.
      if (month == 1) continue;
      const Cents retained = Line(balances.at({unit, month}), balanceFace, bs::kRetainedEarnings);
      const Cents before = Line(balances.at({unit, month - 1}), balanceFace, bs::kRetainedEarnings);
      EXPECT_EQ(retained - before, netProfit);
    }
  }
}

TEST_P(DemoGroupTest, VouchersBalanceAndPostToEliminationItemsOfMemberUnits) {
  // LEFT JOINs keep a line whose item or unit is missing, so it fails the checks below instead of
  // dropping out of the count.
  QSqlQuery lines = Select(db(),
                           "SELECT P.FPZ_NO, P.FPZ_FX, P.FPZ_AMT, P.FPZ_YEAR, P.FPZ_MON, I.FITEM_DXFS, W.FDW_NO "
                           "FROM TBB_DXPZ P LEFT JOIN TBB_ITEM I ON I.FHBB_NO = P.FHBB_NO AND I.FITEM_SID = "
                           "P.FITEM_SID LEFT JOIN TBB_DW W ON W.FDW_NO = P.FDW_NO WHERE P.FHBB_NO = ?",
                           {kDemoConsolidatedReport});
  QHash<QString, Cents> balance;  // debits minus credits
  QSet<int> months;
  int count = 0;
  while (lines.next()) {
    ++count;
    const QString number = lines.value(0).toString();
    const Cents amount = test::CentsOf(lines.value(2));
    EXPECT_GT(amount, 0) << number.toStdString();
    // Direction "1" is a debit; each voucher's lines must sum to zero.
    balance[number] += lines.value(1).toString() == "1" ? amount : -amount;
    EXPECT_TRUE(lines.value(5).toString() == "1" || lines.value(5).toString() == "2") << number.toStdString();
    EXPECT_TRUE(lines.value(6).toString().startsWith(kParentUnit)) << number.toStdString();
    const int month = lines.value(4).toInt();
    EXPECT_EQ(lines.value(3).toInt(), kDemoYear);
    // A voucher number starts with the two-digit year and the zero-padded month: for a year ending
    // in 24, March vouchers begin "2403".
    EXPECT_EQ(number.left(4), QStringLiteral("%1%2").arg(kDemoYear % 100).arg(month, 2, 10, QChar(u'0')));
    months.insert(month);
  }
  EXPECT_EQ(count, summary_.voucherLines);
  // Distinct voucher numbers must equal the vouchers the run reported, and every month must have
  // at least one.
  EXPECT_EQ(balance.size(), summary_.vouchers);
  EXPECT_EQ(months.size(), 12);
  for (auto voucher = balance.cbegin(); voucher != balance.cend(); ++voucher) {
    EXPECT_EQ(voucher.value(), 0) << voucher.key().toStdString();
  }
}

// A unit of another group and a voucher for report H009 are added first; after the second run
// every table's count is unchanged, so the demo rows are replaced one for one and the foreign rows
// kept.
TEST_P(DemoGroupTest, SecondRunReplacesDemoRowsAndKeepsOthers) {
  Exec("INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES ('02', '其他集团', 'D')");
  Exec("INSERT INTO TBB_DXPZ (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_DESC, FPZ_FX, FPZ_YEAR, "
       "FPZ_MON, FPZ_DAY, FPZ_USED) VALUES ('2503001', '99', 'H009', '1', '02', 5, '其他', '1', 2025, 3, 31, 0)");
  const QStringList tables = {"TBB_SYS", "TBB_DW", "TBB_DWFZ", "TBB_DBF", "TBB_CELL", "TBB_DATA", "TBB_HDBF",
                              "TBB_HCELL", "TBB_ITEM", "TBB_DXPZ", "TBB_PZMB", "TBB_ZCBL", "TBB_KIND"};
  QHash<QString, int> before;
  for (const QString& table : tables) before[table] = Count(db(), "SELECT COUNT(*) FROM " + table);

  Create();

  for (const QString& table : tables) {
    EXPECT_EQ(Count(db(), "SELECT COUNT(*) FROM " + table), before[table]) << table.toStdString();
  }
  // The other report's voucher keeps its number; the demo's March vouchers come after it.
  EXPECT_EQ(Count(db(), "SELECT COUNT(*) FROM TBB_DXPZ WHERE FPZ_NO = '2503001'"), 1);
  EXPECT_EQ(Count(db(), "SELECT COUNT(*) FROM TBB_DW WHERE FDW_NO = '02'"), 1);
  // The demo year must have a single TBB_SYS row after two runs.
  EXPECT_EQ(Count(db(), "SELECT COUNT(*) FROM TBB_SYS WHERE FSYS_YEAR = ?", {kDemoYear}), 1);
}

KQ_INSTANTIATE_REPORT_DB_TEST(DemoGroupTest);

}  // namespace
}  // namespace kq::demo
