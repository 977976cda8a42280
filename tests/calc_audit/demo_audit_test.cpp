// The demo group's check formulas hold: the consolidated balance sheet after "合并" and
// saving, and every member's own balance sheet and income statement.

#include <gtest/gtest.h>

#include "calc/audit/audit_run.h"
#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "operate/report_operation.h"
#include "report_db.h"
#include "scripted_messages.h"

namespace kq::demo {
namespace {

// Each test starts from a report database that SetUp fills with the demo group, and
// KQ_INSTANTIATE_REPORT_DB_TEST at the end runs every test once per database parameter.
class DemoAuditTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    // When the base fixture has skipped this database, there is nothing to fill and the test body
    // is skipped too.
    if (IsSkipped()) return;
    DemoSummary summary;
    // CreateDemoGroup reports failure only through its error text, so an empty string means the
    // group exists; the summary it fills is not checked here.
    const QString error = CreateDemoGroup(db(), summary).error();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  }

  ScriptedMessages messages_;
};

// A line counts when it ends with the verdict exactly as given, leading spaces included. For
// example, "      差额=0    审核通过" counts for "    审核通过", but "差额=-1.00    审核未通过" does not.
int Verdicts(const QStringList& report, const QString& verdict) {
  int count = 0;
  for (const QString& line : report) count += line.endsWith(verdict) ? 1 : 0;
  return count;
}

TEST_P(DemoAuditTest, ConsolidatedBalanceSheetPassesAfterConsolidation) {
  // Months 1 and 12 are each consolidated, saved and then audited, so both ends of the year are
  // covered.
  for (const int month : {1, 12}) {
    SCOPED_TRACE("month " + std::to_string(month));
    {
      // The operation lives only in this block; the audit below reads what SaveReportData stored,
      // not the operation's sheet.
      ReportOperation operation(db());
      ASSERT_TRUE(operation.Open(kDemoConsolidatedReport, kParentUnit, {.year = kDemoYear, .month = month}).isEmpty());
      ASSERT_TRUE(operation.RunConsolidation()) << operation.lastError().toStdString();
      ASSERT_TRUE(operation.SaveReportData().isEmpty());
    }
    AuditRun book(db());
    book.SetMode(AuditMode::Consolidated);
    book.SetPeriod({.year = kDemoYear, .month = month});
    // Run takes reports, an empty second list and units, and its result is dereferenced to the
    // overall verdict; on failure the whole report is printed.
    EXPECT_TRUE(*book.Run({kDemoConsolidatedReport}, {}, {kParentUnit})) << book.fullReport().join('\n').toStdString();
    // Exactly four formulas pass on the consolidated balance sheet, and an empty failures report
    // has not even a heading line.
    EXPECT_EQ(Verdicts(book.fullReport(), "    审核通过"), 4);
    EXPECT_TRUE(book.failuresReport().isEmpty());
  }
}

TEST_P(DemoAuditTest, StoredFiguresChangedAfterSavingFailTheTotals) {
  // A cent more on every stored figure: a total no longer equals the sum of its parts.
  ReportOperation operation(db());
  ASSERT_TRUE(operation.Open(kDemoConsolidatedReport, kParentUnit, {.year = kDemoYear, .month = 3}).isEmpty());
  ASSERT_TRUE(operation.RunConsolidation());
  ASSERT_TRUE(operation.SaveReportData().isEmpty());
  // One cent is added to every month-3 figure of the consolidated report whose cell belongs to
  // that report's own cell table; the same report number fills both placeholders.
  Exec("UPDATE TBB_HDATA SET FHDATA_VALUE = FHDATA_VALUE + 0.01 WHERE FHBB_NO = ? AND FHDATA_MON = 3 AND "
       "FHCELL_ID IN (SELECT FHCELL_ID FROM TBB_HCELL WHERE FHBB_NO = ?)",
       {kDemoConsolidatedReport, kDemoConsolidatedReport});
  AuditRun book(db());
  book.SetMode(AuditMode::Consolidated);
  book.SetPeriod({.year = kDemoYear, .month = 3});
  // After that change the overall verdict is false, and at least one failing line appears.
  EXPECT_FALSE(*book.Run({kDemoConsolidatedReport}, {}, {kParentUnit}));
  EXPECT_GT(Verdicts(book.failuresReport(), "    审核未通过"), 0);
}

TEST_P(DemoAuditTest, MembersOwnStatementsPass) {
  AuditRun book(db());
  // No SetMode call here, so the run uses AuditRun's default mode over the members' own reports.
  book.SetPeriod({.year = kDemoYear, .month = 6});
  EXPECT_TRUE(*book.Run({kDemoBalanceSheet, kDemoIncomeStatement}, {}, ReportingUnits()))
      << book.failuresReport().join('\n').toStdString();
  // Each reporting unit contributes five passing formulas across its balance sheet and income
  // statement, so three units would give 15.
  EXPECT_EQ(Verdicts(book.fullReport(), "    审核通过"), 5 * int(ReportingUnits().size()));
}

KQ_INSTANTIATE_REPORT_DB_TEST(DemoAuditTest);

}  // namespace
}  // namespace kq::demo
