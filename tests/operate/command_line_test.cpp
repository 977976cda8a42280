// "consolidate" and "show" run as child processes of the built host program against a
// SQLite report database named in a settings file.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "cli/text_table.h"
#include "host_command.h"
#include "operate_fixture.h"

namespace kq {
namespace {

// Each test starts from a report database that SetUp builds. Kq runs the host program with the
// given arguments and hands back its exit code, stdout (out) and stderr (err).
class CommandLine : public test::HostCommandTest {
 protected:
  void SetUp() override {
    // Report H001 of unit 01 gets March 2004 base figures for members 0101 and 0102, one April row
    // for 0101 and one voucher. The April row must never reach the March figures.
    CreateReportDatabase([](QSqlDatabase db) {
      test::AddUnitsAndItems(db);
      test::AddReport(db, "H001", "01", "Y");
      test::AddBase(db, "0101", "B10", 2004, 3, 0, 1234.5);
      test::AddBase(db, "0102", "B10", 2004, 3, 0, 1000);
      test::AddBase(db, "0102", "B11", 2004, 3, 0, 300);
      test::AddBase(db, "0101", "B10", 2004, 4, 0, 1);
      test::AddVoucher(db, "0403001", "10", "0101", "1", 100, 2004, 3, 5);
    });
  }

  // Counts rows for every report, unit and period, not just H001. A failed query gives -1, so it
  // can never be taken for an empty table.
  int StoredRows() {
    QSqlQuery query(db());
    return query.exec("SELECT COUNT(*) FROM TBB_HDATA") && query.next() ? query.value(0).toInt() : -1;
  }
};

// Cell 10 holds 2334.5, which is 1234.5 + 1000 from the two members' March B10 rows plus the
// voucher's 100; the sum-mode test below shows 2,234.50 without it. Row 4 holds 2334.5 + 300 =
// 2634.5. The D cell has no value.
const QString kConsolidatedCsv = QStringLiteral(
    "row,col,cell_id,kind,value\n"
    "2,2,10,C,2334.5\n"
    "3,2,11,C,300\n"
    "4,2,12,B,2634.5\n"
    "5,2,13,B,1\n"
    "6,2,14,D,\n"
    "7,2,15,B,0\n");

// The run has no --save, so it must print the CSV and leave TBB_HDATA with no rows at all.
TEST_F(CommandLine, ConsolidatePrintsCsvAndWritesNothingWithoutSave) {
  // The trailing "--format csv" makes the output comparable to kConsolidatedCsv line by line.
  const test::HostOutcome run = Kq({"consolidate", "--report", "H001", "--unit", "01", "--period", "2004-03", "--format", "csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, kConsolidatedCsv);
  EXPECT_EQ(StoredRows(), 0);
}

TEST_F(CommandLine, SavedFiguresAreShownAgain) {
  const test::HostOutcome run =
      Kq({"consolidate", "--report", "H001", "--unit", "01", "--period", "2004-03", "--save", "--format", "csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // Five rows are stored for the six cells: the D cell, which has an empty value, gets none.
  // Running "show" on the same key must print the same CSV back.
  EXPECT_EQ(StoredRows(), 5);
  const test::HostOutcome shown = Kq({"show", "--report", "H001", "--unit", "01", "--period", "2004-03", "--format", "csv"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
  EXPECT_EQ(shown.out, kConsolidatedCsv);
}

// A damaged definition (a negative column count) is refused before the save deletes anything.
TEST_F(CommandLine, ADamagedDefinitionIsRefusedAndTheStoredFiguresStay) {
  // The first save must succeed, so that there are stored rows for the damaged run to leave alone.
  const QStringList save = {"consolidate", "--report", "H001", "--unit", "01", "--period", "2004-03", "--save"};
  ASSERT_EQ(Kq(save).exitCode, 0);
  ASSERT_EQ(StoredRows(), 5);
  // The definition is damaged straight in the table, without going through the host program.
  ASSERT_TRUE(QSqlQuery(db()).exec("UPDATE TBB_HDBF SET FHBB_CCOU = -5"));
  const test::HostOutcome run = Kq(save);
  // A run that fails ends with exit code 1. Refused arguments give 2, as in the refusal test
  // below.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("报表[ H001 ]已损坏."))) << run.err.toStdString();
  EXPECT_EQ(StoredRows(), 5);
}

TEST_F(CommandLine, TableAlignsLabelsAndFigures) {
  const test::HostOutcome run = Kq({"consolidate", "--report", "H001", "--unit", "01", "--period", "2004-03", "--mode", "sum"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QStringList lines = run.out.split(u'\n');
  ASSERT_GE(lines.size(), 10);
  EXPECT_EQ(lines[0], QStringLiteral("操作合并报表 [H001 合并资产负债表]"));
  EXPECT_EQ(lines[1], QStringLiteral("当前单位: 集团公司  当前报表时间: 2004年3月"));
  EXPECT_EQ(lines[3], QStringLiteral("2004年03月 集团公司"));
  // "汇总" alone: no elimination, formulas not recalculated; figures right-aligned.
  EXPECT_EQ(lines[4], QStringLiteral("货币资金") + QString(13, u' ') + QStringLiteral("2,234.50"));
  // Both figures end at the same column. After the same four-character label, 13 spaces plus the 8
  // characters of "2,234.50" make 21, and 15 spaces plus the 6 characters of "300.00" also make
  // 21.
  EXPECT_EQ(lines[5], QStringLiteral("应收账款") + QString(15, u' ') + QStringLiteral("300.00"));
  EXPECT_EQ(cli::DisplayWidth(lines[4]), cli::DisplayWidth(lines[5]));
}

// The cases are an unknown report, a unit with no H001 definition, a malformed period, and "show"
// with a year only. Each must exit with 2, name the bad value on stderr and print nothing on
// stdout.
TEST_F(CommandLine, RefusalsPrintTheMessageAndWriteNothing) {
  const struct {
    QStringList args;
    QString message;
  } cases[] = {
      {{"consolidate", "--report", "H999", "--unit", "01", "--period", "2004-03", "--save"}, "报表[ H999 ]不存在."},
      {{"consolidate", "--report", "H001", "--unit", "02", "--period", "2004-03", "--save"}, "02"},
      {{"consolidate", "--report", "H001", "--unit", "01", "--period", "2004-Q1", "--save"}, "2004-Q1"},
      {{"show", "--report", "H001", "--unit", "01", "--period", "2004"}, "2004"},
  };
  for (const auto& c : cases) {
    const test::HostOutcome run = Kq(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
  }
  // Checked once after all cases: no refused case wrote any row.
  EXPECT_EQ(StoredRows(), 0);
}

TEST_F(CommandLine, NoItemsGivesTheSystemsWarning) {
  // With every item removed, the save must fail with exit code 1 before anything is stored.
  test::Sql(db(), "DELETE FROM TBB_ITEM");
  const test::HostOutcome run = Kq({"consolidate", "--report", "H001", "--unit", "01", "--period", "2004-03", "--save"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("该表未设置合并项目，无法进行合并操作，请在合并报表定义中设置合并项目")))
      << run.err.toStdString();
  EXPECT_EQ(StoredRows(), 0);
}

}  // namespace
}  // namespace kq
