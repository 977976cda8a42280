// "audit" runs as a child process of the built host program against a SQLite report
// database named in a settings file: the report on stdout, the exit status by the verdicts.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <memory>

#include "audit_fixture.h"
#include "schema/schema.h"

namespace kq {
namespace {

struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

class AuditCommandLine : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "calc_audit_command_line_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app_.reset(); }

  void SetUp() override {
    const QString path = dir_.filePath("report.db");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
      db.setDatabaseName(path);
      ASSERT_TRUE(db.open());
      ASSERT_EQ(CreateReportSchema(db), QString());
      test::AddAuditReport(db, {{"合计", "JH(H100,B4)", "=", "JH(H100,B2+B3)"}});
      db.close();
    }
    QSqlDatabase::removeDatabase("setup");
    ini_ = dir_.filePath("KQTYBB.INI");
    QFile ini(ini_);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringEncoder("GB18030")("[Data]\nTYPE=sqlite\nDATABASE NAME=" + path + "\n"));
  }

  Outcome Kq(QStringList args) {
    args = QStringList{"--ini", ini_, "audit"} + args;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KQ_KQTYBB_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
  }

  static inline std::unique_ptr<QCoreApplication> app_;
  QTemporaryDir dir_;
  QString ini_;
};

TEST_F(AuditCommandLine, PassingAuditPrintsTheReportAndExitsZero) {
  const Outcome run = Kq({"--report", "H100", "--unit", "01", "--period", "2004-03"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, "\n[01]集团公司,报表H100的审核公式的审核情况\n"
                     "    合计: JH(H100,B4) = JH(H100,B2+B3)\n"
                     "      左表达式解释：JH(合并测试表,[合计][期末数])\n"
                     "      右表达式解释：JH(合并测试表,[货币资金][期末数]+[应收账款][期末数])\n"
                     "      左表达式=300.75    右表达式=300.75\n"
                     "      差额=0    审核通过\n");
}

TEST_F(AuditCommandLine, AFailureInAnyPeriodOfARangeExitsOne) {
  const Outcome run = Kq({"--report", "H100", "--unit", "01", "--period", "2004-02..2004-03"});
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
    const Outcome run = Kq(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(run.err.isEmpty());
  }
}

}  // namespace
}  // namespace kq
