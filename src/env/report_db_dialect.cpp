#include "env/sql_dialect.h"

#include "env/database.h"

namespace kq {
namespace {

// The statement the operation window runs on products that keep TBB_HDATA2 as a shared table.
const QString kHData2SharedCreate = QStringLiteral(
    "Create Table TBB_HDATA2 (FHBB_NO Varchar(4),FHCELL_RNO Numeric(8,0),FHCELL_CNO Numeric(3,0),"
    "FHCELL_ID Varchar(8),FHDW_NO Varchar(10),FHDATA_YEAR Numeric(4,0),FHDATA_MON Numeric(2,0),"
    "FHDATA_DAY Numeric(2,0),FHDATA_JVALUE Numeric(18,4) NULL,FHDATA_DVALUE Numeric (18,4) NULL,"
    "FHDATA_HVALUE Numeric (18,4) NULL PRIMARY KEY (FHBB_NO,FHCELL_ID,FHDW_NO,FHDATA_YEAR,"
    "FHDATA_MON,FHDATA_DAY))");

// Same columns as a temporary table of the connection.
const QString kHData2TemporaryColumns = QStringLiteral(
    " TBB_HDATA2 (FHBB_NO VARCHAR(4), FHCELL_RNO NUMERIC(8,0), FHCELL_CNO NUMERIC(3,0), "
    "FHCELL_ID VARCHAR(8), FHDW_NO VARCHAR(10), FHDATA_YEAR NUMERIC(4,0), FHDATA_MON NUMERIC(2,0), "
    "FHDATA_DAY NUMERIC(2,0), FHDATA_JVALUE NUMERIC(18,4) NULL, FHDATA_DVALUE NUMERIC(18,4) NULL, "
    "FHDATA_HVALUE NUMERIC(18,4) NULL, PRIMARY KEY (FHBB_NO, FHCELL_ID, FHDW_NO, FHDATA_YEAR, "
    "FHDATA_MON, FHDATA_DAY))");

// LIKE pattern for "begins with prefix" with '!' as the escape character.
QString EscapedLikePrefix(const QString& prefix, bool escapeBrackets) {
  QString pattern;
  pattern.reserve(prefix.size() * 2 + 1);
  for (const QChar c : prefix) {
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
    if (last == 0x10FFFF) continue;
    ++last;
    if (last == 0xD800) last = 0xE000;  // surrogates are no characters
    points.append(last);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
  }
  return {};
}

}  // namespace

SqlProduct ProductOf(const QString& databaseType) {
  const QString type = databaseType.trimmed().toUpper();
  if (type == QLatin1String("MSSQL")) return SqlProduct::MsSql;
  if (type == QLatin1String("ORACLE")) return SqlProduct::Oracle;
  if (type == QLatin1String("SQLITE")) return SqlProduct::Sqlite;
  if (type == QLatin1String("PGSQL") || type == QLatin1String("POSTGRES")) return SqlProduct::Postgres;
  return SqlProduct::Other;
}

SqlProduct ProductOf(const QSqlDatabase& db) {
  const QString driver = db.driverName();
  if (driver == QLatin1String("QSQLITE")) return SqlProduct::Sqlite;
  if (driver == QLatin1String("QPSQL")) return SqlProduct::Postgres;
  return ProductOf(DatabaseType());
}

QString ColumnTypeSql(ColumnType type, int width, SqlProduct product) {
  switch (type) {
    case ColumnType::Text:
      return QStringLiteral("VARCHAR(%1)").arg(width);
    case ColumnType::LongText:
      return QStringLiteral("TEXT");
    case ColumnType::Integer:
      return QStringLiteral("INTEGER");
    case ColumnType::Amount:
      return QStringLiteral("NUMERIC(18,4)");
    case ColumnType::Blob:
      return product == SqlProduct::Postgres ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
  }
  return {};
}

QString ConnectOptions(SqlProduct product) {
  switch (product) {
    case SqlProduct::Sqlite:
      return QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000");
    case SqlProduct::Postgres:
      return QStringLiteral("connect_timeout=10");
    default:
      return {};
  }
}

QStringList SessionSetupStatements(SqlProduct product) {
  if (product == SqlProduct::Sqlite) return {QStringLiteral("PRAGMA journal_mode=WAL")};
  return {};
}

BoundSql PrefixCondition(const QString& column, const QString& prefix, SqlProduct product) {
  // SQLite's LIKE ignores case and no function test can use the data key; a key range is
  // exact under the binary collation and lets the key serve the summation.
  if (product == SqlProduct::Sqlite) {
    const QString bound = PrefixUpperBound(prefix);
    if (bound.isEmpty()) return {QStringLiteral("%1 >= ?").arg(column), {prefix}};
    return {QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column), {prefix, bound}};
  }
  return {QStringLiteral("%1 LIKE ? ESCAPE '!'").arg(column),
          {EscapedLikePrefix(prefix, product == SqlProduct::MsSql)}};
}

int RowsPerInsert(SqlProduct product) {
  switch (product) {
    case SqlProduct::Sqlite:
    case SqlProduct::Postgres:
    case SqlProduct::MsSql:
      return 60;
    default:
      return 1;
  }
}

QString CreateHData2Sql(SqlProduct product) {
  switch (product) {
    case SqlProduct::Sqlite:
      return QStringLiteral("CREATE TEMP TABLE") + kHData2TemporaryColumns;
    case SqlProduct::Postgres:
      return QStringLiteral("CREATE TEMPORARY TABLE") + kHData2TemporaryColumns;
    default:
      return kHData2SharedCreate;
  }
}

QString DropHData2Sql(SqlProduct product) {
  // Qualified, so that only the connection's own temporary table can be meant.
  switch (product) {
    case SqlProduct::Sqlite:
      return QStringLiteral("DROP TABLE IF EXISTS temp.TBB_HDATA2");
    case SqlProduct::Postgres:
      return QStringLiteral("DROP TABLE IF EXISTS pg_temp.TBB_HDATA2");
    default:
      return QStringLiteral("Drop Table TBB_HDATA2");
  }
}

std::optional<BoundSql> TableExistsSql(const QString& table, SqlProduct product) {
  switch (product) {
    case SqlProduct::MsSql:
      return BoundSql{QStringLiteral("Select Name from Sysobjects where name=?"), {table}};
    case SqlProduct::Oracle:
      return BoundSql{QStringLiteral("Select Name from Sys.obj$ where name=? and owner#=(select user# "
                                     "from sys.user$ where name='KQBBDATA')"),
                      {table}};
    case SqlProduct::Sqlite:
      return BoundSql{
          QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table' AND name = ?"),
          {table}};
    case SqlProduct::Postgres:
      // PostgreSQL folds unquoted names to lower case; answer in the name's written form.
      return BoundSql{QStringLiteral("SELECT upper(relname) FROM pg_class "
                                     "WHERE relnamespace = pg_my_temp_schema() AND relname = lower(?)"),
                      {table}};
    case SqlProduct::Other:
      break;
  }
  return std::nullopt;
}

}  // namespace kq
