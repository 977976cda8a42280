/*
 * Maps a database type name, or an open connection, to the product whose SQL applies.
 */
#include "env/sql_product.h"

#include "env/database.h"

namespace kq {

SqlProduct ProductOf(const QString& databaseType) {
  // Matching ignores case and surrounding blanks, so " pgsql " gives Postgres.
  const QString type = databaseType.trimmed().toUpper();
  if (type == QLatin1String("MSSQL")) return SqlProduct::MsSql;
  if (type == QLatin1String("SYBASE")) return SqlProduct::Sybase;
  if (type == QLatin1String("ORACLE")) return SqlProduct::Oracle;
  if (type == QLatin1String("DB2")) return SqlProduct::Db2;
  if (type == QLatin1String("SQLITE")) return SqlProduct::Sqlite;
  if (type == QLatin1String("PGSQL") || type == QLatin1String("POSTGRES")) return SqlProduct::Postgres;
  return SqlProduct::Other;
}

SqlProduct ProductOf(const QSqlDatabase& db) {
  const QString driver = db.driverName();
  if (driver == QLatin1String("QSQLITE")) return SqlProduct::Sqlite;
  if (driver == QLatin1String("QPSQL")) return SqlProduct::Postgres;
  // The driver decides for SQLite and PostgreSQL; any other driver, ODBC among them, falls back to
  // the type name kept by DatabaseType().
  return ProductOf(DatabaseType());
}

}  // namespace kq
