#pragma once
// The host program run as a child process, as a user runs it, against a report database
// (SQLite, or PostgreSQL for the parameterised fixture) named by its own settings file. The
// test target defines KQ_KQTYBB_PATH, the built kqtybb.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "env/settings.h"
#include "report_db.h"

namespace kq::test {

struct HostOutcome {
  int exitCode = -1;  // -1 when the program crashed
  QString out;
  QString err;
};

class HostCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "kq_host_command_test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app_.reset(); }

  // Creates the report tables, lets `fill` write the test's rows and writes KQTYBB.INI.
  void CreateReportDatabase(const std::function<void(QSqlDatabase)>& fill, Backend backend = Backend::Sqlite) {
    database_ = std::make_unique<ScratchReportDatabase>(backend);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    fill(database_->db());
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringEncoder("GB18030")(QStringLiteral("[Data]\n") + ConnectionLines(backend).join(u'\n') + u'\n'));
  }

  HostOutcome Kq(const QStringList& args) const { return KqWith(QStringList{"--ini", iniPath()} + args); }
  // Without the settings file in front: the arguments as given.
  static HostOutcome KqWith(const QStringList& args) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KQ_KQTYBB_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
  }

  QSqlDatabase db() const { return database_->db(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }
  QString iniPath() const { return filePath("KQTYBB.INI"); }

 private:
  QStringList ConnectionLines(Backend backend) const {
    if (backend == Backend::Sqlite) return {"TYPE=sqlite", "DATABASE NAME=" + database_->databaseName()};
    QString server = qEnvironmentVariable("PGHOST");
    if (!qEnvironmentVariableIsEmpty("PGPORT")) server += u':' + qEnvironmentVariable("PGPORT");
    return {"TYPE=pgsql", "SERVER NAME=" + server, "DATABASE NAME=" + database_->databaseName(),
            "USER NAME=" + qEnvironmentVariable("PGUSER"),
            "PASSWORD=" + ScramblePassword(qEnvironmentVariable("PGPASSWORD"))};
  }

  static inline std::unique_ptr<QCoreApplication> app_;
  QTemporaryDir dir_;
  std::unique_ptr<ScratchReportDatabase> database_;
};

// The same on SQLite and on PostgreSQL (skipped without PGHOST):
//   class Hostile : public test::HostCommandDbTest {};
//   TEST_P(Hostile, ...) { CreateReportDatabase(fill, GetParam()); ... }
//   KQ_INSTANTIATE_REPORT_DB_TEST(Hostile);
class HostCommandDbTest : public HostCommandTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Postgres && !PostgresAvailable())
      GTEST_SKIP() << "PostgreSQL backend: PGHOST is not set (run under pg_virtualenv)";
  }
};

}  // namespace kq::test
