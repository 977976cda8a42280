#pragma once
// A fresh, empty report database with the schema created, on SQLite (always) and on
// PostgreSQL (whenever PGHOST is set; connection from the PG* environment variables).
//
// Parameterised tests derive from ReportDbTest and instantiate with one line:
//   class UnitTest : public kq::ReportDbTest {};
//   TEST_P(UnitTest, ...) { ... db() ... }
//   KQ_INSTANTIATE_REPORT_DB_TEST(UnitTest);
// A PostgreSQL case without PGHOST is reported as skipped.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace kq {

enum class Backend { Sqlite, Postgres };

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);
bool PostgresAvailable();

// Creates the database in its constructor and drops it in its destructor. The test's own
// connection has a unique name; the same database is also the report connection "KQTYBBDB"
// (ReportDatabase()), with DatabaseType() "SQLITE" or "PGSQL" for as long as it lives.
// Temporary tables belong to one connection: use one of the two consistently.
class ScratchReportDatabase {
 public:
  explicit ScratchReportDatabase(Backend backend);
  ~ScratchReportDatabase();
  ScratchReportDatabase(const ScratchReportDatabase&) = delete;
  ScratchReportDatabase& operator=(const ScratchReportDatabase&) = delete;

  // Empty when the database is ready; otherwise why not.
  const QString& error() const { return error_; }
  Backend backend() const { return backend_; }
  QSqlDatabase db() const;
  const QString& connectionName() const { return connectionName_; }
  // The database's file (SQLite) or name (PostgreSQL).
  const QString& databaseName() const { return databaseName_; }

  // Opens one more connection to the same database, closed by the destructor: a second
  // window, or a second accountant.
  QSqlDatabase openExtraConnection();

 private:
  QString createDatabase();
  QString addConnection(const QString& name);
  void dropDatabase();

  Backend backend_;
  QString error_;
  QString connectionName_;
  QString databaseName_;
  QStringList connections_;
  QString previousDatabaseType_;
  std::unique_ptr<QTemporaryDir> directory_;
};

// Runs `work` on a thread of its own, with a connection of that thread to the database (a
// connection belongs to the thread that opened it): another accountant at the same moment.
// Join the thread before the database goes.
std::thread StartWithOwnConnection(const ScratchReportDatabase& database, std::function<void(QSqlDatabase)> work);

// Writes a settings file (KQTYBB.INI, GBK) at `path` naming the database, for the host
// program run as a child process (PostgreSQL: server and user from the PG* environment).
void WriteHostSettings(const ScratchReportDatabase& database, const QString& path);

class ReportDbTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;

  QSqlDatabase db() const { return database_->db(); }
  ScratchReportDatabase& database() { return *database_; }
  Backend backend() const { return GetParam(); }

  // Runs a statement on db() and fails the test when it fails.
  void Exec(const QString& sql, const QVariantList& values = {});

 private:
  std::unique_ptr<ScratchReportDatabase> database_;
};

}  // namespace kq

#define KQ_INSTANTIATE_REPORT_DB_TEST(Suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::testing::Values(kq::Backend::Sqlite, kq::Backend::Postgres), \
                           kq::BackendName)
