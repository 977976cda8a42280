#include "schema/work_tables.h"

#include <QSqlQuery>

#include "env/database.h"
#include "env/report_db_dialect.h"
#include "schema/schema.h"

namespace kq {

bool WorkTableExists(QSqlDatabase db, const QString& table) {
  const std::optional<BoundSql> test = ReportDbDialect::Of(db).workTableExistsSql(table);
  if (!test) return false;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!OpenOrExec(query, test->sql, QueryMode::Open, test->values).ok()) return false;
  return query.next() && query.value(0).toString() == table;
}

void DropHData2(QSqlDatabase db) {
  const ReportDbDialect dialect = ReportDbDialect::Of(db);
  const QString table = QString::fromLatin1(kWorkTableHData2);
  // Products without an existence test get a plain attempt.
  if (dialect.workTableExistsSql(table) && !WorkTableExists(db, table)) return;
  QSqlQuery query(db);
  static_cast<void>(OpenOrExec(query, dialect.dropWorkTableSql(table), QueryMode::Execute));
}

Result<> RecreateHData2(QSqlDatabase db) {
  DropHData2(db);
  QSqlQuery query(db);
  return OpenOrExec(query, CreateHData2Sql(ReportDbDialect::Of(db)), QueryMode::Execute);
}

}  // namespace kq
