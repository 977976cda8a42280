#pragma once
// The one place for the report database's SQL that differs by product: the driver, connect
// options and per-connection set-up, column types, prefix matching, multi-row inserts and
// the work tables' creation, removal and existence test.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "env/bound_sql.h"
#include "env/sql_product.h"

namespace kq {

// Column types of the report tables. Text columns are VARCHAR, never CHAR: CHAR's blank
// padding would come back in every value read and spoil comparisons with bound values.
enum class ColumnType {
  Text,      // VARCHAR(width)
  LongText,  // widths the tables leave open
  Integer,
  WholeNumber,  // NUMERIC(width,0)
  Amount,       // NUMERIC(18,4)
  Rate,         // exchange rates, six decimals: NUMERIC(18,6); decimal text on SQLite, whose NUMERIC is binary
  Blob,
};

class ReportDbDialect {
 public:
  explicit ReportDbDialect(SqlProduct product) : product_(product) {}
  // The dialect of a connection: by its driver, or by DatabaseType() behind ODBC.
  static ReportDbDialect Of(const QSqlDatabase& db) { return ReportDbDialect(ProductOf(db)); }

  SqlProduct product() const { return product_; }

  // The Qt driver: SQLite and PostgreSQL natively, every other product through ODBC.
  QString driverName() const;
  // Connect options to add before opening, and statements to run right after.
  // SQLite: a busy timeout and the WAL journal, so that two processes can share the file.
  // PostgreSQL: statements kept prepared are still planned for their values on every run, as
  // a prefix or a period may change the best plan.
  QString connectOptions() const;
  QStringList sessionSetupStatements() const;

  QString columnType(ColumnType type, int width) const;

  // "column begins with prefix", where % and _ in the prefix are plain characters.
  BoundSql prefixCondition(const QString& column, const QString& prefix) const;
  // "column begins with prefix and is longer": one test per row where the summation reads
  // millions (a LIKE pattern with one more character, or a key range above the prefix itself).
  BoundSql longerPrefixCondition(const QString& column, const QString& prefix) const;

  // Rows one INSERT may carry in a multi-row VALUES list; 1 where the product has no such list.
  // Bounded so that a statement of 16 columns stays under SQLite's oldest limit of 999 values.
  int rowsPerInsert() const;

  // One statement inserting any number of rows, bound as one value (insertRowsValue), where
  // the product takes it: on PostgreSQL a JSON array of records typed by the table's own
  // columns, so decimal texts stay exact. std::nullopt elsewhere (rowsPerInsert applies).
  std::optional<QString> insertRowsSql(const QString& table, const QStringList& columns) const;
  // The value insertRowsSql binds: `values` holds the rows one after the other, a value per column.
  QString insertRowsValue(const QStringList& columns, const QVariantList& values) const;

  // The statement that makes a transaction wait for the advisory lock on `keyLiteral` (an SQL
  // literal) at most `waitSeconds`, in one round trip. std::nullopt where the product's write
  // lock already serializes the writers.
  std::optional<QString> lockKeySql(const QString& keyLiteral, int waitSeconds) const;

  // Work tables. On SQLite and PostgreSQL they are temporary tables of the connection, so one
  // accountant's window never sees or drops another's rows; elsewhere they are shared tables.
  QString createWorkTableCommand() const;  // "CREATE ... TABLE", the table's name and columns follow
  QString dropWorkTableSql(const QString& table) const;
  // The table exists when the first row's first column equals the table name exactly.
  // std::nullopt where the product has no test.
  std::optional<BoundSql> workTableExistsSql(const QString& table) const;

 private:
  SqlProduct product_;
};

}  // namespace kq
