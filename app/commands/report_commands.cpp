// "consolidate": "汇总", "抵销" or "合并" of a consolidated report for a unit and each period
// asked for, printed as a table or CSV, stored with --save. "show": what is stored, as the
// operation window shows it after opening. Both run the report's fetch calls on the ledgers
// (not with --no-fetch); fetch calls that could not run are listed cell by cell on stderr and
// the command ends partly done.

#include "calc/cell_attribute.h"
#include "cli/console.h"
#include "cli/text_table.h"
#include "commands/book_text.h"
#include "commands/commands.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "env/messages.h"
#include "operate/consolidation_queries.h"
#include "operate/period_range.h"
#include "operate/report_checks.h"
#include "operate/report_operation.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"

namespace kq::commands {

namespace {

using cli::Fail;
using cli::FailAfter;

enum class Action { Show, Consolidate };

cli::OptionSpec NoFetchOption() {
  return {QStringLiteral("--no-fetch"), QString(), cli::Presence::Optional,
          QStringLiteral("leave the fetch calls unrun (0 or their quoted text), for a run without the ledgers")};
}

// Caption, status text, then the report area as shown (figures "#,##0.00", zero values
// hidden), columns aligned.
QString ReportTableText(const ReportOperation& operation) {
  return operation.caption() + u'\n' + operation.statusText() + QStringLiteral("\n\n") +
         BookTableText(operation.book(), kFaceSheet, operation.definition().rowCount, operation.definition().colCount);
}

// "row,col,cell_id,kind,value" and one line per cell of kinds A to F.
QString ReportCsvText(const ReportOperation& operation) {
  QString text = QStringLiteral("row,col,cell_id,kind,value\n");
  for (const DataCell& cell : operation.dataCells()) {
    const QStringList fields{QString::number(cell.row), QString::number(cell.col), cli::CsvField(cell.id),
                             QString(CellKindCode(cell.kind)),
                             CsvValue(operation.book().value(kFaceSheet, cell.row, cell.col))};
    text += fields.join(u',') + u'\n';
  }
  return text;
}

bool RunMode(ReportOperation& operation, const QString& mode) {
  if (mode == u"sum") return operation.RunSummation();
  if (mode == u"eliminate") return operation.RunElimination();
  return operation.RunConsolidation();
}

int RunReportAction(Action action, const cli::Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  const Result<ReportDefinition> report = ReadReportOfUnit(db, arguments);
  if (!report) return Fail(cli::kRefused, report.error());
  const QString unit = arguments.value(QStringLiteral("--unit"));
  const PeriodRangeParse periods = ParsePeriodRange(report->kind, arguments.value(QStringLiteral("--period")));
  if (!periods.error.isEmpty()) return Fail(cli::kRefused, periods.error);
  const bool consolidate = action == Action::Consolidate;
  if (consolidate) {
    const Result<std::vector<ItemMapping>> items = ReadConsolidationItems(db, report->number);
    if (!items) return Fail(cli::kCheckFailed, items.error());
    if (items->empty()) {
      ShowWarning(QString::fromUtf8(kNoItemsCaption), QString::fromUtf8(kNoItemsMessage));
      return cli::kCheckFailed;
    }
  }
  const bool fetches = !arguments.has(QStringLiteral("--no-fetch"));
  int done = 0;
  QStringList fetchFailures;
  for (const CurrentPeriod& period : periods.periods) {
    ReportOperation operation(db);
    operation.setWritesBeforeSave(false);
    operation.setRunsFetches(fetches);
    if (const QString error = operation.Open(report->number, unit, period); !error.isEmpty())
      return FailAfter(done, cli::kCheckFailed, error);
    if (consolidate && !RunMode(operation, arguments.value(QStringLiteral("--mode"))))
      return FailAfter(done, cli::kCheckFailed, operation.lastError());
    if (arguments.has(QStringLiteral("--save"))) {
      if (const QString error = operation.SaveReportData(); !error.isEmpty())
        return FailAfter(done, cli::kCheckFailed, error);
    }
    cli::Print((done == 0 ? QString() : QStringLiteral("\n")) +
               (WantsCsv(arguments) ? ReportCsvText(operation) : ReportTableText(operation)));
    if (!operation.lastFetchRun().failures.empty()) fetchFailures << FetchFailureText(operation.lastFetchRun().failures);
    ++done;
  }
  if (!fetchFailures.isEmpty()) return Fail(cli::kPartlyDone, fetchFailures.join(u'\n'));
  return cli::kDone;
}

}  // namespace

Command ShowCommand() {
  return {{QStringLiteral("show"),
           QStringLiteral("the stored figures of a consolidated report, as the operation window shows them"),
           {ReportOption(), UnitOption(), PeriodOption(), FormatOption(), NoFetchOption()}},
          Needs::ReportDatabase,
          [](const cli::Arguments& arguments) { return RunReportAction(Action::Show, arguments); }};
}

Command ConsolidateCommand() {
  return {{QStringLiteral("consolidate"),
           QStringLiteral("\"汇总\", \"抵销\" or \"合并\" of a consolidated report, printed; --save stores it"),
           {ReportOption(),
            UnitOption(),
            PeriodOption(),
            {QStringLiteral("--mode"),
             QString(),
             cli::Presence::Optional,
             QStringLiteral("汇总 alone (sum), 抵销 alone (eliminate) or 合并 (full, the default)"),
             {QStringLiteral("sum"), QStringLiteral("eliminate"), QStringLiteral("full")}},
            {QStringLiteral("--save"), QString(), cli::Presence::Optional,
             QStringLiteral("store the figures, as 保存 in the operation window")},
            FormatOption(),
            NoFetchOption()}},
          Needs::ReportDatabase,
          [](const cli::Arguments& arguments) { return RunReportAction(Action::Consolidate, arguments); }};
}

}  // namespace kq::commands
