#include "schema/work_tables.h"

#include <QSqlQuery>

#include "env/database.h"
#include "env/kept_statements.h"
#include "env/report_db_dialect.h"
#include "schema/schema.h"

namespace kq {

bool WorkTableExists(QSqlDatabase db, const QString& table) {
  const std::optional<BoundSql> test = ReportDbDialect::Of(db).workTableExistsSql(table);
  if (!test) return false;
  // Every consolidation run asks: a kept statement.
  const Result<KeptQuery> run = RunKeptStatement(db, test->sql, test->values);
  return run && (*run)->next() && (*run)->value(0).toString() == table;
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

Result<> EnsureHData2(QSqlDatabase db) {
  // Products without an existence test make it anew.
  if (WorkTableExists(db, QString::fromLatin1(kWorkTableHData2))) return {};
  return RecreateHData2(db);
}

}  // namespace kq
