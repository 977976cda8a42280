#pragma once
// The options the commands on a consolidated report share, declared once so that they read
// the same everywhere.

#include <QSqlDatabase>

#include "cli/options.h"
#include "env/result.h"
#include "operate/report_checks.h"

namespace kq::commands {

inline cli::OptionSpec ReportOption() {
  return {QStringLiteral("--report"), QStringLiteral("R"), cli::Presence::Required,
          QStringLiteral("the consolidated report (FHBB_NO)")};
}

inline cli::OptionSpec UnitOption() {
  return {QStringLiteral("--unit"), QStringLiteral("U"), cli::Presence::Required,
          QStringLiteral("the consolidating unit (FDW_NO)")};
}

inline cli::OptionSpec PeriodOption() {
  return {QStringLiteral("--period"), QStringLiteral("P"), cli::Presence::Required,
          QStringLiteral("a period (2025-12, 2025-Q2, 2025, 2025-W12, 2025-12-X2, 2025-12-31) or a range FROM..TO")};
}

inline cli::OptionSpec FormatOption() {
  return {QStringLiteral("--format"),
          QString(),
          cli::Presence::Optional,
          QStringLiteral("an aligned table (the default) or CSV"),
          {QStringLiteral("table"), QStringLiteral("csv")}};
}

// The consolidated report of --report, readable, with --unit one of its consolidating units:
// the checks a command on a report's figures makes first, in that order. The definition's unit
// is then --unit, as the report lists it.
inline Result<ReportDefinition> ReadReportOfUnit(QSqlDatabase db, const cli::Arguments& arguments) {
  Result<ReportDefinition> report = ReadWorkableReport(db, arguments.value(QStringLiteral("--report")));
  if (!report) return report;
  const Result<QString> unit = CheckConsolidatingUnit(db, *report, arguments.value(QStringLiteral("--unit")));
  if (!unit) return Failure(unit.error());
  report->unit = *unit;
  return report;
}

inline bool WantsCsv(const cli::Arguments& arguments) { return arguments.value(QStringLiteral("--format")) == u"csv"; }

}  // namespace kq::commands
