// "consolidate" and "show" run the report's fetch calls as the window does: the ledger's
// figures are printed; calls that cannot run are named cell by cell and the command ends
// partly done; --no-fetch leaves the calls unrun.

#include <gtest/gtest.h>

#include "fetch_report_fixture.h"
#include "host_command.h"

namespace kq {
namespace {

class FetchCommandLine : public test::HostCommandTest {
 protected:
  void SetUp() override {
    // Builds a ledger file holding two accounts, a dictionary entry pointing at that file, and the
    // fetch report H002. Unit 0101 also gets a March base figure of 60, which fills the C cell.
    CreateReportDatabase([this](QSqlDatabase db) {
      test::MakeLedger(filePath("ledger.db"), {{"1001", "现金", 3, 10.5}, {"1002", "银行存款", 3, 0.125}});
      test::AddUnitsAndItems(db);
      test::AddLedgerDictionary(db, filePath("ledger.db"));
      test::AddFetchReport(db);
      test::AddBase(db, "0101", "B10", 2004, 3, 0, 60);
    });
  }

  // Extra arguments in `more` go after the fixed ones.
  test::HostOutcome Consolidate(const QStringList& more = {}) {
    return Kq(QStringList{"consolidate", "--report", "H002", "--unit", "01", "--period", "2004-03", "--format", "csv"} +
              more);
  }
};

TEST_F(FetchCommandLine, ConsolidatePrintsFetchedFiguresAndNamesTheCellsThatFailed) {
  const test::HostOutcome run = Consolidate();
  // Exit code 3 means the command finished but some fetch calls failed. The CSV is still printed
  // in full, and the failing cells B4 and B7 show 0.
  EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
  EXPECT_EQ(run.out, QStringLiteral("row,col,cell_id,kind,value\n"
                                    "1,2,21,F,10.5\n"
                                    "2,2,22,F,0.25\n"
                                    "3,2,23,B,10.75\n"
                                    "4,2,24,F,0\n"
                                    "5,2,25,F,10.625\n"
                                    "6,2,26,E,\"现金\"\n"
                                    "7,2,27,F,0\n"
                                    "8,2,28,C,60\n"))
      << run.out.toStdString();
  // Stderr has exactly one line for each failing cell, in cell order. The B7 line names the call
  // GONE.YE(1001) and the database it could not reach.
  const QStringList lines = run.err.trimmed().split(u'\n');
  ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("单元格 B4 取数失败"))) << run.err.toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("单元格 B7 取数失败（GONE.YE(1001)）：连接不上取数数据库“GONE”")))
      << run.err.toStdString();
}

TEST_F(FetchCommandLine, NoFetchLeavesTheCallsUnrun) {
  // With --no-fetch the command ends with 0. Fetch cells, including the E cell, are left empty,
  // while the stored C cell still shows 60.
  const test::HostOutcome run = Consolidate({"--no-fetch"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // As before fetch calls ran: the fetch cells are emptied.
  EXPECT_TRUE(run.out.contains(QStringLiteral("\n1,2,21,F,\n"))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("\n6,2,26,E,\n"))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("\n8,2,28,C,60\n"))) << run.out.toStdString();
}

TEST_F(FetchCommandLine, ShowFetchesTheCellsNothingWasStoredFor) {
  // Nothing is stored for H002, so "show" runs the fetch calls itself. It ends with 3 because the
  // same cells fail.
  const test::HostOutcome shown = Kq({"show", "--report", "H002", "--unit", "01", "--period", "2004-03", "--format", "csv"});
  EXPECT_EQ(shown.exitCode, 3) << shown.err.toStdString();
  EXPECT_TRUE(shown.out.contains(QStringLiteral("\n1,2,21,F,10.5\n"))) << shown.out.toStdString();
}

}  // namespace
}  // namespace kq
