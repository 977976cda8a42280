// "audit": the check formulas of a consolidated report for its consolidating unit and each
// period asked for, against the stored figures; prints every formula with its verdict.
// Exit 0 when every formula passed, 1 when one failed.

#include "calc/audit/audit_run.h"
#include "cli/console.h"
#include "commands/commands.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "operate/period_range.h"
#include "operate/report_checks.h"

namespace kq::commands {

namespace {

using cli::Fail;

int RunAudit(const cli::Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  const Result<ReportDefinition> report = ReadReportOfUnit(db, arguments);
  if (!report) return Fail(cli::kRefused, report.error());
  const QString unit = arguments.value(QStringLiteral("--unit"));
  const PeriodRangeParse periods = ParsePeriodRange(report->kind, arguments.value(QStringLiteral("--period")));
  if (!periods.error.isEmpty()) return Fail(cli::kRefused, periods.error);
  bool passed = true;
  int done = 0;
  for (const CurrentPeriod& period : periods.periods) {
    AuditRun audit(db);
    audit.SetMode(AuditMode::Consolidated);
    audit.SetPeriod(KeyOfPeriod(report->kind, period));
    const Result<bool> run = audit.Run({report->number}, {}, {report->unit});
    if (!run) return cli::FailAfter(done, cli::kCheckFailed, run.error());
    passed = *run && passed;
    // The run skips a report it cannot read; checked above, so only a change meanwhile gets here.
    if (audit.fullReport().isEmpty())
      return cli::FailAfter(done, cli::kCheckFailed, QStringLiteral("报表[ %1 ]已损坏.").arg(report->number));
    for (const QString& line : audit.fullReport()) cli::PrintLine(line);
    ++done;
  }
  return passed ? cli::kDone : cli::kCheckFailed;
}

}  // namespace

Command AuditCommand() {
  return {{QStringLiteral("audit"),
           QStringLiteral("the audit report of the check formulas; exit 1 when a check fails"),
           {ReportOption(), UnitOption(), PeriodOption()}},
          Needs::ReportDatabase,
          RunAudit};
}

}  // namespace kq::commands
