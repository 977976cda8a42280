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

TEST_F(AuditCommandLine, ErrorsExitTwo) {
  const std::vector<QStringList> cases = {
      {"--report", "H999", "--unit", "01", "--period", "2004-03"},
      {"--report", "H100", "--unit", "01", "--period", "2004-Q1"},
      {"--report", "H100", "--unit", "01"},
      {"--report", "H100", "--unit", " ", "--period", "2004-03"},
      {"--report", "H100", "--unit", "01", "--period", "2004-03", "--save"},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const test::HostOutcome run = Kq(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(run.err.isEmpty());
  }
}

}  // namespace
}  // namespace kq
