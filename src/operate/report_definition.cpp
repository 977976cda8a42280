/*
 * Reads a consolidated report's row from TBB_HDBF through a kept statement into a
 * ReportDefinition. Text fields are trimmed, the kind code is mapped to a ReportKind, and the row
 * and column counts are turned into ints. HasUsableArea then decides whether that area can be
 * operated on, and ReadUnitName supplies a unit's name.
 */
#include "operate/report_definition.h"

#include <QSqlQuery>
#include <cmath>
#include <limits>

#include "env/database.h"
#include "env/kept_statements.h"
#include "sheet/cell_range.h"

namespace kq {
namespace {

// Fractions cut off; a count no int holds (or not a number) reads as 0, which no area has.
int CountOf(const QVariant& value) {
  // For example, 12.9 becomes 12; a NaN fails both comparisons below and so reads as 0.
  const double count = std::trunc(value.toDouble());
  if (!(count >= std::numeric_limits<int>::min() && count <= std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(count);
}

}  // namespace

std::optional<ReportDefinition> ReadReportDefinition(QSqlDatabase db, const QString& report) {
  const Result<KeptQuery> run =
      RunKeptStatement(db,
                       QStringLiteral("SELECT FHBB_NO, FHBB_NAME, FBB_NO, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, "
                                      "FHBB_FRAME FROM TBB_HDBF WHERE FHBB_NO = ?"),
                       {report});
  if (!run) return std::nullopt;
  QSqlQuery& query = **run;
  // A report number with no row gives nullopt, the same as a failed statement.
  if (!query.next()) return std::nullopt;
  ReportDefinition definition;
  definition.number = query.value(0).toString().trimmed();
  definition.name = query.value(1).toString().trimmed();
  definition.baseReport = query.value(2).toString().trimmed();
  definition.unit = query.value(3).toString().trimmed();
  definition.kindCode = query.value(4).toString().trimmed();
  // The code is upper-cased before the look-up, so a lower-case stored code still maps; an unknown
  // code falls back to Daily.
  definition.kind = ReportKindFromCode(definition.kindCode.toUpper()).value_or(ReportKind::Daily);
  definition.rowCount = CountOf(query.value(5));
  definition.colCount = CountOf(query.value(6));
  definition.frame = query.value(7).toByteArray();
  return definition;
}

bool HasUsableArea(const ReportDefinition& definition) {
  return definition.rowCount >= 1 && definition.rowCount <= kMaxSheetRows && definition.colCount >= 1 &&
         definition.colCount <= kMaxSheetCols;
}

QString DamagedReportMessage(const QString& report) {
  // The trailing spaces are part of the message as shown.
  return QStringLiteral("报表[ ") + report + QStringLiteral(" ]已损坏.   ");
}

QString ReadUnitName(QSqlDatabase db, const QString& unit) {
  // Every opening of a report asks: a kept statement.
  const Result<KeptQuery> run = RunKeptStatement(db, QStringLiteral("SELECT FDW_NAME FROM TBB_DW WHERE FDW_NO = ?"), {unit});
  // A failed statement and an unknown unit both give an empty name.
  if (!run || !(*run)->next()) return {};
  return (*run)->value(0).toString().trimmed();
}

}  // namespace kq
