/*
 * Supplies the SQL text and connection settings that differ between database products, chosen by
 * product_. Conditions come back as BoundSql: text with "?" placeholders and the values to bind in
 * that order, so prefixes are bound, not spliced. Features a product lacks give std::nullopt or a
 * plain fallback.
 */
#include "env/report_db_dialect.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kq {
namespace {

// LIKE pattern for "begins with prefix" with '!' as the escape character.
QString EscapedLikePrefix(const QString& prefix, bool escapeBrackets) {
  QString pattern;
  pattern.reserve(prefix.size() * 2 + 1);
  for (const QChar c : prefix) {
    // '!' itself is escaped too: "A_1" gives "A!_1%". '[' starts a character class only in MS SQL
    // Server's LIKE.
    if (c == u'!' || c == u'%' || c == u'_' || (escapeBrackets && c == u'[')) pattern += u'!';
    pattern += c;
  }
  pattern += u'%';
  return pattern;
}

// The least text above every text that begins with prefix in code point order (SQLite's
// binary collation of UTF-8); empty when there is none.
QString PrefixUpperBound(const QString& prefix) {
  QList<uint> points = prefix.toUcs4();
  while (!points.isEmpty()) {
    uint last = points.takeLast();
    // A maximal last code point cannot grow, so it is dropped and the one before it is raised; an
    // empty or all-maximal prefix gives empty.
    if (last == 0x10FFFF) continue;
    ++last;
    if (last == 0xD800) last = 0xE000;  // surrogates are no characters
    // "AB" gives "AC": every text beginning with AB sorts from AB up to, but not including, AC.
    points.append(last);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
  }
  return {};
}

}  // namespace

QString ReportDbDialect::driverName() const {
  switch (product_) {
    case SqlProduct::Sqlite:
      return QStringLiteral("QSQLITE");
    case SqlProduct::Postgres:
      return QStringLiteral("QPSQL");
    default:
      return QStringLiteral("QODBC");
  }
}

QString ReportDbDialect::connectOptions() const {
  switch (product_) {
    case SqlProduct::Sqlite:
      // 10000 ms, the 10 seconds of kLockWaitSeconds; connect_timeout is in seconds and limits
      // only connecting.
      return QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
    case SqlProduct::Postgres:
      return QStringLiteral("connect_timeout=10");
    default:
      return {};
  }
}

QStringList ReportDbDialect::sessionSetupStatements() const {
  if (product_ == SqlProduct::Sqlite) return {QStringLiteral("PRAGMA journal_mode=WAL")};
  // Kept statements are prepared once; a custom plan makes the server plan each run for the values
  // actually bound.
  if (product_ == SqlProduct::Postgres) return {QStringLiteral("SET plan_cache_mode TO force_custom_plan")};
  return {};
}

QString ReportDbDialect::columnType(ColumnType type, int width) const {
  switch (type) {
    case ColumnType::Text:
      return QStringLiteral("VARCHAR(%1)").arg(width);
    case ColumnType::LongText:
      return QStringLiteral("TEXT");
    case ColumnType::Integer:
      return QStringLiteral("INTEGER");
    case ColumnType::WholeNumber:
      return QStringLiteral("NUMERIC(%1,0)").arg(width);
    case ColumnType::Amount:
      return QStringLiteral("NUMERIC(18,4)");
    case ColumnType::Rate:
      // SQLite's NUMERIC affinity would convert a bound decimal text to a number; TEXT keeps its
      // digits.
      return product_ == SqlProduct::Sqlite ? QStringLiteral("TEXT") : QStringLiteral("NUMERIC(18,6)");
    case ColumnType::Blob:
      return product_ == SqlProduct::Postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
  }
  return {};
}

BoundSql ReportDbDialect::prefixCondition(const QString& column, const QString& prefix) const {
  // SQLite's LIKE ignores case and no function test can use the data key; a key range is
  // exact under the binary collation and lets the key serve the summation.
  if (product_ == SqlProduct::Sqlite) {
    const QString bound = PrefixUpperBound(prefix);
    // No upper bound exists, so every text from the prefix up is taken.
    if (bound.isEmpty()) return {QStringLiteral("%1 >= ?").arg(column), {prefix}};
    return {QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column), {prefix, bound}};
  }
  return {QStringLiteral("%1 LIKE ? ESCAPE '!'").arg(column),
          {EscapedLikePrefix(prefix, product_ == SqlProduct::MsSql)}};
}

BoundSql ReportDbDialect::longerPrefixCondition(const QString& column, const QString& prefix) const {
  if (product_ == SqlProduct::Sqlite) {
    const QString bound = PrefixUpperBound(prefix);
    if (bound.isEmpty()) return {QStringLiteral("%1 > ?").arg(column), {prefix}};
    // Strictly above the prefix: "AB" takes "ABC" but not "AB" or "AC".
    return {QStringLiteral("(%1 > ? AND %1 < ?)").arg(column), {prefix, bound}};
  }
  QString pattern = EscapedLikePrefix(prefix, product_ == SqlProduct::MsSql);
  // The '_' before the final '%' demands at least one more character: "AB" gives "AB_%".
  pattern.insert(pattern.size() - 1, u'_');
  return {QStringLiteral("%1 LIKE ? ESCAPE '!'").arg(column), {pattern}};
}

int ReportDbDialect::rowsPerInsert() const {
  switch (product_) {
    case SqlProduct::Sqlite:
    case SqlProduct::Postgres:
    case SqlProduct::MsSql:
      return 60;
    default:
      return 1;
  }
}

std::optional<QString> ReportDbDialect::insertRowsSql(const QString& table, const QStringList& columns) const {
  if (product_ != SqlProduct::Postgres) return std::nullopt;
  const QString names = columns.join(QStringLiteral(", "));
  // The batch is one JSON array bound to the single "?". The NULL cast gives
  // json_populate_recordset the table's row type, which converts each key's value. %2 fills both
  // column lists.
  return QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM json_populate_recordset(CAST(NULL AS %1), ?)")
      .arg(table, names);
}

QString ReportDbDialect::insertRowsValue(const QStringList& columns, const QVariantList& values) const {
  // The records' keys are the columns as the server stores unquoted names: in lower case.
  QStringList keys;
  for (const QString& column : columns) keys << column.toLower();
  QJsonArray rows;
  // values holds rows back to back, columns.size() each; a partial last row is dropped, so 2
  // columns and 5 values give 2 rows.
  for (qsizetype first = 0; first + columns.size() <= values.size(); first += columns.size()) {
    QJsonObject row;
    for (qsizetype i = 0; i < columns.size(); ++i) {
      const QVariant& value = values[first + i];
      // A null variant becomes JSON null, which reads as SQL NULL.
      row.insert(keys[i], value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue::fromVariant(value));
    }
    rows.append(row);
  }
  return QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

std::optional<QString> ReportDbDialect::lockKeySql(const QString& keyLiteral, int waitSeconds) const {
  // keyLiteral is spliced as written, so it must already be an SQL literal. hashtextextended turns
  // it into the advisory key, which is held until the transaction ends. waitSeconds 10 gives
  // '10s'.
  if (product_ != SqlProduct::Postgres) return std::nullopt;
  // The timeout is set for this transaction in the subquery, which runs before the wait.
  return QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(%1, 0)) FROM"
                        " (SELECT set_config('lock_timeout', '%2s', true)) AS timeout")
      .arg(keyLiteral)
      .arg(waitSeconds);
}

QString ReportDbDialect::createWorkTableCommand() const {
  switch (product_) {
    case SqlProduct::Sqlite:
      // SQLite and PostgreSQL temporary tables belong to the connection and vanish when it closes;
      // other products create a regular table.
      return QStringLiteral("CREATE TEMP TABLE");
    case SqlProduct::Postgres:
      return QStringLiteral("CREATE TEMPORARY TABLE");
    default:
      return QStringLiteral("CREATE TABLE");
  }
}

QString ReportDbDialect::dropWorkTableSql(const QString& table) const {
  // Qualified, so that only the connection's own temporary table can be meant.
  switch (product_) {
    case SqlProduct::Sqlite:
      return QStringLiteral("DROP TABLE IF EXISTS temp.") + table;
    case SqlProduct::Postgres:
      return QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + table;
    default:
      // Without IF EXISTS this fails when the table is absent.
      return QStringLiteral("DROP TABLE ") + table;
  }
}

std::optional<BoundSql> ReportDbDialect::workTableExistsSql(const QString& table) const {
  switch (product_) {
    case SqlProduct::MsSql:
      return BoundSql{QStringLiteral("Select Name from Sysobjects where name=?"), {table}};
    case SqlProduct::Oracle:
      return BoundSql{QStringLiteral("Select Name from Sys.obj$ where name=? and owner#=(select user# "
                                     "from sys.user$ where name='KQBBDATA')"),
                      {table}};
    case SqlProduct::Sqlite:
      // sqlite_temp_master lists only the connection's temporary tables.
      return BoundSql{QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table' AND name = ?"), {table}};
    case SqlProduct::Postgres:
      // PostgreSQL folds unquoted names to lower case; answer in the name's written form.
      return BoundSql{QStringLiteral("SELECT upper(relname) FROM pg_class "
                                     "WHERE relnamespace = pg_my_temp_schema() AND relname = lower(?)"),
                      {table}};
    default:
      return std::nullopt;
  }
}

}  // namespace kq
