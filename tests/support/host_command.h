#pragma once
// The host program run as a child process, as a user runs it, against a SQLite report
// database in a scratch directory named by its own settings file. The test target defines
// KQ_KQTYBB_PATH, the built kqtybb.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "schema/schema.h"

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
    app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app_.reset(); }

  // Creates the report tables, lets `fill` write the test's rows and writes KQTYBB.INI.
  void CreateReportDatabase(const std::function<void(QSqlDatabase)>& fill) {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
      db.setDatabaseName(databasePath());
      ASSERT_TRUE(db.open());
      ASSERT_EQ(CreateReportSchema(db), QString());
      fill(db);
      db.close();
    }
    QSqlDatabase::removeDatabase("setup");
    QFile ini(iniPath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringEncoder("GB18030")("[Data]\nTYPE=sqlite\nDATABASE NAME=" + databasePath() + "\n"));
  }

  HostOutcome Kq(const QStringList& args) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KQ_KQTYBB_PATH), QStringList{"--ini", iniPath()} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
  }

  QString filePath(const QString& name) const { return dir_.filePath(name); }
  QString databasePath() const { return filePath("report.db"); }
  QString iniPath() const { return filePath("KQTYBB.INI"); }

 private:
  static inline std::unique_ptr<QCoreApplication> app_;
  QTemporaryDir dir_;
};

}  // namespace kq::test
