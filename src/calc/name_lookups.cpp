/*
 * Answers the description lookups with single parameterised queries on the report database: only
 * the first row is read, texts are trimmed, and a failing query or an absent row both give the
 * declared fallback. Base and consolidated cell lookups differ only in the table and columns
 * ReportSide picks.
 */
#include <QSqlQuery>
#include <QVariant>
#include <optional>

#include "calc/descriptions.h"
#include "env/database.h"

namespace kq {

namespace {

// The first row of a bound lookup on the report database; nothing when absent or failing.
std::optional<QSqlQuery> FirstRow(const QString& sql, const QVariantList& values) {
  QSqlQuery query(ReportDatabase());
  // Only one row is ever read, so a forward-only query is enough.
  query.setForwardOnly(true);
  // A failing query and an empty result are treated alike.
  if (!OpenQuery(query, sql, values).ok() || !query.next()) return std::nullopt;
  return query;
}

std::optional<QString> FirstText(const QString& sql, const QString& value) {
  const auto row = FirstRow(sql, {value});
  if (!row) return std::nullopt;
  return row->value(0).toString().trimmed();
}

}  // namespace

QString UnitName(const QString& unit) {
  // Keys are trimmed before binding, so padding around the caller's code does not miss the row.
  return FirstText(QStringLiteral("SELECT FDW_NAME FROM TBB_DW WHERE FDW_NO = ?"), unit.trimmed())
      .value_or(QStringLiteral("未知单位"));
}

QString ReportName(const QString& report) {
  return FirstText(QStringLiteral("SELECT FBB_NAME FROM TBB_DBF WHERE FBB_NO = ?"), report.trimmed())
      .value_or(QStringLiteral("未知报表"));
}

QString ReportKindCode(const QString& report) {
  return FirstText(QStringLiteral("SELECT FBB_DKIND FROM TBB_DBF WHERE FBB_NO = ?"), report.trimmed())
      .value_or(QStringLiteral(" "));
}

CellPlace CellPosition(const QString& cellId, const QString& report, ReportSide side) {
  const QString sql = side == ReportSide::Base
                          ? QStringLiteral("SELECT FCELL_RNO, FCELL_CNO FROM TBB_CELL WHERE FCELL_ID = ? AND FBB_NO = ?")
                          : QStringLiteral(
                                "SELECT FHCELL_RNO, FHCELL_CNO FROM TBB_HCELL WHERE FHCELL_ID = ? AND FHBB_NO = ?");
  const auto row = FirstRow(sql, {cellId.trimmed(), report.trimmed()});
  if (!row) return {};
  // Row and column are read as doubles and rounded, so a stored 7.0 gives 7.
  return {qRound(row->value(0).toDouble()), qRound(row->value(1).toDouble())};
}

QString CellCode(const QString& cellId, const QString& report, ReportSide side) {
  const QString sql = side == ReportSide::Base
                          ? QStringLiteral("SELECT FCELL_QSM FROM TBB_CELL WHERE FCELL_ID = ? AND FBB_NO = ?")
                          : QStringLiteral("SELECT FHCELL_QSM FROM TBB_HCELL WHERE FHCELL_ID = ? AND FHBB_NO = ?");
  const auto row = FirstRow(sql, {cellId.trimmed(), report.trimmed()});
  if (!row) return {};
  return row->value(0).toString().trimmed();
}

}  // namespace kq
