/*
 * Tests the report-database layer: query helpers that translate macros and bind values, the
 * Transaction guard, reading the system period, opening the database from a settings file, and
 * classifying lock timeouts. Parameterised cases derive from ReportDbTest and run once for each
 * backend that KQ_INSTANTIATE_REPORT_DB_TEST lists, against a scratch database reached through
 * db() or ReportDatabase(). The helpers return a Result whose error() is empty on success and
 * holds the display text on failure, and the ScriptedMessages checks confirm that none of them
 * shows a message box itself. SettingsFile and the database-type test put back the module-wide
 * state they change.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "env/database.h"
#include "env/macros.h"
#include "env/settings.h"
#include "env/sql_product.h"
#include "report_db.h"
#include "scripted_messages.h"

namespace kq {
namespace {

// Converting to std::string lets gtest print a failing value as readable text.
std::string Str(const QString& text) { return text.toStdString(); }

// Returns the first column of the first row as an int, or -1 when the query fails or yields no
// row, so a failure can never pass for a count of zero.
int CountRows(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  if (!OpenOrExec(query, sql, QueryMode::Open, values).ok() || !query.next()) return -1;
  return query.value(0).toInt();
}

// Each setting is upper-cased and cut to eight characters, so "postgresql" becomes "POSTGRES";
// ProductOf maps both "PGSQL" and "POSTGRES" to PostgreSQL and maps an empty or unlisted type such
// as "INFORMIX" to Other.
TEST(DatabaseTypeTest, KeepsUpperCasedFirstEightCharacters) {
  const struct {
    const char* setting;
    const char* type;
    SqlProduct product;
  } cases[] = {
      {"oracle", "ORACLE", SqlProduct::Oracle},     {"MsSql", "MSSQL", SqlProduct::MsSql},
      {"sqlite", "SQLITE", SqlProduct::Sqlite},     {"pgsql", "PGSQL", SqlProduct::Postgres},
      {"postgresql", "POSTGRES", SqlProduct::Postgres}, {"", "", SqlProduct::Other},
      {"sybase", "SYBASE", SqlProduct::Sybase},      {"db2", "DB2", SqlProduct::Db2},
      {"informix", "INFORMIX", SqlProduct::Other},
  };
  // The module-wide type is saved and restored afterwards so later tests see the value they
  // started with.
  const QString previous = DatabaseType();
  for (const auto& c : cases) {
    SetDatabaseType(QString::fromLatin1(c.setting));
    EXPECT_EQ(Str(DatabaseType()), c.type) << c.setting;
    EXPECT_EQ(ProductOf(DatabaseType()), c.product) << c.setting;
  }
  SetDatabaseType(previous);
}

TEST(QueryHelpersTest, QueryWithoutConnectionGivesErrorText) {
  // Passing false to database() opens nothing; under an unknown name the query has no usable
  // connection.
  QSqlQuery query(QSqlDatabase::database(QStringLiteral("no such connection"), false));
  const QString error = OpenOrExec(query, QStringLiteral("select 1"), QueryMode::Open).error();
  EXPECT_TRUE(error.startsWith(QStringLiteral("打开SQL语句时出错："))) << Str(error);
  // A failed open leaves the query inactive, so a caller cannot read rows left from an earlier
  // statement.
  EXPECT_FALSE(query.isActive());
  // ExecQuery's text is only its fixed prefix followed by the statement as passed, with no
  // database message.
  EXPECT_EQ(Str(ExecQuery(query, QStringLiteral("delete from TBB_DW")).error()), "执行语句失败！delete from TBB_DW");
}

class DatabaseTest : public ReportDbTest {};

TEST_P(DatabaseTest, OpenOrExecErrorTextNamesStatementAndConnection) {
  for (const QueryMode mode : {QueryMode::Open, QueryMode::Execute}) {
    QSqlQuery query(ReportDatabase());
    // KQCAT is a macro, so the error text must show the translated statement; the expected start
    // is therefore built with TranslateMacros.
    const QString sql = QStringLiteral("select FDW_NO KQCAT FDW_NAME from TBB_MISSING where FDW_NO = ?");
    const QString error = OpenOrExec(query, sql, mode, {QStringLiteral("01")}).error();
    EXPECT_FALSE(error.contains(QStringLiteral("KQCAT"))) << "the text shows the statement as sent";
    // Execute mode and Open mode each begin with their own verb; the statement is followed by the
    // connection name and then the driver's message, separated by "\n\r".
    const QString expectedStart = (mode == QueryMode::Execute ? QStringLiteral("执行") : QStringLiteral("打开")) +
                                  QStringLiteral("SQL语句时出错：") + TranslateMacros(sql) +
                                  QStringLiteral("\n\r数据库名称：KQTYBBDB\n\r错误信息：");
    EXPECT_TRUE(error.startsWith(expectedStart)) << Str(error);
    // Requiring the text to be longer than its fixed part proves that the driver's own message was
    // appended.
    EXPECT_GT(error.size(), expectedStart.size()) << "the database's message is missing";
    EXPECT_FALSE(query.isActive());
  }
}

TEST_P(DatabaseTest, OpenOrExecRunsAndReads) {
  QSqlQuery query(ReportDatabase());
  // An empty error means success, and comparing it as a string prints the error text if the step
  // fails.
  ASSERT_EQ(Str(OpenOrExec(query, QStringLiteral("insert into TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) values (?, ?, ?)"),
                           QueryMode::Execute, {QStringLiteral("01"), QStringLiteral("总公司"), QStringLiteral("D")}).error()),
            "");
  ASSERT_EQ(Str(OpenOrExec(query, QStringLiteral("select FDW_NO KQCAT FDW_NAME from TBB_DW where FDW_NO = ?"), QueryMode::Open,
                           {QStringLiteral("01")}).error()),
            "");
  ASSERT_TRUE(query.next());
  // KQCAT becomes the backend's concatenation, so both columns come back as the single value "01"
  // followed by the name.
  EXPECT_EQ(Str(query.value(0).toString()), "01总公司");
}

TEST_P(DatabaseTest, OpenQueryReportsWithoutMessage) {
  ScriptedMessages messages;
  QSqlQuery query(ReportDatabase());
  // OpenQuery only reports status; the recorder stays empty whether the statement succeeds or
  // fails.
  EXPECT_EQ(Str(OpenQuery(query, QStringLiteral("select count(*) from TBB_DW")).error()), "");
  EXPECT_TRUE(query.next());
  EXPECT_TRUE(messages->calls().empty());

  const QString bad = QStringLiteral("select * from TBB_MISSING");
  EXPECT_EQ(Str(OpenQuery(query, bad).error()), Str(QStringLiteral("打开语句失败！") + bad));
  EXPECT_TRUE(messages->calls().empty()) << "the window that ran it decides what to show";
}

TEST_P(DatabaseTest, ExecQueryReportsWithoutMessage) {
  ScriptedMessages messages;
  QSqlQuery query(ReportDatabase());
  const QString bad = QStringLiteral("update TBB_MISSING set X = 1");
  EXPECT_EQ(Str(ExecQuery(query, bad).error()), Str(QStringLiteral("执行语句失败！") + bad));
  EXPECT_EQ(Str(ExecQuery(query, QStringLiteral("delete from TBB_DW where FDW_NO = ?"), {QStringLiteral("x")}).error()), "");
  EXPECT_TRUE(messages->calls().empty());
}

// Texts that would end or comment out a spliced statement, or act as LIKE wildcards.
TEST_P(DatabaseTest, BoundValuesAreStoredAndFoundAsPlainText) {
  // Each code contains a quote, a LIKE wildcard, a comment marker or a statement separator, and
  // the name tries to close the statement and drop the table.
  const QStringList codes = {QStringLiteral("0'1"), QStringLiteral("0%"), QStringLiteral("0_1"),
                             QStringLiteral("0--x"), QStringLiteral("0;'--")};
  const QString name = QStringLiteral("O'Brien'); DROP TABLE TBB_DW; --");
  for (const QString& code : codes)
    Exec(QStringLiteral("insert into TBB_DW (FDW_NO, FDW_NAME) values (?, ?)"), {code, name});

  // Each lookup by equality must return exactly one row with both values unchanged, which only
  // holds if the values were bound rather than spliced into the text.
  for (const QString& code : codes) {
    QSqlQuery query(db());
    ASSERT_EQ(Str(OpenOrExec(query, QStringLiteral("select FDW_NO, FDW_NAME from TBB_DW where FDW_NO = ?"), QueryMode::Open,
                             {code}).error()),
              "");
    ASSERT_TRUE(query.next()) << Str(code);
    EXPECT_EQ(Str(query.value(0).toString()), Str(code));
    EXPECT_EQ(Str(query.value(1).toString()), Str(name));
    EXPECT_FALSE(query.next()) << Str(code);
  }
  // The row count equals codes.size(), showing that TBB_DW still exists and no row was lost or
  // added.
  EXPECT_EQ(CountRows(db(), QStringLiteral("select count(*) from TBB_DW")), codes.size());
  // "0x1" differs from "0_1" only where the underscore stands, so no row may match it.
  EXPECT_EQ(CountRows(db(), QStringLiteral("select count(*) from TBB_DW where FDW_NO = ?"), {QStringLiteral("0x1")}), 0);
}

TEST_P(DatabaseTest, TransactionRollsBackUnlessCommitted) {
  // On the first pass the transaction ends uncommitted and rolls back when destroyed; on the
  // second it commits, and a second commit returns false.
  for (const bool commit : {false, true}) {
    const QString code = commit ? QStringLiteral("02") : QStringLiteral("01");
    {
      Transaction transaction(db());
      Exec(QStringLiteral("insert into TBB_DW (FDW_NO) values (?)"), {code});
      if (commit) {
        EXPECT_TRUE(transaction.commit());
        EXPECT_FALSE(transaction.commit()) << "a second commit has nothing to commit";
      }
    }
    EXPECT_EQ(CountRows(db(), QStringLiteral("select count(*) from TBB_DW where FDW_NO = ?"), {code}), commit ? 1 : 0);
  }
}

TEST_P(DatabaseTest, TransactionUndoesWritesBeforeAFailure) {
  {
    Transaction transaction(db());
    QSqlQuery query(db());
    const QString insert = QStringLiteral("insert into TBB_DW (FDW_NO) values (?)");
    ASSERT_EQ(Str(OpenOrExec(query, insert, QueryMode::Execute, {QStringLiteral("01")}).error()), "");
    // Inserting the same key again must fail, and leaving the scope without a commit must then
    // undo the first insert as well.
    ASSERT_NE(Str(OpenOrExec(query, insert, QueryMode::Execute, {QStringLiteral("01")}).error()), "") << "duplicate key accepted";
  }
  EXPECT_EQ(CountRows(db(), QStringLiteral("select count(*) from TBB_DW")), 0);
}

// A complete row is read as stored, and a null year-end flag reads as "N"; when year, month or day
// is null, all three come from today together rather than mixing stored and current parts, while
// the flag still comes from the row.
TEST_P(DatabaseTest, ReadSystemPeriodFallsBackToTodayAsAWhole) {
  const QDate today = QDate::currentDate();
  const QStringList todayParts = {QString::number(today.year()), QString::number(today.month()),
                                  QString::number(today.day())};
  const struct {
    QVariant year, month, day, yearEnd;
    QStringList expected;  // year, month, day, year-end flag
  } cases[] = {
      {2004, 3, 5, QStringLiteral("Y"), {"2004", "3", "5", "Y"}},
      {2004, 12, 31, QVariant(QMetaType(QMetaType::QString)), {"2004", "12", "31", "N"}},
      {2004, 3, QVariant(QMetaType(QMetaType::Int)), QStringLiteral("Y"), todayParts + QStringList{"Y"}},
      {QVariant(QMetaType(QMetaType::Int)), 3, 5, QStringLiteral("N"), todayParts + QStringList{"N"}},
  };
  for (const auto& c : cases) {
    // Emptying TBB_SYS before each case leaves ReadSystemPeriod exactly one row to read.
    Exec(QStringLiteral("delete from TBB_SYS"));
    Exec(QStringLiteral("insert into TBB_SYS (FSYS_YEAR, FSYS_MON, FSYS_DAY, FSYS_YEAREND) values (?, ?, ?, ?)"),
         {c.year, c.month, c.day, c.yearEnd});
    const SystemPeriod period = ReadSystemPeriod();
    EXPECT_EQ(QStringList({period.year, period.month, period.day, period.yearEnd}), c.expected)
        << Str(c.expected.join(u'-'));
  }
}

// Both with TBB_SYS empty and with the report connection closed, the period falls back to today
// and the flag to "N".
TEST_P(DatabaseTest, ReadSystemPeriodWithoutRowOrConnectionIsToday) {
  const QDate today = QDate::currentDate();
  SystemPeriod period = ReadSystemPeriod();
  EXPECT_EQ(period.year.toInt(), today.year());
  EXPECT_EQ(period.day.toInt(), today.day());
  EXPECT_EQ(Str(period.yearEnd), "N");

  CloseReportDatabase();
  period = ReadSystemPeriod();
  EXPECT_EQ(period.month.toInt(), today.month());
  EXPECT_EQ(Str(period.yearEnd), "N");
}

// A second process may write while the first reads: the writer does not wait for the reader.
TEST(SqliteSharingTest, WriterCommitsWhileAnotherConnectionReads) {
  // An empty error() means the scratch SQLite database was created, and openExtraConnection gives
  // a second, independent connection to it.
  ScratchReportDatabase database(Backend::Sqlite);
  ASSERT_TRUE(database.error().isEmpty()) << Str(database.error());
  QSqlDatabase reader = database.openExtraConnection();
  QSqlQuery writing(database.db());
  for (const char* code : {"01", "02"})
    ASSERT_EQ(Str(ExecQuery(writing, QStringLiteral("insert into TBB_DW (FDW_NO) values (?)"), {code}).error()), "");
  QSqlQuery reading(reader);
  reading.setForwardOnly(true);
  ASSERT_EQ(Str(OpenOrExec(reading, QStringLiteral("select FDW_NO from TBB_DW order by FDW_NO"), QueryMode::Open).error()), "");
  ASSERT_TRUE(reading.next());  // the read transaction stays open on the first row

  // The insert must succeed while the reader is still partway through its statement; a writer made
  // to wait for the reader would fail here.
  EXPECT_EQ(Str(OpenOrExec(writing, QStringLiteral("insert into TBB_DW (FDW_NO) values (?)"), QueryMode::Execute,
                           {QStringLiteral("03")}).error()),
            "");
  // Row 02 follows, but row 03 does not, because the reader sees the data as it stood when its
  // statement started.
  EXPECT_TRUE(reading.next());
  EXPECT_FALSE(reading.next()) << "the reader's snapshot predates the write";
}

// A settings file in a directory of its own, in force while the object lives.
class SettingsFile {
 public:
  // The module is pointed at the path inside the temporary directory before the file exists; the
  // destructor hands back an empty path so the override ends with the object.
  SettingsFile() : path_(directory_.filePath(QStringLiteral("KQTYBB.INI"))) { OverrideSettingsFile(path_); }
  ~SettingsFile() { OverrideSettingsFile(QString()); }
  QString directory() const { return directory_.path(); }

  void writeData(const QStringList& lines) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lines are joined with CRLF under a [Data] section and written as Latin-1.
    file.write((QStringLiteral("[Data]\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
  }

 private:
  QTemporaryDir directory_;
  QString path_;
};

// For SQLite the name is made relative to the settings directory, which checks that it resolves
// against that directory; for PostgreSQL the server, port, user and password come from the PG
// environment variables, the port joined to the server after a colon and the password passed
// through ScramblePassword.
QStringList ConnectionLines(Backend backend, const ScratchReportDatabase& database, const QString& settingsDirectory) {
  if (backend == Backend::Sqlite) {
    // Relative to the settings file's directory.
    return {QStringLiteral("TYPE=sqlite"),
            QStringLiteral("DATABASE NAME=") + QDir(settingsDirectory).relativeFilePath(database.databaseName())};
  }
  QString server = qEnvironmentVariable("PGHOST");
  if (!qEnvironmentVariableIsEmpty("PGPORT")) server += u':' + qEnvironmentVariable("PGPORT");
  return {QStringLiteral("TYPE=postgres"), QStringLiteral("SERVER NAME=") + server,
          QStringLiteral("DATABASE NAME=") + database.databaseName(),
          QStringLiteral("USER NAME=") + qEnvironmentVariable("PGUSER"),
          QStringLiteral("PASSWORD=") + ScramblePassword(qEnvironmentVariable("PGPASSWORD"))};
}

TEST_P(DatabaseTest, OpenReportDatabaseFromSettings) {
  SettingsFile settings;
  settings.writeData(ConnectionLines(backend(), database(), settings.directory()));
  // A row inserted through the test's own connection must be visible through the one opened from
  // settings, showing that both reach the same database.
  Exec(QStringLiteral("insert into TBB_DW (FDW_NO) values (?)"), {QStringLiteral("01")});
  // Clearing the type first proves that OpenReportDatabase takes it from the TYPE line, "sqlite"
  // giving "SQLITE" and "postgres" giving "POSTGRES".
  SetDatabaseType(QString());
  ScriptedMessages messages;

  ASSERT_TRUE(OpenReportDatabase().ok());
  EXPECT_EQ(Str(DatabaseType()), backend() == Backend::Sqlite ? "SQLITE" : "POSTGRES");
  EXPECT_EQ(CountRows(ReportDatabase(), QStringLiteral("select count(*) from TBB_DW")), 1);
  EXPECT_TRUE(messages->calls().empty());
}

TEST_P(DatabaseTest, OpenReportDatabaseFailureTellsWhyWithoutShowing) {
  // The SQLite settings name a file inside a missing directory, and the PostgreSQL settings name a
  // database that does not exist on the server.
  const QStringList lines = backend() == Backend::Sqlite
                                ? QStringList{QStringLiteral("TYPE=SQLITE"),
                                              QStringLiteral("DATABASE NAME=no/such/directory/report.db")}
                                : QStringList{QStringLiteral("TYPE=PGSQL"), QStringLiteral("SERVER NAME=") +
                                                                                qEnvironmentVariable("PGHOST"),
                                              QStringLiteral("DATABASE NAME=kq_no_such_database")};
  SettingsFile settings;
  settings.writeData(lines);
  SetDatabaseType(QString());
  ScriptedMessages messages;

  const Result<> opened = OpenReportDatabase();
  EXPECT_FALSE(opened);
  // For SQLite the error adds the missing file's path resolved against the settings directory; for
  // PostgreSQL only the bare failure text is expected.
  const QString missingFile = QStringLiteral("\n报表数据库文件不存在: ") + settings.directory() + "/no/such/directory/report.db";
  EXPECT_EQ(opened.error(),
            QStringLiteral("无法打开报表数据库！") + (backend() == Backend::Sqlite ? missingFile : QString()));
  EXPECT_FALSE(ReportDatabase().isOpen());
  EXPECT_TRUE(messages->calls().empty()) << "the caller decides what to show";
  // After a failed open, queries on the report connection still fail with the ordinary
  // open-statement error text.
  QSqlQuery query(ReportDatabase());
  EXPECT_TRUE(OpenOrExec(query, QStringLiteral("select * from TBB_DW"), QueryMode::Open).error().startsWith(QStringLiteral("打开SQL语句时出错：")));
}

// A mistyped path must not silently become an empty database: only init-db creates the file.
TEST(SqliteFileTest, AMissingFileIsNamedAndCreatedOnlyWhenAsked) {
  SettingsFile settings;
  settings.writeData({QStringLiteral("TYPE=SQLITE"), QStringLiteral("DATABASE NAME=report.db")});
  const QString path = settings.directory() + QStringLiteral("/report.db");
  SetDatabaseType(QString());
  // A plain open refuses the missing file and does not create it; opening with
  // MissingDatabaseFile::Create creates it, and after that a plain open succeeds.
  const Result<> refused = OpenReportDatabase();
  EXPECT_FALSE(refused);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(refused.error(), QStringLiteral("无法打开报表数据库！\n报表数据库文件不存在: ") + path);

  EXPECT_TRUE(OpenReportDatabase(MissingDatabaseFile::Create));
  CloseReportDatabase();
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_TRUE(OpenReportDatabase());
  CloseReportDatabase();
  // Clearing the type again keeps this test's choice from reaching later tests.
  SetDatabaseType(QString());
}

// Only codes that mean a wait for a lock ran out count as timeouts: PostgreSQL's 55P03 and
// SQLite's busy codes; a lock conflict, a unique violation (23505), a deadlock (40P01) and an
// empty code do not.
TEST(LockTimeoutTest, OnlyAWaitThatRanOutIsATimeout) {
  const struct {
    const char* code;
    bool timeout;
  } cases[] = {
      {"55P03", true},  // PostgreSQL lock_not_available
      {"5", true},      // SQLITE_BUSY
      {"517", true},    // SQLITE_BUSY_SNAPSHOT
      {"6", false},     // SQLITE_LOCKED: a conflict, not a wait
      {"23505", false}, {"40P01", false}, {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLockTimeout(QSqlError("", "", QSqlError::StatementError, QString::fromLatin1(c.code))), c.timeout)
        << c.code;
  }
  // The message begins with the caller's description of the data being written.
  const QString message = LockTimeoutMessage(QStringLiteral("报表[ H001 ]的数据"));
  EXPECT_TRUE(message.startsWith(QStringLiteral("报表[ H001 ]的数据正由其他用户写入"))) << Str(message);
}

// A transaction begun inside another on the same connection joins it: the outer one decides.
TEST_P(DatabaseTest, ATransactionInsideAnotherJoinsIt) {
  {
    // The inner transaction reports begun() and its commit returns true, yet it only joins the
    // outer one; the outer one is destroyed without a commit, so both inserts are rolled back.
    Transaction outer(db());
    ASSERT_TRUE(outer.begun());
    Exec(QStringLiteral("insert into TBB_DW (FDW_NO) values (?)"), {QStringLiteral("01")});
    {
      Transaction inner(db());
      ASSERT_TRUE(inner.begun());
      EXPECT_TRUE(inner.lockKey(QStringLiteral("TBB_DW")));
      Exec(QStringLiteral("insert into TBB_DW (FDW_NO) values (?)"), {QStringLiteral("02")});
      EXPECT_TRUE(inner.commit());
    }
  }
  EXPECT_EQ(CountRows(db(), QStringLiteral("select count(*) from TBB_DW")), 0) << "the outer one rolled back";
  // A new transaction can begin, so nothing was left open on the connection.
  Transaction again(db());
  EXPECT_TRUE(again.begun()) << "nothing left open";
}

// Instantiates each DatabaseTest case once for every backend the macro lists.
KQ_INSTANTIATE_REPORT_DB_TEST(DatabaseTest);

}  // namespace
}  // namespace kq
