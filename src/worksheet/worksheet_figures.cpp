/*
 * Reads the stored figures a worksheet needs, each with one forward-only query at high numeric
 * precision: the member names from TBB_DW, the members' base-report figures from TBB_DATA and the
 * consolidated rows from TBB_HDATA. The member condition comes from MemberUnitCondition for
 * summation. Its SQL text is spliced into the statement while its values stay bound. A failed
 * query is not reported: it yields empty results, which read as zero figures or unknown unit
 * names.
 */
#include "worksheet/worksheet_figures.h"

#include <QSqlQuery>
#include <optional>

#include "env/database.h"
#include "env/report_db_dialect.h"
#include "operate/consolidation_queries.h"
#include "schema/units.h"

namespace kq {

namespace {

QSqlQuery ForwardQuery(QSqlDatabase db) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  return query;
}

std::optional<BoundSql> MembersOf(QSqlDatabase db, const QString& unit) {
  return MemberUnitCondition(QStringLiteral("FDW_NO"), unit, UnitTag(db, unit), MemberPurpose::Summation,
                             ReportDbDialect::Of(db));
}

// Both parts are trimmed and joined with a newline, so padded database values and the lookups in
// figure() meet on the same key. For example, "11 " and " A5" give "11\nA5".
QString FigureKey(const QString& unit, const QString& cell) { return unit.trimmed() + u'\n' + cell.trimmed(); }

// A value that AmountFromVariant cannot convert counts as 0.
Amount AmountAt(const QSqlQuery& query, int column) { return AmountFromVariant(query.value(column)).value_or(0); }

}  // namespace

// The list and its order come from MemberUnits. The name query only fills a lookup, so a code
// missing from TBB_DW, a failed query or an absent condition still gives a member, named
// kUnknownUnitName.
std::vector<MemberUnit> ReadMemberUnits(QSqlDatabase db, const QString& unit) {
  std::vector<MemberUnit> members;
  const QStringList codes = MemberUnits(db, unit, MemberPurpose::Summation);
  if (codes.isEmpty()) return members;
  QHash<QString, QString> names;
  if (const std::optional<BoundSql> condition = MembersOf(db, unit)) {
    QSqlQuery query = ForwardQuery(db);
    if (OpenOrExec(query, QStringLiteral("SELECT FDW_NO, FDW_NAME FROM TBB_DW WHERE %1").arg(condition->sql), QueryMode::Open,
                   condition->values)
            .ok()) {
      while (query.next()) names.insert(query.value(0).toString().trimmed(), query.value(1).toString().trimmed());
    }
  }
  for (const QString& code : codes) members.push_back({code, names.value(code, QString::fromUtf8(kUnknownUnitName))});
  return members;
}

// Without a member condition nothing is read, and every figure is 0. The values bind in the
// statement's order: the base report, the report whose items name the cells, year, month and day,
// then the condition's values. When two rows have the same unit and cell, the later row replaces
// the earlier one.
MemberFigures MemberFigures::Read(QSqlDatabase db, const QString& report, const QString& baseReport,
                                  const QString& unit, const PeriodKey& key) {
  MemberFigures figures;
  const std::optional<BoundSql> members = MembersOf(db, unit);
  if (!members) return figures;
  QVariantList values{baseReport, report, key.year, key.month, key.day};
  values += members->values;
  QSqlQuery query = ForwardQuery(db);
  if (!OpenOrExec(query,
                  QStringLiteral("SELECT FDW_NO, FCELL_ID, FDATA_VALUE FROM TBB_DATA WHERE FBB_NO = ?"
                                 " AND FCELL_ID IN (SELECT FITEM_DID FROM TBB_ITEM WHERE FHBB_NO = ?)"
                                 " AND FDATA_YEAR = ? AND FDATA_MON = ? AND FDATA_DAY = ? AND %1")
                      .arg(members->sql),
                  QueryMode::Open, values)
           .ok())
    return figures;
  while (query.next()) {
    figures.figures_.insert(FigureKey(query.value(0).toString(), query.value(1).toString()), AmountAt(query, 2));
  }
  return figures;
}

Amount MemberFigures::figure(const QString& unit, const QString& baseCell) const {
  return figures_.value(FigureKey(unit, baseCell), 0);
}

// Cell ids are normalised with CellIdKey. Only the first row returned for each key is kept, unlike
// MemberFigures, where the last one wins.
QHash<QString, ConsolidatedFigure> ReadConsolidatedFigures(QSqlDatabase db, const QString& report,
                                                           const QString& unit, const PeriodKey& key) {
  QHash<QString, ConsolidatedFigure> figures;
  QSqlQuery query = ForwardQuery(db);
  if (!OpenOrExec(query,
                  QStringLiteral("SELECT FHCELL_ID, FHDATA_VALUE, FHDATA_JVALUE, FHDATA_DVALUE, FHDATA_HVALUE"
                                 " FROM TBB_HDATA WHERE FHBB_NO = ? AND FHDW_NO = ? AND FHDATA_YEAR = ?"
                                 " AND FHDATA_MON = ? AND FHDATA_DAY = ?"),
                  QueryMode::Open, {report, unit, key.year, key.month, key.day})
           .ok())
    return figures;
  while (query.next()) {
    const QString cell = CellIdKey(query.value(0).toString());
    if (figures.contains(cell)) continue;
    figures.insert(cell, {AmountAt(query, 1), AmountAt(query, 2), AmountAt(query, 3), AmountAt(query, 4)});
  }
  return figures;
}

}  // namespace kq
