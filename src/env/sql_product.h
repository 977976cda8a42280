#pragma once
// The database products whose SQL differs: the report database's (ReportDbDialect), the
// macro translation's template columns and the data-fetch sources' dialects all choose by it.

#include <QSqlDatabase>
#include <QString>
#include <cstddef>

namespace kq {

// The first six have SQL of their own, in this order (the macro table's columns follow it);
// Other stands for any product that is none of them.
enum class SqlProduct { MsSql, Sybase, Oracle, Db2, Sqlite, Postgres, Other };
inline constexpr std::size_t kNamedSqlProducts = 6;

// From a database type as kept by DatabaseType() ("MSSQL", "SYBASE", "ORACLE", "DB2",
// "SQLITE"; "PGSQL" and "POSTGRES" are PostgreSQL); Other for empty or unknown types.
SqlProduct ProductOf(const QString& databaseType);
// From an open connection's driver (SQLite, PostgreSQL); other drivers by DatabaseType().
SqlProduct ProductOf(const QSqlDatabase& db);

}  // namespace kq
