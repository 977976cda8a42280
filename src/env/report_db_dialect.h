#pragma once
// The one place for SQL that differs by database product: column types, per-connection
// set-up, prefix matching, and the work table TBB_HDATA2 with its existence test.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kq {

enum class SqlProduct { MsSql, Oracle, Sqlite, Postgres, Other };

// From a database type as kept by DatabaseType(): "PGSQL" and "POSTGRES" are PostgreSQL.
SqlProduct ProductOf(const QString& databaseType);
// From an open connection's driver (SQLite, PostgreSQL); other drivers by DatabaseType().
SqlProduct ProductOf(const QSqlDatabase& db);

// A statement or condition with the values of its "?" placeholders, in order.
struct BoundSql {
  QString sql;
  QVariantList values;
};

// Column types of the permanent tables. Text columns are VARCHAR, never CHAR: CHAR's blank
// padding would come back in every value read and spoil comparisons with bound values.
enum class ColumnType { Text, LongText, Integer, Amount, Blob };
QString ColumnTypeSql(ColumnType type, int width, SqlProduct product);

// Connect options to add before opening, and statements to run right after.
// SQLite: a busy timeout and the WAL journal, so that two processes can share the file.
QString ConnectOptions(SqlProduct product);
QStringList SessionSetupStatements(SqlProduct product);

// "column begins with prefix", where % and _ in the prefix are plain characters.
BoundSql PrefixCondition(const QString& column, const QString& prefix, SqlProduct product);

// Rows one INSERT may carry in a multi-row VALUES list; 1 where the product has no such list.
// Bounded so that a statement of 16 columns stays under SQLite's oldest limit of 999 values.
int RowsPerInsert(SqlProduct product);

// Work table TBB_HDATA2 of the operation window. On SQLite and PostgreSQL it is a temporary
// table of the connection, so one accountant's window never sees or drops another's rows.
inline constexpr const char* kWorkTableHData2 = "TBB_HDATA2";
QString CreateHData2Sql(SqlProduct product);
QString DropHData2Sql(SqlProduct product);

// Existence test of a work table: the table exists when the first row's first column equals
// the table name exactly. std::nullopt where the product has no test.
std::optional<BoundSql> TableExistsSql(const QString& table, SqlProduct product);

}  // namespace kq
