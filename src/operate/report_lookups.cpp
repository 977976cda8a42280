/*
 * Serves the chooser look-ups over TBB_HDBF and TBB_DW. One helper runs a query and collects
 * trimmed code and name pairs from its first two columns. First keeps only the first pair of such
 * a result and passes a failure on unchanged. The consolidating-unit list builds a minimal
 * definition from the report's unit column and asks ReportUnits for the codes.
 */
#include "operate/report_lookups.h"

#include <QSqlQuery>

#include "env/database.h"
#include "operate/report_definition.h"
#include "operate/report_units.h"

namespace kq {
namespace {

Result<std::vector<CodeAndName>> ReadCodesAndNames(QSqlDatabase db, const QString& sql,
                                                   const QVariantList& values = {}) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // A query error comes back as a Failure, never as an empty list.
  if (const QString error = OpenOrExec(query, sql, QueryMode::Open, values).error(); !error.isEmpty()) return Failure(error);
  std::vector<CodeAndName> rows;
  while (query.next()) rows.push_back({query.value(0).toString().trimmed(), query.value(1).toString().trimmed()});
  return rows;
}

Result<std::optional<CodeAndName>> First(Result<std::vector<CodeAndName>> rows) {
  if (!rows) return Failure(rows.error());
  // No rows is a success holding no value, which callers can tell apart from a failed query.
  if (rows->empty()) return std::optional<CodeAndName>();
  return std::optional<CodeAndName>(rows->front());
}

}  // namespace

Result<std::vector<CodeAndName>> ListConsolidatedReports(QSqlDatabase db) {
  return ReadCodesAndNames(db, QStringLiteral("select FHBB_NO,FHBB_NAME from TBB_HDBF"));
}

Result<std::vector<CodeAndName>> ListUnits(QSqlDatabase db) {
  return ReadCodesAndNames(db, QStringLiteral("select FDW_NO,FDW_NAME from TBB_DW"));
}

Result<std::vector<CodeAndName>> ListConsolidatingUnits(QSqlDatabase db, const QString& report) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (const QString error = OpenOrExec(query, QStringLiteral("select FHDW_NO from TBB_HDBF where FHBB_NO=?"), QueryMode::Open,
                                       {report}).error();
      !error.isEmpty())
    return Failure(error);
  // A report with no row gives an empty list, not an error.
  if (!query.next()) return std::vector<CodeAndName>();
  // Only the number and the consolidating unit are filled in, which is all this query reads from
  // TBB_HDBF.
  ReportDefinition definition;
  definition.number = report;
  definition.unit = query.value(0).toString().trimmed();
  // The query is finished before ReportUnits and ReadUnitName run their own statements on the same
  // connection.
  query.finish();
  const Result<QStringList> codes = ReportUnits(db, definition);
  if (!codes) return Failure(codes.error());
  std::vector<CodeAndName> units;
  // Each code costs one more name query.
  for (const QString& code : *codes) units.push_back({code, ReadUnitName(db, code)});
  return units;
}

Result<std::optional<CodeAndName>> FindUnit(QSqlDatabase db, const QString& text) {
  // The text matches either the code exactly or a prefix of the name; a % or _ inside the text
  // also acts as a LIKE wildcard.
  return First(ReadCodesAndNames(
      db, QStringLiteral("select FDW_NO,FDW_NAME from TBB_DW where (FDW_NO=? or FDW_NAME like ?)"),
      {text, text + u'%'}));
}

Result<std::optional<CodeAndName>> FindConsolidatedReport(QSqlDatabase db, const QString& text) {
  return First(ReadCodesAndNames(
      db, QStringLiteral("select FHBB_NO,FHBB_NAME from TBB_HDBF where (FHBB_NO=? or FHBB_NAME like ?)"),
      {text, text + u'%'}));
}

}  // namespace kq
