// "consolidate": "汇总", "抵销" or "合并" of a consolidated report for a unit and each period
// asked for, printed as a table or CSV, stored with --save. "show": what is stored, as the
// operation window shows it after opening. Both run the report's fetch calls on the ledgers
// (not with --no-fetch); fetch calls that could not run are listed cell by cell on stderr and
// the command ends partly done. "consolidate --explain CELL" prints, instead of the report, how
// that cell's figure was made.

#include "calc/cell_attribute.h"
#include "calc/period_text.h"
#include "cli/console.h"
#include "cli/text_table.h"
#include "commands/book_text.h"
#include "commands/commands.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "env/messages.h"
#include "operate/cell_explanation.h"
#include "operate/consolidation_queries.h"
#include "operate/period_range.h"
#include "operate/report_checks.h"
#include "operate/report_operation.h"
#include "schema/frame_book.h"
#include "schema/tables.h"
#include "sheet/workbook.h"

namespace kq::commands {

namespace {

using cli::Fail;
using cli::FailAfter;

// Show only opens the stored figures. Consolidate also runs a mode and may save or explain.
enum class Action { Show, Consolidate };

// Shared by show and consolidate. With it set, each operation gets setRunsFetches(false).
cli::OptionSpec NoFetchOption() {
  return {QStringLiteral("--no-fetch"), QString(), cli::Presence::Optional,
          QStringLiteral("leave the fetch calls unrun (0 or their quoted text), for a run without the ledgers")};
}

// Caption, status text, then the report area as shown (figures "#,##0.00", zero values
// hidden), columns aligned.
QString ReportTableText(const ReportOperation& operation) {
  // The printed area is bounded by the definition's rowCount and colCount on the face sheet.
  return operation.caption() + u'\n' + operation.statusText() + QStringLiteral("\n\n") +
         BookTableText(operation.book(), kFaceSheet, operation.definition().rowCount, operation.definition().colCount);
}

// "row,col,cell_id,kind,value" and one line per cell of kinds A to F.
QString ReportCsvText(const ReportOperation& operation) {
  // Each line is built with a plain comma join. Only the cell id goes through CsvField and the
  // value through CsvValue; row, col and kind are never quoted.
  QString text = QStringLiteral("row,col,cell_id,kind,value\n");
  for (const DataCell& cell : operation.dataCells()) {
    const QStringList fields{QString::number(cell.row), QString::number(cell.col), cli::CsvField(cell.id),
                             QString(CellKindCode(cell.kind)),
                             CsvValue(operation.book().value(kFaceSheet, cell.row, cell.col))};
    text += fields.join(u',') + u'\n';
  }
  return text;
}

// Result, and any part not listed, reads 结果.
QString PartText(ExplanationPart part) {
  switch (part) {
    case ExplanationPart::Member: return QStringLiteral("成员");
    case ExplanationPart::Subgroup: return QStringLiteral("下级合并");
    case ExplanationPart::Summed: return QStringLiteral("汇总");
    case ExplanationPart::Elimination: return QStringLiteral("抵销");
    case ExplanationPart::Formula: return QStringLiteral("公式");
    case ExplanationPart::Result: break;
  }
  return QStringLiteral("结果");
}

// Anything but the two add modes, including an empty mode, reads 不抵销.
QString ModeText(const QString& mode) {
  if (mode == QLatin1String(kItemAddDebit)) return QStringLiteral("加借减贷");
  if (mode == QLatin1String(kItemAddCredit)) return QStringLiteral("加贷减借");
  return QStringLiteral("不抵销");
}

// Formula lines show their text. A Result line with amount 0 and a non-empty text also shows that
// text instead of 0. Every other line shows AmountToText of its amount.
QStringList ExplanationFields(const ExplanationLine& line) {
  const bool figure = line.part != ExplanationPart::Formula && !(line.part == ExplanationPart::Result &&
                                                                  line.amount == 0 && !line.text.isEmpty());
  // Debit reads 借 and credit reads 贷. Any other direction, such as a line without a voucher,
  // leaves the column empty.
  const QString direction = line.direction == QLatin1String(kVoucherDebit)    ? QStringLiteral("借")
                            : line.direction == QLatin1String(kVoucherCredit) ? QStringLiteral("贷")
                                                                              : QString();
  return {PartText(line.part), line.unit,      line.unitName,
          line.voucher,        direction,      figure ? AmountToText(line.amount) : line.text};
}

// A heading line with the cell, its base cell and mode, then one line per piece.
QString ExplanationText(const CellExplanation& explanation, const ReportOperation& operation, bool csv) {
  // The heading reads unit, period, cell address and cell id. A cell with an empty base cell is
  // marked as not being a consolidation item. Otherwise the heading adds the base cell and its
  // mode.
  const QString heading =
      QStringLiteral("%1 %2 单元%3(%4)").arg(operation.unit(), FormatPeriodText(operation.kind(), operation.period()),
                                              explanation.address, explanation.cellId) +
      (explanation.baseCell.isEmpty()
           ? QStringLiteral(" 不是合并项目")
           : QStringLiteral(" 对应单元%1 %2").arg(explanation.baseCell, ModeText(explanation.mode)));
  // The CSV form has no heading line, only the column names and one line per piece. The table form
  // puts the heading above the table.
  if (csv) {
    QString text = cli::CsvLine({"part", "unit", "name", "voucher", "direction", "value"});
    for (const ExplanationLine& line : explanation.lines) text += cli::CsvLine(ExplanationFields(line));
    return text;
  }
  std::vector<cli::TableRow> rows{{{QStringLiteral("项")},
                                   {QStringLiteral("单位")},
                                   {QStringLiteral("名称")},
                                   {QStringLiteral("凭证")},
                                   {QStringLiteral("方向")},
                                   {QStringLiteral("数值"), cli::Align::Right}}};
  for (const ExplanationLine& line : explanation.lines) {
    cli::TableRow row;
    for (const QString& field : ExplanationFields(line)) row.push_back({field});
    // The value column is right-aligned for figures. Formula lines are left-aligned because they
    // hold formula text.
    row.back().align = line.part == ExplanationPart::Formula ? cli::Align::Left : cli::Align::Right;
    rows.push_back(std::move(row));
  }
  return heading + u'\n' + cli::TableText(rows);
}

// "sum" runs 汇总 and "eliminate" runs 抵销. Anything else, including "full" or an omitted --mode,
// runs the full 合并.
bool RunMode(ReportOperation& operation, const QString& mode) {
  if (mode == u"sum") return operation.RunSummation();
  if (mode == u"eliminate") return operation.RunElimination();
  return operation.RunConsolidation();
}

// The report and unit are checked once. For consolidate the items are also checked once, before
// any period. After that, each period of --period (one, or every period of a FROM..TO range) is
// opened, operated, printed and optionally saved in turn.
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
    // A report without consolidation items shows the warning and stops as a failed check, so
    // nothing is opened or printed.
    if (items->empty()) {
      ShowWarning(QString::fromUtf8(kNoItemsCaption), QString::fromUtf8(kNoItemsMessage));
      return cli::kCheckFailed;
    }
  }
  const bool fetches = !arguments.has(QStringLiteral("--no-fetch"));
  int done = 0;
  QStringList fetchFailures;
  // Each period gets a fresh ReportOperation. Any failure ends the whole run at that period.
  // FailAfter is told how many periods were already printed.
  for (const CurrentPeriod& period : periods.periods) {
    ReportOperation operation(db);
    operation.setWritesBeforeSave(false);
    operation.setRunsFetches(fetches);
    if (const QString error = operation.Open(report->number, unit, period); !error.isEmpty())
      return FailAfter(done, cli::kCheckFailed, error);
    if (consolidate && !RunMode(operation, arguments.value(QStringLiteral("--mode"))))
      return FailAfter(done, cli::kCheckFailed, operation.lastError());
    // The report text is built first. --explain then replaces it with the explanation of one cell,
    // worked out on the same operated figures.
    QString printed = WantsCsv(arguments) ? ReportCsvText(operation) : ReportTableText(operation);
    if (arguments.has(QStringLiteral("--explain"))) {
      const Result<CellExplanation> explanation = ExplainCell(operation, arguments.value(QStringLiteral("--explain")));
      if (!explanation) return FailAfter(done, cli::kRefused, explanation.error());
      printed = ExplanationText(*explanation, operation, WantsCsv(arguments));
    }
    // Saving happens before printing, so a failed save prints nothing for that period.
    if (arguments.has(QStringLiteral("--save"))) {
      if (const QString error = operation.SaveReportData(); !error.isEmpty())
        return FailAfter(done, cli::kCheckFailed, error);
    }
    // Periods after the first are separated by a blank line. For example, a three-period range
    // prints two separators.
    cli::Print((done == 0 ? QString() : QStringLiteral("\n")) + printed);
    // Fetch failures do not stop the loop. They are collected per period and reported together
    // after every period has printed.
    if (!operation.lastFetchRun().failures.empty()) fetchFailures << FetchFailureText(operation.lastFetchRun().failures);
    ++done;
  }
  // With any fetch failure, the run ends as partly done even though every period was printed.
  if (!fetchFailures.isEmpty()) return Fail(cli::kPartlyDone, fetchFailures.join(u'\n'));
  return cli::kDone;
}

}  // namespace

// Show shares RunReportAction with consolidate. It offers no --mode, --save or --explain, so it
// only opens and prints.
Command ShowCommand() {
  return {{QStringLiteral("show"),
           QStringLiteral("the stored figures of a consolidated report, as the operation window shows them"),
           {ReportOption(), UnitOption(), PeriodOption(), FormatOption(), NoFetchOption()}},
          Needs::ReportDatabase,
          [](const cli::Arguments& arguments) { return RunReportAction(Action::Show, arguments); }};
}

// --mode is restricted to sum, eliminate or full. --explain replaces the printed report but does
// not stop --save.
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
            {QStringLiteral("--explain"), QStringLiteral("CELL"), cli::Presence::Optional,
             QStringLiteral("print how the figure of one cell (B5, or a cell id) is made instead of the report")},
            FormatOption(),
            NoFetchOption()}},
          Needs::ReportDatabase,
          [](const cli::Arguments& arguments) { return RunReportAction(Action::Consolidate, arguments); }};
}

}  // namespace kq::commands
