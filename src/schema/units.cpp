/*
 * Finds the member units of a consolidating unit. UnitTag reads the unit's FDW_TAG.
 * MemberUnitCondition turns the tag and purpose into a bound SQL condition. MemberUnits runs that
 * condition against TBB_DW for a "D" unit, or against TBB_DWFZ for a group.
 */
#include "schema/units.h"

#include <QSqlQuery>

#include "env/database.h"
#include "env/kept_statements.h"
#include "schema/tables.h"

namespace kq {
namespace {

// A failed query gives the same empty list as a unit without members.
QStringList ReadCodes(QSqlDatabase db, const BoundSql& statement) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  QStringList codes;
  if (!OpenOrExec(query, statement.sql, QueryMode::Open, statement.values).ok()) return codes;
  while (query.next()) codes << query.value(0).toString().trimmed();
  return codes;
}

}  // namespace

std::optional<BoundSql> MemberUnitCondition(const QString& column, const QString& unitCode, const QString& tag,
                                            MemberPurpose purpose, const ReportDbDialect& dialect) {
  const QString code = tag.trimmed().toUpper();
  if (code == QLatin1String(kUnitTagUnit)) {
    return purpose == MemberPurpose::Summation ? dialect.longerPrefixCondition(column, unitCode)
                                               : dialect.prefixCondition(column, unitCode);
  }
  // An empty tag, which UnitTag returns for an unknown unit, reads as a group under Summation and
  // is looked up in TBB_DWFZ. Under Elimination it gives no members.
  if (purpose == MemberPurpose::Elimination && code != QLatin1String(kUnitTagGroup)) return std::nullopt;
  return BoundSql{QStringLiteral("%1 IN (SELECT FDW_NO FROM TBB_DWFZ WHERE FDW_ZNO = ?)").arg(column), {unitCode}};
}

QString UnitTag(QSqlDatabase db, const QString& unitCode) {
  // Every consolidation run asks twice: a kept statement.
  const Result<KeptQuery> run =
      RunKeptStatement(db, QStringLiteral("SELECT FDW_TAG FROM TBB_DW WHERE FDW_NO = ?"), {unitCode});
  if (!run || !(*run)->next()) return {};
  return (*run)->value(0).toString().trimmed();
}

QStringList MemberUnits(QSqlDatabase db, const QString& unitCode, MemberPurpose purpose) {
  const QString tag = UnitTag(db, unitCode);
  const std::optional<BoundSql> condition =
      MemberUnitCondition(QStringLiteral("FDW_NO"), unitCode, tag, purpose, ReportDbDialect::Of(db));
  if (!condition) return {};
  const bool prefix = tag.toUpper() == QLatin1String(kUnitTagUnit);
  const QString table = prefix ? QStringLiteral("TBB_DW") : QStringLiteral("TBB_DWFZ");
  // For a group the outer table is TBB_DWFZ itself, so DISTINCT keeps each member code once even
  // when several of its rows hold it.
  const QString sql = QStringLiteral("SELECT DISTINCT FDW_NO FROM %1 WHERE %2 ORDER BY FDW_NO").arg(table, condition->sql);
  return ReadCodes(db, {sql, condition->values});
}

}  // namespace kq
