// Investment-against-equity proposals from the holding ratios: amounts, rounding, balance,
// and that nothing is written until a proposal is saved.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <cmath>

#include "elimination_group.h"
#include "operate/consolidation_queries.h"
#include "operate/report_checks.h"
#include "qstring_printer.h"
#include "vouchers/equity_proposals.h"

namespace kq::test {
namespace {

// Converts cents to an Amount, which keeps four decimal places: Cents(12345) is 1234500, that is
// 123.45.
Amount Cents(qint64 cents) { return cents * 100; }

// Builds the elimination group and its roles, then enters the equity figures the tests check
// against; SetUp returns early on a skipped backend, so every test repeats the IsSkipped check.
class EquityProposalsTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    CreateEliminationGroup(db());
    SetGroupRoles(db());
    // 0101: equity 1000 + 200.33 + 50.01 − 123.45 = 1126.89; "01" invested 900.
    AddGroupFigure(db(), "0101", "21", "1000");
    AddGroupFigure(db(), "0101", "22", "200.33");
    AddGroupFigure(db(), "0101", "23", "50.01");
    AddGroupFigure(db(), "0101", "24", "-123.45");
    AddGroupFigure(db(), "01", "20", "900");
    // 0102: equity 333.33; its parent 0101 has no investment figure.
    AddGroupFigure(db(), "0102", "21", "333.33");
    // Outside the group: never proposed.
    AddGroupFigure(db(), "02", "21", "5000");
  }

  // Proposes the equity eliminations of report H001 for parent unit 01; a failed read or proposal
  // is reported and yields no vouchers, so callers fail on the count instead of using a bad
  // result.
  std::vector<ProposedVoucher> Propose() {
    const Result<ReportDefinition> report = ReadWorkableReport(db(), "H001");
    EXPECT_TRUE(report.ok()) << report.error().toStdString();
    Result<std::vector<ProposedVoucher>> vouchers = ProposeEquityEliminations(db(), *report, "01", kGroupPeriod);
    EXPECT_TRUE(vouchers.ok()) << vouchers.error().toStdString();
    return vouchers.ok() ? *vouchers : std::vector<ProposedVoucher>{};
  }

  // Counts every stored voucher line, or gives -1 when the count query yields no row.
  int StoredLines() {
    QSqlQuery query(db());
    EXPECT_TRUE(query.exec("select count(*) from TBB_DXPZ"));
    return query.next() ? query.value(0).toInt() : -1;
  }
};

// Signed amount of an item's line: debit +, credit −; 0 when the voucher has none.
Amount Signed(const ProposedVoucher& voucher, const QString& item) {
  Amount total = 0;
  for (const ProposedLine& line : voucher.lines) {
    if (line.entry.item == item) total += line.entry.direction == "1" ? line.entry.amount : -line.entry.amount;
  }
  return total;
}

TEST_P(EquityProposalsTest, MinorityIsTheOutsideShareOfEquityAndEveryVoucherBalances) {
  if (IsSkipped()) return;
  const std::vector<ProposedVoucher> vouchers = Propose();
  // Only 0101 and 0102 get one; unit 02 has equity but lies outside the group.
  ASSERT_EQ(vouchers.size(), 2u) << "one per subsidiary inside the group";
  const struct {
    const char* child;
    const char* parent;
    qint64 equityCents;
    int minorityPercent;
    std::optional<qint64> investmentCents;  // the parent's own figure, when used
  } cases[] = {{"0101", "01", 100000 + 20033 + 5001 - 12345, 20, 90000}, {"0102", "0101", 33333, 40, std::nullopt}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.child);
    const ProposedVoucher& voucher = vouchers[i];
    for (const ProposedLine& line : voucher.lines) {
      EXPECT_GT(line.entry.amount, 0);
      EXPECT_EQ(line.entry.amount % 100, 0) << "to the cent";
      EXPECT_FALSE(line.explanation.isEmpty());
      // Items 20 and 26 are posted to the parent unit, every other item to the subsidiary.
      EXPECT_EQ(line.entry.unit, line.entry.item == "20" || line.entry.item == "26" ? c.parent : c.child);
    }
    EXPECT_EQ(TotalsOf(voucher).difference(), 0);
    // For 0101: 112689 × 20 / 100 = 22537.8, rounded to 22538 cents, so item 25 is credited
    // 225.38.
    const qint64 minorityCents = std::llround(c.equityCents * c.minorityPercent / 100.0);
    EXPECT_EQ(-Signed(voucher, "25"), Cents(minorityCents));
    EXPECT_EQ(Signed(voucher, "21") + Signed(voucher, "22") + Signed(voucher, "23") + Signed(voucher, "24"),
              Cents(c.equityCents));
    // 0102's parent has no investment figure, so its investment line takes equity less minority:
    // 33333 − 13333 = 20000 cents.
    const qint64 investmentCents = c.investmentCents.value_or(c.equityCents - minorityCents);
    EXPECT_EQ(-Signed(voucher, "20"), Cents(investmentCents));
    // For 0101, item 26 gets 112689 − 90000 − 22538 = 151 cents; for 0102 it is 0, and since every
    // line must be positive that voucher has no item 26 line at all.
    EXPECT_EQ(-Signed(voucher, "26"), Cents(c.equityCents - investmentCents - minorityCents));
  }
  // A negative retained-earnings figure is eliminated on the credit side.
  EXPECT_EQ(Signed(vouchers[0], "24"), -Cents(12345));
  // The description carries 0101's holding percentage, 100 less the 20 percent minority share.
  EXPECT_TRUE(vouchers[0].description.contains("80%")) << vouchers[0].description.toStdString();
  EXPECT_EQ(vouchers[0].date, QDate(2025, 12, 31));
}

TEST_P(EquityProposalsTest, ProposingWritesNothingAndASavedProposalIsWhatTheConsolidationReads) {
  if (IsSkipped()) return;
  const std::vector<ProposedVoucher> vouchers = Propose();
  ASSERT_FALSE(vouchers.empty());
  // Proposals are only returned, so the line table stays empty until one is saved.
  EXPECT_EQ(StoredLines(), 0) << "discarded proposals leave no line";

  const Result<QString> number = SaveProposedVoucher(db(), vouchers[0]);
  ASSERT_TRUE(number.ok()) << number.error().toStdString();
  // The first saved number: two-digit year and month followed by a three-digit sequence.
  EXPECT_EQ(*number, "2512001");
  EXPECT_EQ(StoredLines(), static_cast<int>(vouchers[0].lines.size()));
  // Reading the totals back for the same report, unit and month shows the saved lines: item 25 as
  // a credit, item 21 as a debit.
  const EliminationTotals totals = EliminationTotals::Read(db(), "H001", "01", ReportKind::Monthly, {2025, 12, 0});
  EXPECT_EQ(totals.EliminationTotal("25", "2"), -Signed(vouchers[0], "25"));
  EXPECT_EQ(totals.EliminationTotal("21", "1"), Signed(vouchers[0], "21"));
}

TEST_P(EquityProposalsTest, MissingRolesAndImpossibleRatiosAreRefused) {
  if (IsSkipped()) return;
  // An item code that is not in the report is refused; an empty code clears the minority role.
  EXPECT_FALSE(SetEquityRole(db(), "H001", EquityRole::Minority, "99").ok()) << "not an item of the report";
  ASSERT_TRUE(SetEquityRole(db(), "H001", EquityRole::Minority, "").ok());
  const Result<ReportDefinition> report = ReadWorkableReport(db(), "H001");
  ASSERT_TRUE(report.ok());
  // With the role cleared, proposing fails with a message naming the report.
  EXPECT_EQ(ProposeEquityEliminations(db(), *report, "01", kGroupPeriod).error(), "报表[H001]未设置权益抵销的“少数股东权益”项目");
  SetGroupRoles(db());
  // With the roles restored, a ratio above 100 for 0102 must still make the proposal fail.
  Exec("update TBB_ZCBL set FBL_ZCBL = 120 where FHDW_ZNO = '0102'");
  EXPECT_FALSE(ProposeEquityEliminations(db(), *report, "01", kGroupPeriod).ok());
}

// ScaledToCent multiplies by numerator/denominator and rounds to the cent, halves away from zero;
// 11268900 × 0.2 = 2253780 rounds to 2253800.
TEST(CentRounding, HalvesGoAwayFromZeroAndLargeAmountsDoNotOverflow) {
  const struct {
    Amount amount;
    qint64 numerator, denominator;
    Amount expected;
  } cases[] = {
      {12345, 1, 1, 12300},                  // 1.2345 -> 1.23
      {12350, 1, 1, 12400},                  // 1.235 -> 1.24
      {-12350, 1, 1, -12400},                // -1.235 -> -1.24
      {11268900, 200000, 1000000, 2253800},  // 20 % of 1126.89 = 225.378 -> 225.38
      {Amount{4'000'000'000'000'000'000}, 200000, 1000000, Amount{800'000'000'000'000'000}},
  };
  // The last case multiplies 4×10^18 by 200000, far beyond the qint64 range, yet expects the exact
  // 8×10^17.
  for (const auto& c : cases) EXPECT_EQ(ScaledToCent(c.amount, c.numerator, c.denominator), c.expected) << c.amount;
}

KQ_INSTANTIATE_REPORT_DB_TEST(EquityProposalsTest);

}  // namespace
}  // namespace kq::test
