/*
 * Tests resolving a period token of a referenced report against the operated or audited period,
 * where the kind of the referenced report comes from a lookup function. A fake lookup answers from
 * a map and records each report asked for. The database cases read kinds from the consolidated and
 * base report tables on each backend.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "calc/period.h"
#include "period_cases.h"
#include "qstring_printer.h"
#include "report_db.h"

namespace kq {
namespace {

using test::Describe;
using test::Kind;

// Kinds by report number, recording what was asked.
struct FakeKinds {
  std::map<QString, QString> kinds;
  QStringList asked;

  // The returned function captures this, so the fake must outlive it; a report not in the map
  // answers an empty string.
  ReportKindLookup lookup() {
    return [this](const QString& report) {
      asked << report;
      const auto found = kinds.find(report);
      return found == kinds.end() ? QString() : found->second;
    };
  }
};

const OperatedPeriod kAugust2004{ReportKind::Monthly, {.year = 2004, .month = 8}};

// From August, a quarterly source gives quarter 3, and "Y " with a trailing blank still reads as
// monthly. An empty or unknown kind falls back to daily with days 1 to 31, while Q is no kind, so
// the run fails and names the report. Each resolution asks the lookup once, in call order.
TEST(ResolvePeriodKinds, SourceKindComesFromTheLookupAndDefaultsToDaily) {
  FakeKinds fake{{{"0001", "J"}, {"0002", "Y "}, {"0003", ""}, {"0004", "Q"}}, {}};
  EXPECT_EQ(Describe(ResolvePeriod("0001", "TQ", kAugust2004, fake.lookup())), "2004 3 0");
  EXPECT_EQ(Describe(ResolvePeriod("0002", "TQ", kAugust2004, fake.lookup())), "2004 8 0");
  EXPECT_EQ(Describe(ResolvePeriod("0003", "TQ", kAugust2004, fake.lookup())), "2004 8 1,31");
  EXPECT_EQ(Describe(ResolvePeriod("9999", "TQ", kAugust2004, fake.lookup())), "2004 8 1,31");
  const PeriodResolution unknownKind = ResolvePeriod("0004", "TQ", kAugust2004, fake.lookup());
  EXPECT_FALSE(unknownKind.ok());
  EXPECT_TRUE(unknownKind.error.contains("0004"));
  EXPECT_EQ(fake.asked, (QStringList{"0001", "0002", "0003", "9999", "0004"}));
}

TEST(ResolveAuditPeriod, PeriodTextsAndMonthlyDefault) {
  FakeKinds fake{{{"0001", "Y"}, {"0002", "J"}, {"0003", "R"}}, {}};
  const AuditPeriod march2004{ReportKind::Monthly, "2004", "3", "0"};
  struct Case {
    const char* report;
    const char* token;
    const char* expected;
  };
  // From March 2004, year-to-date tokens give months 1 to 3 and QNSQ gives month 2 of 2003. JLJ on
  // a quarterly source gives quarter 1, and on a daily one it adds days 1 to 31. An unknown report
  // here defaults to monthly rather than daily.
  const std::vector<Case> cases = {
      {"0001", "[20040300]", "2004 3 0"}, {"0001", "NLJ", "2004 1,3 0"},   {"0001", "NLJPJ", "2004 1,3 0"},
      {"0001", "QNSQ", "2003 2 0"},      {"0001", "JLJ", "2004 1,3 0"},   {"0002", "JLJ", "2004 1 0"},
      {"0003", "JLJ", "2004 1,3 1,31"},  {"9999", "TQ", "2004 3 0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(ResolveAuditPeriod(c.report, c.token, march2004, fake.lookup())), c.expected)
        << c.report << " " << c.token;
  }
  // In a quarterly audit the month text 2 is the quarter, and JLJ on a quarterly source stays at
  // quarter 2.
  const AuditPeriod quarter2{ReportKind::Quarterly, "2004", "2", "0"};
  EXPECT_EQ(Describe(ResolveAuditPeriod("0002", "[20040200]", quarter2, fake.lookup())), "2004 2 0");
  EXPECT_EQ(Describe(ResolveAuditPeriod("0002", "JLJ", quarter2, fake.lookup())), "2004 2 0");
}

// Empty or non-numeric period texts make the resolution fail.
TEST(ResolveAuditPeriod, MissingPeriodTextsFail) {
  FakeKinds fake;
  EXPECT_FALSE(ResolveAuditPeriod("0001", "TQ", {ReportKind::Monthly, "", "", ""}, fake.lookup()).ok());
  EXPECT_FALSE(ResolveAuditPeriod("0001", "TQ", {ReportKind::Monthly, "2004", "x", "0"}, fake.lookup()).ok());
}

class ReportKindsInDatabase : public ReportDbTest {};

TEST_P(ReportKindsInDatabase, ReadsConsolidatedAndBaseKinds) {
  Exec("insert into TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND) values (?, ?, ?, ?, ?)",
       {"H001", "0001", "合并季报", "01", "J"});
  Exec("insert into TBB_DBF (FBB_NO, FBB_NAME, FBB_TYPE, FBB_DKIND) values (?, ?, ?, ?)",
       {"0001", "季报", "Q", "J"});
  // Each lookup answers only from its own table and gives an empty kind for numbers found in the
  // other one.
  const ReportKindLookup consolidated = ReportKindsIn(ReportTable::Consolidated);
  const ReportKindLookup base = ReportKindsIn(ReportTable::Base);
  EXPECT_EQ(consolidated("H001"), "J");
  EXPECT_EQ(consolidated("0001"), "");
  EXPECT_EQ(base("0001"), "J");
  EXPECT_EQ(base("H001"), "");
  // With no lookup passed, H001 is still found as quarterly. From August, SQ lands in July for the
  // unknown H999, and the quarterly H001 reads July as quarter 3.
  EXPECT_EQ(Describe(ResolvePeriod("H001", "SQ", kAugust2004)), "2004 3 0");
  EXPECT_EQ(Describe(ResolvePeriod("H999", "SQ", kAugust2004)), "2004 7 1,31");
}

// Runs the database case once per backend.
KQ_INSTANTIATE_REPORT_DB_TEST(ReportKindsInDatabase);

}  // namespace
}  // namespace kq
