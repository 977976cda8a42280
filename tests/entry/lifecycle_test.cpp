// The module starts on its first export call, once per load, and closes the report
// database when it is unloaded.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

#include "entry/exports.h"
#include "module_harness.h"

namespace {

// The connection name the module registers for the report database; the tests check only whether
// it exists and is open.
const QString kConnection = QStringLiteral("KQTYBBDB");
const QString kOpenFailure = QStringLiteral("无法打开报表数据库！");

class ModuleLifecycle : public ::testing::Test {
 protected:
  // One QCoreApplication serves the whole suite; argc and argv are static because QCoreApplication
  // keeps references to them for its lifetime.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "lifecycle_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  static void TearDownTestSuite() {
    // Clearing KQTYBB_INI keeps the settings path set here from reaching later suites in the same
    // process.
    qunsetenv("KQTYBB_INI");
    app_.reset();
  }

  // Calls the voucher query export (which needs no data) and returns what it printed.
  static QString CallQuery(const kq::test::LoadedModule& module) {
    const auto query = module.function<kq::entry::TwoTextExport>("HBBB_CXPZ");
    kq::test::StderrCapture capture;
    // A missing export has already been reported by function(), so the call is skipped rather than
    // made through a null pointer.
    if (query != nullptr) query(nullptr, nullptr);
    return capture.finish();
  }

  static bool ReportDatabaseOpen() {
    return QSqlDatabase::contains(kConnection) && QSqlDatabase::database(kConnection, false).isOpen();
  }

  static inline std::unique_ptr<QCoreApplication> app_;
  QTemporaryDir dir_;
};

TEST_F(ModuleLifecycle, DatabaseOpensOnFirstCallAndClosesOnUnload) {
  // A zero-length file makes the path exist, so the module has a file to open.
  ASSERT_TRUE(QFile(dir_.filePath("report.db")).open(QIODevice::WriteOnly));  // an empty SQLite database
  kq::test::UseSqliteSettings(dir_.filePath("KQTYBB.INI"), dir_.filePath("report.db"));
  // Two loads in a row check that unloading resets the start-once state, so the second load opens
  // the database afresh.
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    {
      const kq::test::LoadedModule module;
      EXPECT_FALSE(QSqlDatabase::contains(kConnection)) << "opened before any call";
      const QString output = CallQuery(module);
      EXPECT_FALSE(output.contains(kOpenFailure)) << output.toStdString();
      EXPECT_TRUE(ReportDatabaseOpen());
    }
    // The LoadedModule has left its scope, so dlclose has run and the connection must be gone.
    EXPECT_FALSE(QSqlDatabase::contains(kConnection)) << "still there after unload";
  }
}

TEST_F(ModuleLifecycle, UnopenableDatabaseIsReportedOncePerLoad) {
  kq::test::UseSqliteSettings(dir_.filePath("KQTYBB.INI"), dir_.filePath("missing/report.db"));
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    const kq::test::LoadedModule module;
    // The first call starts the module and reports the failure once; the second call in the same
    // load must neither retry nor repeat it, yet still runs the query and prints its heading.
    const QString first = CallQuery(module);
    const QString second = CallQuery(module);
    EXPECT_EQ(first.count(kOpenFailure), 1) << first.toStdString();
    EXPECT_EQ(second.count(kOpenFailure), 0) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("抵消凭证分录查询"))) << "the call must go on";
  }
}

}  // namespace
