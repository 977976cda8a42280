/*
 * Builds a throwaway report database for each test, on SQLite or PostgreSQL, and points the
 * program's report connection at it. The constructor runs a fixed chain: create the database (a
 * file in a temporary directory, or a PostgreSQL database made through a short-lived maintenance
 * connection), open the test's own connection, call CloseReportDatabase() and add the report
 * connection under kReportConnectionName, set DatabaseType(), then create the schema. The first
 * failure stops the chain and stays in error(). Every connection name added is recorded, so the
 * destructor can close and remove each one before dropping the PostgreSQL database and restoring
 * the earlier database type.
 */
#include "report_db.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringEncoder>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

#include "env/database.h"
#include "schema/schema.h"

namespace kq {
namespace {

// SQL driver plugins are loaded through the application object.
void EnsureCoreApplication() {
  // The statics give argc and argv the lifetime QCoreApplication needs, and the object is only
  // created when no application exists yet.
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "kq_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

QString UniqueSuffix() {
  // Process id plus a per-process counter: pid 4321 gives "4321_1", then "4321_2". Names therefore
  // don't collide between cases or between test processes sharing one server.
  static int counter = 0;
  return QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

QString AdminDatabaseName() {
  // PGDATABASE names the maintenance database when set; otherwise "postgres".
  const QString name = qEnvironmentVariable("PGDATABASE");
  return name.isEmpty() ? QStringLiteral("postgres") : name;
}

// Runs one statement on the PostgreSQL maintenance database; error text, empty on success.
QString RunOnAdminDatabase(const QString& sql) {
  const QString name = QStringLiteral("kq_admin_") + UniqueSuffix();
  QString error;
  {
    QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    admin.setDatabaseName(AdminDatabaseName());
    if (!admin.open()) {
      error = QStringLiteral("PostgreSQL: ") + admin.lastError().text();
    } else {
      QSqlQuery query(admin);
      if (!query.exec(sql)) error = sql + QStringLiteral(": ") + query.lastError().text();
    }
    admin.close();
  }
  QSqlDatabase::removeDatabase(name);
  return error;
}

}  // namespace

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

bool PostgresAvailable() { return !qEnvironmentVariableIsEmpty("PGHOST"); }

ScratchReportDatabase::ScratchReportDatabase(Backend backend)
    : backend_(backend), previousDatabaseType_(DatabaseType()) {
  EnsureCoreApplication();
  connectionName_ = QStringLiteral("kq_test_") + UniqueSuffix();
  error_ = createDatabase();
  if (error_.isEmpty()) error_ = addConnection(connectionName_);
  if (error_.isEmpty()) {
    // The report connection is closed before its name is registered again on this scratch
    // database.
    CloseReportDatabase();
    error_ = addConnection(QString::fromLatin1(kReportConnectionName));
  }
  // On failure DatabaseType() stays untouched and no schema is made; ReportDbTest::SetUp reports
  // error().
  if (!error_.isEmpty()) return;
  SetDatabaseType(backend_ == Backend::Sqlite ? QStringLiteral("SQLITE") : QStringLiteral("PGSQL"));
  error_ = CreateReportSchema(db()).error();
}

ScratchReportDatabase::~ScratchReportDatabase() {
  // This includes names whose open failed, because addConnection records a name before opening it.
  for (const QString& name : std::as_const(connections_)) {
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
  }
  // The drop comes only after this object's own connections are closed and removed.
  dropDatabase();
  SetDatabaseType(previousDatabaseType_);
}

QSqlDatabase ScratchReportDatabase::db() const { return QSqlDatabase::database(connectionName_, false); }

QSqlDatabase ScratchReportDatabase::openExtraConnection() {
  const QString name = QStringLiteral("kq_test_") + UniqueSuffix();
  const QString error = addConnection(name);
  if (!error.isEmpty()) ADD_FAILURE() << error.toStdString();
  return QSqlDatabase::database(name, false);
}

QString ScratchReportDatabase::createDatabase() {
  if (backend_ == Backend::Sqlite) {
    directory_ = std::make_unique<QTemporaryDir>();
    if (!directory_->isValid()) return QStringLiteral("no temporary directory: ") + directory_->errorString();
    databaseName_ = directory_->filePath(QStringLiteral("report.db"));
    return {};
  }
  if (!PostgresAvailable()) return QStringLiteral("PostgreSQL: PGHOST is not set");
  databaseName_ = QStringLiteral("kq_test_") + UniqueSuffix();
  const QString error = RunOnAdminDatabase(
      QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(databaseName_));
  // Clearing the name keeps dropDatabase from dropping a database this object never created.
  if (!error.isEmpty()) databaseName_.clear();
  return error;
}

QString ScratchReportDatabase::addConnection(const QString& name) {
  const bool sqlite = backend_ == Backend::Sqlite;
  QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
  // The name is recorded before the open, so the destructor also removes a connection that failed
  // to open.
  connections_ << name;
  db.setDatabaseName(databaseName_);
  if (OpenConnection(db)) return {};
  return QStringLiteral("cannot open %1: %2").arg(databaseName_, db.lastError().text());
}

void ScratchReportDatabase::dropDatabase() {
  // A SQLite file needs no drop: it goes away with directory_.
  if (backend_ != Backend::Postgres || databaseName_.isEmpty()) return;
  const QString error =
      RunOnAdminDatabase(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(databaseName_));
  if (!error.isEmpty()) ADD_FAILURE() << error.toStdString();
}

std::thread StartWithOwnConnection(const ScratchReportDatabase& database, std::function<void(QSqlDatabase)> work) {
  // The counter is atomic because several threads may be started; combined with the pid, each
  // thread connection gets its own name.
  static std::atomic<int> threads = 0;
  const QString name = QStringLiteral("kq_thread_%1_%2").arg(QCoreApplication::applicationPid()).arg(++threads);
  const QString source = database.connectionName();
  return std::thread([name, source, work = std::move(work)] {
    {
      // The clone is made inside the new thread, so the connection belongs to that thread; the
      // source name must still be registered, hence the join before the database goes.
      QSqlDatabase db = QSqlDatabase::cloneDatabase(source, name);
      if (OpenConnection(db)) {
        work(db);
      } else {
        ADD_FAILURE() << "cannot open " << name.toStdString() << ": " << db.lastError().text().toStdString();
      }
      db.close();
    }
    // Removal waits until the scoped handle is destroyed, for the same reason as in
    // RunOnAdminDatabase.
    QSqlDatabase::removeDatabase(name);
  });
}

void WriteHostSettings(const ScratchReportDatabase& database, const QString& path) {
  QFile ini(path);
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly)) << path.toStdString();
  const QString type = database.backend() == Backend::Sqlite ? QStringLiteral("SQLITE") : QStringLiteral("PGSQL");
  // GB18030 contains GBK, so the ASCII keys and any path GBK can encode read back under GBK.
  ini.write(QStringEncoder("GB18030")(QStringLiteral("[Data]\nTYPE=%1\nDATABASE NAME=%2\n").arg(type, database.databaseName())));
}

void ReportDbTest::SetUp() {
  if (GetParam() == Backend::Postgres && !PostgresAvailable())
    GTEST_SKIP() << "PostgreSQL backend: PGHOST is not set (run under pg_virtualenv)";
  database_ = std::make_unique<ScratchReportDatabase>(GetParam());
  // A fatal failure in SetUp means the test body does not run against a database that is not
  // ready.
  ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
}

// Cleanup (closing, dropping, restoring the type) happens inside the case, so a failed drop is
// charged to that case.
void ReportDbTest::TearDown() { database_.reset(); }

void ReportDbTest::Exec(const QString& sql, const QVariantList& values) {
  QSqlQuery query(db());
  // A failed statement is a non-fatal failure; the test goes on.
  const QString error = OpenOrExec(query, sql, QueryMode::Execute, values).error();
  if (!error.isEmpty()) ADD_FAILURE() << error.toStdString();
}

}  // namespace kq
