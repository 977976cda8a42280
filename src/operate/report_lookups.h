#pragma once
// The look-ups of the report and unit choosers: code and name of the consolidated reports
// (TBB_HDBF) and of the units (TBB_DW), trimmed, in the order the database gives them.

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "env/result.h"

namespace kq {

struct CodeAndName {
  QString code;
  QString name;
};

// FHBB_NO and FHBB_NAME of every consolidated report.
Result<std::vector<CodeAndName>> ListConsolidatedReports(QSqlDatabase db);
// FDW_NO and FDW_NAME of every unit.
Result<std::vector<CodeAndName>> ListUnits(QSqlDatabase db);
// The consolidating units of a report (ReportUnits), each with its FDW_NAME (empty when the
// unit is unknown); none when the report has no row.
Result<std::vector<CodeAndName>> ListConsolidatingUnits(QSqlDatabase db, const QString& report);

// The first unit (report) whose code is `text` or whose name begins with it; std::nullopt
// when none.
Result<std::optional<CodeAndName>> FindUnit(QSqlDatabase db, const QString& text);
Result<std::optional<CodeAndName>> FindConsolidatedReport(QSqlDatabase db, const QString& text);

}  // namespace kq
