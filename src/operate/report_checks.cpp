/*
 * Holds the checks a command makes before it works. The report's row is read and its frame is
 * test-loaded into a throwaway workbook. A unit is looked up in TBB_DW and then matched against
 * the report's consolidating units.
 */
#include "operate/report_checks.h"

#include <QSqlQuery>
#include <exception>

#include "operate/report_units.h"
#include "schema/frame_storage.h"
#include "sheet/workbook.h"

namespace kq {

Result<ReportDefinition> ReadWorkableReport(QSqlDatabase db, const QString& report) {
  const QString number = report.trimmed();
  std::optional<ReportDefinition> definition = ReadReportDefinition(db, number);
  if (!definition) return Failure(QStringLiteral("报表[ %1 ]不存在.").arg(number));
  try {
    // The book is built only to show that the frame loads; any std::exception from loading counts
    // as a damaged report.
    Workbook book;
    LoadFrameFromBytes(book, definition->frame);
  } catch (const std::exception&) {
    return Failure(QStringLiteral("报表[ %1 ]已损坏.").arg(number));
  }
  return *std::move(definition);
}

Result<> CheckUnitKnown(QSqlDatabase db, const QString& unit) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  query.prepare(QStringLiteral("SELECT FDW_NO FROM TBB_DW WHERE FDW_NO = ?"));
  query.addBindValue(unit.trimmed());
  // A query that fails reads the same as a unit that has no row.
  if (!query.exec() || !query.next()) return Failure(QStringLiteral("单位[ %1 ]不存在.").arg(unit.trimmed()));
  return {};
}

Result<QString> CheckConsolidatingUnit(QSqlDatabase db, const ReportDefinition& report, const QString& unit) {
  if (Result<> known = CheckUnitKnown(db, unit); !known) return Failure(known.error());
  const Result<QStringList> units = ReportUnits(db, report);
  if (!units) return Failure(units.error());
  // MatchingUnit gives the code as the report lists it, or empty when none matches, so callers go
  // on with the report's spelling of the code.
  const QString code = MatchingUnit(*units, unit);
  if (code.isEmpty())
    return Failure(QStringLiteral("单位“%1”没有定义合并报表“%2”").arg(unit.trimmed(), report.number));
  return code;
}

}  // namespace kq
