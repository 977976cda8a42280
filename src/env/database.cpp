/*
 * Holds the module's one report connection and the helpers that run statements on it.
 * SetDatabaseType fixes the product name that OpenReportDatabase turns into a dialect, driver and
 * settings, and OpenConnection adds the dialect's options and session statements. Run is the
 * shared prepare-bind-execute step under OpenOrExec, OpenQuery and ExecQuery, which differ in
 * macro translation and error text. Transaction nests per connection through a thread-local depth,
 * so only the outermost object begins, commits or rolls back.
 */
#include "env/database.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

#include "env/macros.h"
#include "env/report_db_dialect.h"
#include "env/settings.h"

namespace kq {
namespace {

// A function-local static, so the type stays empty until SetDatabaseType runs; OpenReportDatabase
// fills it from the TYPE setting while it is empty.
QString& DatabaseTypeValue() {
  static QString type;
  return type;
}

QString NormalizedType(const QString& type) { return type.toUpper().left(8); }

// A relative file name counts from the directory of the settings file in force.
QString SqliteFilePath(const QString& databaseName) {
  // An empty name is returned unchanged; "kq.db" with settings at /a/KQTYBB.INI becomes /a/kq.db.
  if (databaseName.isEmpty() || QDir::isAbsolutePath(databaseName)) return databaseName;
  return QDir(QFileInfo(SettingsFilePath()).absolutePath()).filePath(databaseName);
}

void SetServer(QSqlDatabase& db, const QString& serverName) {
  // Splits at the last colon only when the tail is a number: "db1:5433" gives host db1 and port
  // 5433, while "db1" or "db1:x" becomes the whole host and leaves the port alone.
  const int colon = serverName.lastIndexOf(u':');
  bool numericPort = false;
  const int port = colon < 0 ? 0 : serverName.mid(colon + 1).toInt(&numericPort);
  if (!numericPort) {
    db.setHostName(serverName);
    return;
  }
  db.setHostName(serverName.left(colon));
  db.setPort(port);
}

void ApplyConnectionSettings(QSqlDatabase& db, SqlProduct product, const ConnectionSettings& settings) {
  // SQLite takes only a file path. Only PostgreSQL gets a host and port; other products get the
  // name and credentials.
  if (product == SqlProduct::Sqlite) {
    db.setDatabaseName(SqliteFilePath(settings.databaseName));
    return;
  }
  if (product == SqlProduct::Postgres) SetServer(db, settings.serverName);
  db.setDatabaseName(settings.databaseName);
  db.setUserName(settings.userName);
  db.setPassword(settings.password);
}

// The connection name behind a query, for error texts.
QString ConnectionNameOf(const QSqlQuery& query) {
  // Compares driver pointers because a QSqlQuery carries no connection name; database(name, false)
  // looks each one up without opening it.
  const QSqlDriver* driver = query.driver();
  if (driver == nullptr) return {};
  const QStringList names = QSqlDatabase::connectionNames();
  for (const QString& name : names) {
    if (QSqlDatabase::database(name, false).driver() == driver) return name;
  }
  return {};
}

// Prepares, binds and runs; empty on success, else the database's message.
QString Run(QSqlQuery& query, const QString& sql, const QVariantList& values) {
  query.finish();
  const QSqlDriver* driver = query.driver();
  if (driver == nullptr || !driver->isOpen())
    return QStringLiteral("数据库连接没有打开");
  // Without values the text runs as it is: PostgreSQL prepares only DML, not DDL.
  bool ran = false;
  if (values.isEmpty()) {
    ran = query.exec(sql);
  } else if (query.prepare(sql)) {
    for (const QVariant& value : values) query.addBindValue(value);
    ran = query.exec();
  }
  if (ran) return {};
  const QString message = query.lastError().text();
  query.finish();
  return message;
}

// A column as text; empty for NULL (some drivers hand a NULL number over as 0).
QString TextOf(const QSqlQuery& query, const QString& column) {
  if (query.isNull(column)) return {};
  return query.value(column).toString().trimmed();
}

}  // namespace

QString DatabaseType() { return DatabaseTypeValue(); }

void SetDatabaseType(const QString& type) { DatabaseTypeValue() = NormalizedType(type); }

bool OpenConnection(QSqlDatabase& db) {
  // The dialect options are appended only if they are not already present, so reopening does not
  // repeat them: given "A=1" and dialect "B=2" gives "A=1;B=2".
  const ReportDbDialect dialect = ReportDbDialect::Of(db);
  const QString options = dialect.connectOptions();
  const QString given = db.connectOptions();
  if (!options.isEmpty() && !given.contains(options)) {
    db.setConnectOptions(given.isEmpty() ? options : given + u';' + options);
  }
  if (!db.open()) return false;
  QSqlQuery setup(db);
  for (const QString& statement : dialect.sessionSetupStatements()) {
    // A failed session statement closes the connection again, so a caller never holds an open
    // connection without its session setup.
    if (!setup.exec(statement)) {
      setup.finish();
      db.close();
      return false;
    }
  }
  return true;
}

Result<> OpenReportDatabase(MissingDatabaseFile missing) {
  // Closing first makes a reopen replace the named connection instead of adding a second one under
  // kReportConnectionName.
  CloseReportDatabase();
  if (DatabaseType().isEmpty()) SetDatabaseType(ReadSetting(QStringLiteral("TYPE")).value_or(QString()));
  const ReportDbDialect dialect(ProductOf(DatabaseType()));
  QSqlDatabase db = QSqlDatabase::addDatabase(dialect.driverName(), QString::fromLatin1(kReportConnectionName));
  ApplyConnectionSettings(db, dialect.product(), ReadConnectionSettings().value_or(ConnectionSettings{}));
  const QString failure = QStringLiteral("无法打开报表数据库！");
  // With Refuse, a missing SQLite file is reported with its path, where open() would otherwise
  // create an empty database file.
  if (dialect.product() == SqlProduct::Sqlite && missing == MissingDatabaseFile::Refuse &&
      !QFileInfo::exists(db.databaseName()))
    return Failure(failure + QStringLiteral("\n报表数据库文件不存在: ") + db.databaseName());
  if (db.isValid() && OpenConnection(db)) return {};
  return Failure(failure);
}

void CloseReportDatabase() {
  const QString name = QString::fromLatin1(kReportConnectionName);
  if (!QSqlDatabase::contains(name)) return;
  QSqlDatabase::database(name, false).close();
  QSqlDatabase::removeDatabase(name);
}

QSqlDatabase ReportDatabase() { return QSqlDatabase::database(QString::fromLatin1(kReportConnectionName), false); }

QString StatementErrorText(const QSqlQuery& query, const QString& translatedSql, bool execute,
                           const QString& message) {
  return (execute ? QStringLiteral("执行") : QStringLiteral("打开")) + QStringLiteral("SQL语句时出错：") +
         translatedSql + QStringLiteral("\n\r数据库名称：") + ConnectionNameOf(query) +
         QStringLiteral("\n\r错误信息：") + message;
}

// Unlike OpenQuery and ExecQuery, the SQL goes through TranslateMacros first, and the error text
// carries the database message and the connection name.
Result<> OpenOrExec(QSqlQuery& query, const QString& sql, QueryMode mode, const QVariantList& values) {
  const QString translated = TranslateMacros(sql);
  const QString message = Run(query, translated, values);
  if (message.isEmpty()) return {};
  return Failure(StatementErrorText(query, translated, mode == QueryMode::Execute, message));
}

Result<> OpenQuery(QSqlQuery& query, const QString& sql, const QVariantList& values) {
  if (Run(query, sql, values).isEmpty()) return {};
  return Failure(QStringLiteral("打开语句失败！") + sql);
}

Result<> ExecQuery(QSqlQuery& query, const QString& sql, const QVariantList& values) {
  if (Run(query, sql, values).isEmpty()) return {};
  return Failure(QStringLiteral("执行语句失败！") + sql);
}

namespace {

// Open transactions per connection of this thread (a connection belongs to one thread).
int& TransactionDepth(const QSqlDatabase& db) {
  // Keyed by connection name and thread_local, so each thread counts on its own; operator[]
  // creates a zero entry on first use.
  thread_local QHash<QString, int> depths;
  return depths[db.connectionName()];
}

}  // namespace

Transaction::Transaction(QSqlDatabase db) : db_(std::move(db)) {
  if (!db_.isOpen()) {
    error_ = QSqlError(QString(), QStringLiteral("数据库连接没有打开"), QSqlError::ConnectionError);
    return;
  }
  int& depth = TransactionDepth(db_);
  // An inner Transaction only counts. Because outermost_ stays false, its commit and destructor
  // never end the real transaction.
  if (depth > 0) {
    ++depth;
    begun_ = true;
    return;
  }
  if (ProductOf(db_) == SqlProduct::Sqlite) {
    QSqlQuery begin(db_);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so a conflicting writer fails here rather
    // than at its first write.
    begun_ = begin.exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!begun_) error_ = begin.lastError();
  } else {
    begun_ = db_.transaction();
    if (!begun_) error_ = db_.lastError();
  }
  if (!begun_) return;
  outermost_ = true;
  depth = 1;
}

Transaction::~Transaction() {
  if (!begun_) return;
  --TransactionDepth(db_);
  if (outermost_) db_.rollback();
}

bool Transaction::lockKey(const QString& key) {
  if (!begun_) return false;
  QSqlField text(QString(), QMetaType::fromType<QString>());
  text.setValue(key);
  // The driver's formatValue quotes the key as a string literal. A dialect without a lock
  // statement returns nullopt, and the lock counts as taken.
  const std::optional<QString> sql =
      ReportDbDialect::Of(db_).lockKeySql(db_.driver()->formatValue(text), kLockWaitSeconds);
  if (!sql) return true;
  QSqlQuery lock(db_);
  if (lock.exec(*sql)) return true;
  error_ = lock.lastError();
  return false;
}

bool Transaction::commit() {
  if (!begun_) return false;
  begun_ = false;
  --TransactionDepth(db_);
  // An inner commit only lowers the depth; nothing reaches the database until the outermost object
  // commits.
  if (!outermost_) return true;
  if (db_.commit()) return true;
  error_ = db_.lastError();
  db_.rollback();
  return false;
}

bool IsLockTimeout(const QSqlError& error) {
  const QString code = error.nativeErrorCode();
  if (code == u"55P03") return true;
  // An extended code such as 517 masks to 517 & 0xff = 5 and counts as busy; a non-numeric code
  // other than 55P03 is never a timeout.
  bool numeric = false;
  const int primary = code.toInt(&numeric) & 0xff;  // SQLite's extended codes keep the primary code low
  return numeric && primary == 5;                   // SQLITE_BUSY
}

QString LockTimeoutMessage(const QString& work) {
  return QStringLiteral("%1正由其他用户写入, 等待%2秒后仍未能写入, 请稍后再试.").arg(work).arg(kLockWaitSeconds);
}

QString FilterSuffix(int) { return {}; }

SystemPeriod ReadSystemPeriod() {
  SystemPeriod period;
  {
    QSqlQuery query(ReportDatabase());
    query.setForwardOnly(true);
    if (OpenOrExec(query, QStringLiteral("select * from TBB_SYS"), QueryMode::Open).ok() && query.next()) {
      period.year = TextOf(query, QStringLiteral("FSYS_YEAR"));
      period.month = TextOf(query, QStringLiteral("FSYS_MON"));
      period.day = TextOf(query, QStringLiteral("FSYS_DAY"));
      period.yearEnd = TextOf(query, QStringLiteral("FSYS_YEAREND"));
    }
  }
  // If any of year, month or day is missing, all three come from today's date, so a partial
  // TBB_SYS row is never mixed with the calendar. yearEnd defaults to "N" on its own.
  if (period.year.isEmpty() || period.month.isEmpty() || period.day.isEmpty()) {
    const QDate today = QDate::currentDate();
    period.year = QString::number(today.year());
    period.month = QString::number(today.month());
    period.day = QString::number(today.day());
  }
  if (period.yearEnd.isEmpty()) period.yearEnd = QStringLiteral("N");
  return period;
}

}  // namespace kq
