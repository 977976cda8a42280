// The host program's command line, run as a child process against SQLite report databases.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <memory>

#include "planted_links.h"

namespace {

struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

class Kqtybb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "kqtybb_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc, argv);
  }
  static void TearDownTestSuite() { app_.reset(); }

  static Outcome Kq(const QStringList& args, const QStringList& extraEnvironment = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KQTYBB_MESSAGES", "console");
    for (const QString& setting : extraEnvironment) env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KQ_KQTYBB_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  // Runs kqtybb until its stderr shows `marker` (or 60 s pass), then ends it; returns stderr.
  static QString KqUntil(const QStringList& args, const QString& marker) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KQTYBB_MESSAGES", "console");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KQ_KQTYBB_PATH), args);
    QByteArray err;
    QDeadlineTimer deadline(60000);
    while (!QString::fromUtf8(err).contains(marker) && !deadline.hasExpired() &&
           process.state() != QProcess::NotRunning) {
      process.waitForReadyRead(200);
      err += process.readAllStandardError();
    }
    process.kill();
    process.waitForFinished(10000);
    err += process.readAllStandardError();
    return QString::fromUtf8(err);
  }

  // A KQTYBB.INI (GBK) in the scratch directory naming a SQLite database.
  QString WriteIni(const QString& fileName, const QString& databaseName) {
    const QString path = dir_.filePath(fileName);
    QFile ini(path);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringEncoder("GB18030")("[Data]\nTYPE=sqlite\nDATABASE NAME=" + databaseName + "\n"));
    return path;
  }

  static inline std::unique_ptr<QCoreApplication> app_;
  QTemporaryDir dir_;
};

TEST_F(Kqtybb, InitDbTwiceCreatesTheTablesAndOnePeriodRow) {
  const QString dbPath = dir_.filePath("report.db");
  const QString ini = WriteIni("KQTYBB.INI", dbPath);
  for (int round = 1; round <= 2; ++round) {
    const Outcome run = Kq({"--ini", ini, "init-db"});
    ASSERT_EQ(run.exitCode, 0) << "round " << round << ": " << run.err.toStdString();
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(dbPath);
    ASSERT_TRUE(db.open());
    const QStringList tables = db.tables();
    for (const char* table : {"TBB_SYS", "TBB_DW", "TBB_HDBF", "TBB_DATA", "TBB_HDATA", "TBB_ITEM"}) {
      EXPECT_TRUE(tables.contains(QLatin1String(table), Qt::CaseInsensitive)) << table;
    }
    QSqlQuery period(db);
    ASSERT_TRUE(period.exec("SELECT FSYS_YEAR, FSYS_MON, FSYS_DAY FROM TBB_SYS"));
    ASSERT_TRUE(period.next());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(period.value(0).toInt(), today.year());
    EXPECT_EQ(period.value(1).toInt(), today.month());
    EXPECT_FALSE(period.next()) << "a second run must not add a period row";
  }
  QSqlDatabase::removeDatabase("check");
}

// "operate" ends in modal windows, so the child is watched until the report chooser has run
// its first query (it reports the missing report tables) and is then ended.
TEST_F(Kqtybb, OperateReportsAnUnopenableDatabaseOnceAndGoesOn) {
  struct Case {
    const char* label;
    QString databaseName;
    int failures;
  };
  const Case cases[] = {
      {"openable", dir_.filePath("report.db"), 0},
      {"missing directory", dir_.filePath("missing/dir/report.db"), 1},
      {"missing file", dir_.filePath("mistyped.db"), 1},
  };
  ASSERT_TRUE(QFile(dir_.filePath("report.db")).open(QIODevice::WriteOnly));  // an empty SQLite database
  const QString chooserQueryFailed = QStringLiteral("试图打开数据库失败");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const QString err = KqUntil({"--ini", WriteIni("missing-db.ini", c.databaseName), "operate"}, chooserQueryFailed);
    EXPECT_TRUE(err.contains(chooserQueryFailed)) << "the call must go on to the report chooser: " << err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("无法打开报表数据库！")), c.failures) << err.toStdString();
    EXPECT_EQ(err.contains(QStringLiteral("报表数据库文件不存在: ") + c.databaseName), c.failures > 0)
        << err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(dir_.filePath("mistyped.db"))) << "a mistyped path must not become an empty database";
}

// The windows closed by their own "退出", as a user closes them: the process ends normally,
// with exit status 0 (the report database once was closed after Qt's own state had gone).
// The operation window records its first undo state on opening: links planted at the old
// scratch names in the temporary directory stay untouched.
TEST_F(Kqtybb, WindowCommandsExitCleanlyAfterTheirOwnExitCommand) {
  const kq::test::PlantedLinks links(dir_.filePath("planted"));
  const QString ini = WriteIni("KQTYBB.INI", dir_.filePath("demo.db"));
  const Outcome demo = Kq({"--ini", ini, "init-db", "--demo"});
  ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
  struct Case {
    QStringList command;
    QString presses;
  };
  const Case cases[] = {
      {{"operate", "H001"}, QStringLiteral("确认(&Y)|退出")},
      {{"vouchers"}, QStringLiteral("退出(&E)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command.join(' ').toStdString());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KQTYBB_MESSAGES", "console");
    env.insert("LD_PRELOAD", KQ_WINDOW_DRIVER_PATH);
    env.insert("KQ_PRESS", c.presses);
    env.insert("TMPDIR", links.temp());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KQ_KQTYBB_PATH), QStringList{"--ini", ini} + c.command);
    const bool finished = process.waitForFinished(30000);
    if (!finished) process.kill();
    ASSERT_TRUE(finished) << "the window did not close: " << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.exitCode(), 0);
  }
  links.ExpectUntouched();
}

TEST_F(Kqtybb, MissingOrUnknownCommandPrintsUsage) {
  const QStringList cases[] = {{}, {"frobnicate"}, {"--ini"}, {"--ini", "x.ini"}};
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const Outcome run = Kq(args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("init-db")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("operate [REPORT]")) << run.err.toStdString();
  }
}

// The commands the program carries itself start without the GUI libraries; the others come
// from the commands' library beside it, which brings them. The dynamic loader names every
// library it loads.
TEST_F(Kqtybb, OnlyTheCommandsThatNeedThemLoadTheGuiLibraries) {
  const QString ini = WriteIni("KQTYBB.INI", dir_.filePath("report.db"));
  struct Case {
    QStringList args;
    int exitCode;
    bool loadsGui;
  };
  const Case cases[] = {
      {{"--ini", ini, "init-db"}, 0, true},
      {{"--ini", ini, "period", "--report", "H001", "--kind", "Y", "--at", "2025-12", "BN"}, 2, false},
      {{"--ini", ini, "sql", "select", "1"}, 0, false},
      {{"fetch", "--help"}, 0, false},
      {{"dict-expr", "--help"}, 0, false},
      {{"show", "--help"}, 0, true},
      {{"--ini", ini, "items", "--report", "H001"}, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Outcome run = Kq(c.args, {"LD_DEBUG=libs"});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.right(2000).toStdString();
    EXPECT_EQ(run.err.contains("libQt6Gui.so"), c.loadsGui);
  }
}

}  // namespace
