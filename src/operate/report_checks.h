#pragma once
// What a command checks before it works on a consolidated report, a unit and a period, with
// the system's messages: nothing is done for a report, unit or period that is not there.

#include <QSqlDatabase>
#include <QString>

#include "env/result.h"
#include "operate/report_definition.h"

namespace kq {

// The report's row, with a frame that loads. Fails with "报表[ <no> ]不存在." or
// "报表[ <no> ]已损坏.".
Result<ReportDefinition> ReadWorkableReport(QSqlDatabase db, const QString& report);

// The unit has a row in TBB_DW. Fails with "单位[ <code> ]不存在.".
Result<> CheckUnitKnown(QSqlDatabase db, const QString& unit);

// The unit is known and is one of the report's consolidating units (ReportUnits, compared
// without regard to case, as the operation does). Fails with CheckUnitKnown's message or
// "单位“<code>”没有定义合并报表“<no>”".
// The unit's code as the report lists it.
Result<QString> CheckConsolidatingUnit(QSqlDatabase db, const ReportDefinition& report, const QString& unit);

}  // namespace kq
