#pragma once
// The report database "KQTYBBDB" and the shared query helpers.
// Every value that comes from a user, a formula or stored data is bound, never spliced.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include "env/result.h"

namespace kq {

inline constexpr const char* kReportConnectionName = "KQTYBBDB";

// Module-wide database type: setting "TYPE", upper-cased, first 8 characters; empty when unset.
QString DatabaseType();
void SetDatabaseType(const QString& type);

// Opens the connection "KQTYBBDB" from the settings: the driver by DatabaseType() (read from
// the setting "TYPE" when still empty), the parameters from section "Data". SQLITE: DATABASE
// NAME is a file path, relative to the settings file's directory; PGSQL/POSTGRES: SERVER NAME
// is host[:port]; other types go through ODBC with DATABASE NAME as the data source name.
// On failure the connection stays closed and the failure says "无法打开报表数据库！", which the
// caller shows under kDatabaseFailedCaption. A SQLite file that does not exist is not created (a
// mistyped path would give an empty database) but named in the failure ("报表数据库文件不存在: "
// path), unless `missing` says to create it.
enum class MissingDatabaseFile { Refuse, Create };
Result<> OpenReportDatabase(MissingDatabaseFile missing = MissingDatabaseFile::Refuse);
void CloseReportDatabase();
QSqlDatabase ReportDatabase();

// Opens `db` with the per-connection settings of its product (SQLite: busy timeout and WAL
// journal, so two processes can share the file). Returns success; on failure `db` is closed.
bool OpenConnection(QSqlDatabase& db);

inline const QString kDatabaseFailedCaption = QStringLiteral("提示！");

// What a window shows when a look-up of the report database fails.
inline const QString kQueryFailedCaption = QStringLiteral("系统信息:");
inline const QString kQueryFailedMessage = QStringLiteral("试图打开数据库失败,请检查数据库连接参数设置.");

// Whether a statement reads rows or changes the database: the error text names it.
enum class QueryMode { Open, Execute };

// Failures carry the error texts exactly as the callers expect them. `values` are bound to
// the "?" placeholders of `sql` in order.
Result<> OpenOrExec(QSqlQuery& query, const QString& sql, QueryMode mode, const QVariantList& values = {});
// OpenOrExec's text for a statement (macros translated) that failed with `message`.
QString StatementErrorText(const QSqlQuery& query, const QString& translatedSql, bool execute,
                           const QString& message);
Result<> OpenQuery(QSqlQuery& query, const QString& sql, const QVariantList& values = {});
Result<> ExecQuery(QSqlQuery& query, const QString& sql, const QVariantList& values = {});

// How long a writer waits for another one before it gives up: SQLite's busy timeout and
// PostgreSQL's lock timeout within a Transaction.
inline constexpr int kLockWaitSeconds = 10;

// Multi-statement writes: rolls back unless commit() succeeded. On SQLite it takes the
// database's write lock at once (BEGIN IMMEDIATE, waiting up to kLockWaitSeconds), so that
// two writers queue instead of one failing halfway. A Transaction made while another is open
// on the same connection (and thread) joins it: the outer one commits or rolls back.
class Transaction {
 public:
  explicit Transaction(QSqlDatabase db = ReportDatabase());
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // False when the transaction could not begin (error() says why): nothing may be written.
  bool begun() const { return begun_; }
  const QSqlError& error() const { return error_; }
  // Waits until no other transaction holds `key`, which then stays this one's until it ends:
  // writers of the same rows queue on it. PostgreSQL: a transaction-level advisory lock
  // (lock waits give up after kLockWaitSeconds); SQLite's write lock already serializes every
  // writer. False on a timeout or an error (error()).
  bool lockKey(const QString& key);
  bool commit();

 private:
  QSqlDatabase db_;
  bool begun_ = false;
  bool outermost_ = false;
  QSqlError error_;
};

// A wait for another writer that ran out: SQLite's busy database, PostgreSQL's lock timeout.
bool IsLockTimeout(const QSqlError& error);
// What the user reads then: `work` names what is being written, e.g. "报表[ H001 ]的数据".
QString LockTimeoutMessage(const QString& work);

// Report-table filter suffix: always empty in this module.
QString FilterSuffix(int mode);

struct SystemPeriod {
  QString year, month, day, yearEnd;
};
SystemPeriod ReadSystemPeriod();

}  // namespace kq
