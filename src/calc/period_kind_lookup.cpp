/*
 * Builds lookups that read a report's stored kind text from the consolidated or base report table,
 * running one query per call through the report database connection.
 */
#include "calc/period_kind_lookup.h"

#include <QSqlQuery>

#include "env/database.h"

namespace kq {

namespace {

QString ReadKind(const QString& sql, const QString& report) {
  QSqlQuery query(ReportDatabase());
  // A failed open or a missing row both give an empty string, which the callers treat as their
  // fallback kind.
  if (!OpenOrExec(query, sql + QLatin1Char(' ') + FilterSuffix(1), QueryMode::Open, {report}).ok()) return {};
  if (!query.next()) return {};
  return query.value(0).toString().trimmed();
}

}  // namespace

ReportKindLookup ReportKindsIn(ReportTable table) {
  const QString sql = table == ReportTable::Consolidated
                          ? QStringLiteral("select FHBB_DKIND from TBB_HDBF where FHBB_NO=?")
                          : QStringLiteral("select FBB_DKIND from TBB_DBF where FBB_NO=?");
  return [sql](const QString& report) { return ReadKind(sql, report); };
}

}  // namespace kq
