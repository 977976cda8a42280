// "audit" runs as a child process of the built host program against a SQLite report
// database named in a settings file: the report on stdout, the exit status by the verdicts.

#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "audit_fixture.h"
#include "host_command.h"

namespace kq {
namespace {

class AuditCommandLine : public test::HostCommandTest {
 protected:
  void SetUp() override {
    CreateReportDatabase([](QSqlDatabase db) {
      test::AddAuditReport(db, {{"合计", "JH(H100,B4)", "=", "JH(H100,B2+B3)"}});
    });
  }

  test::HostOutcome Audit(const QStringList& args) const { return Kq(QStringList{"audit"} + args); }
};

TEST_F(AuditCommandLine, PassingAuditPrintsTheReportAndExitsZero) {
  const test::HostOutcome run = Audit({"--report", "H100", "--unit", "01", "--period", "2004-03"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "\n[01]集团公司,报表H100的审核公式的审核情况\n"
                     "    合计: JH(H100,B4) = JH(H100,B2+B3)\n"
                     "      左表达式解释：JH(合并测试表,[合计][期末数])\n"
                     "      右表达式解释：JH(合并测试表,[货币资金][期末数]+[应收账款][期末数])\n"
                     "      左表达式=300.75    右表达式=300.75\n"
                     "      差额=0    审核通过\n");
}

TEST_F(AuditCommandLine, AFailureInAnyPeriodOfARangeExitsOne) {
  const test::HostOutcome run = Audit({"--report", "H100", "--unit", "01", "--period", "2004-02..2004-03"});
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  EXPECT_EQ(run.out.count("审核情况"), 2);
  EXPECT_TRUE(run.out.contains("      差额=250.00    审核未通过")) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains("      差额=0    审核通过")) << run.out.toStdString();
}

// A report without a period kind is daily: its check formulas read the day's figures, not
// the month's (which would pass here and hide the failing day).
TEST_F(AuditCommandLine, AnEmptyPeriodKindAuditsTheDay) {
  test::RunSql(db(), "UPDATE TBB_HDBF SET FHBB_DKIND = '' WHERE FHBB_NO = 'H100'");
  for (const auto& [row, value] : std::vector<std::pair<int, QString>>{{2, "100"}, {3, "200"}, {4, "999"}}) {
    test::RunSql(db(),
                 "INSERT INTO TBB_HDATA (FHBB_NO, FHCELL_ID, FHDW_NO, FHDATA_YEAR, FHDATA_MON, FHDATA_DAY, FHDATA_VALUE) "
                 "VALUES ('H100', ?, '01', 2004, 3, 5, ?)",
                 {test::AuditCellId(row, 2), value});
  }
  const test::HostOutcome run = Audit({"--report", "H100", "--unit", "01", "--period", "2004-03-05"});
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("      差额=699.00    审核未通过\n")) << run.out.toStdString();
}

// Nothing refused may read as an audit: no verdict on stdout, the reason on stderr.
TEST_F(AuditCommandLine, RefusalsExitTwoWithoutAVerdict) {
  test::RunSql(db(),
               "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_FRAME) "
               "VALUES ('H101', 'B100', '损坏的表', '01', 'Y', 5, 3, ?)",
               {QByteArray("not a frame")});
  const struct {
    QStringList args;
    QString message;
  } cases[] = {
      {{"--report", "H999", "--unit", "01", "--period", "2004-03"}, "报表[ H999 ]不存在."},
      {{"--report", "H101", "--unit", "01", "--period", "2004-03"}, "报表[ H101 ]已损坏."},
      {{"--report", "H100", "--unit", "99", "--period", "2004-03"}, "单位[ 99 ]不存在."},
      {{"--report", "H100", "--unit", "02", "--period", "2004-03"}, "单位“02”没有定义合并报表“H100”"},
      {{"--report", "H100", "--unit", "01", "--period", "2004-Q1"}, "2004-Q1"},
      {{"--report", "H100", "--unit", "01"}, "missing option --period"},
      {{"--report", "H100", "--unit", " ", "--period", "2004-03"}, "missing value for --unit"},
      {{"--report", "H100", "--unit", "01", "--period", "2004-03", "--save"}, "unknown option --save"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const test::HostOutcome run = Audit(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
  }
}

}  // namespace
}  // namespace kq
