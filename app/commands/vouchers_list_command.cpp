// "vouchers-list": the elimination voucher lines of one consolidated report and unit in each
// period asked for, as a table or CSV.

#include <QStringList>

#include "cli/console.h"
#include "cli/text_table.h"
#include "commands/commands.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "operate/period_range.h"
#include "operate/report_checks.h"
#include "vouchers/amount_text.h"
#include "vouchers/voucher_query.h"

namespace kq::commands {

namespace {

using cli::Fail;

// Column titles in the order Cells fills a row: the eight text columns, then the amount, so the
// CSV header and the table's first row line up with every data row.
const QStringList kTitles = {QStringLiteral("凭证编号"), QStringLiteral("分录"),     QStringLiteral("日期"),
                             QStringLiteral("摘要"),     QStringLiteral("单位编号"), QStringLiteral("单位名称"),
                             QStringLiteral("项目"),     QStringLiteral("方向"),     QStringLiteral("金额")};

// The table shows amounts as the windows do, aligned right; CSV keeps the plain number for
// other programs. `kind` is the report's period kind code.
cli::TableRow Cells(const VoucherQueryRow& row, const QString& kind, bool plainAmount) {
  const VoucherLine& line = row.line;
  cli::TableRow cells;
  for (const QString& text : {line.number, line.lineNo, QueryDateText(kind, line), line.description, line.unit,
                              row.unitName, line.item, DirectionText(line.direction)})
    cells.push_back({text, cli::Align::Left});
  // The amount is the only right-aligned cell; CSV output drops the alignment and keeps only the
  // text.
  cells.push_back({plainAmount ? AmountToText(line.amount) : FormatAmount(line.amount), cli::Align::Right});
  return cells;
}

QString CsvText(const std::vector<VoucherQueryRow>& rows, const QString& kind) {
  // The header line is written even when there are no rows, so an empty result gives a CSV of the
  // title line alone.
  QString text = cli::CsvLine(kTitles);
  for (const VoucherQueryRow& row : rows) {
    QStringList fields;
    // CSV reuses Cells with plain amounts and keeps only each cell's text, so the column order of
    // the two outputs comes from one place.
    for (const cli::TableCell& cell : Cells(row, kind, true)) fields << cell.text;
    text += cli::CsvLine(fields);
  }
  return text;
}

QString TableText(const std::vector<VoucherQueryRow>& rows, const QString& kind) {
  // The table starts with one empty row, which the next line fills with the left-aligned titles;
  // TableText gets them as its first row.
  std::vector<cli::TableRow> table{{}};
  for (const QString& title : kTitles) table.front().push_back({title, cli::Align::Left});
  for (const VoucherQueryRow& row : rows) table.push_back(Cells(row, kind, false));
  return cli::TableText(table);
}

int RunVouchersList(const cli::Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  // The checks run in order (workable report, known unit, parsable period range), and each refusal
  // ends the command before any voucher line is read.
  const Result<ReportDefinition> report = ReadWorkableReport(db, arguments.value(QStringLiteral("--report")));
  if (!report) return Fail(cli::kRefused, report.error());
  const QString unit = arguments.value(QStringLiteral("--unit"));
  if (const Result<> known = CheckUnitKnown(db, unit); !known) return Fail(cli::kRefused, known.error());
  // The range is parsed with the stored kind itself; the normalized code below is used only for
  // the statement and the date text.
  const PeriodRangeParse periods = ParsePeriodRange(report->kind, arguments.value(QStringLiteral("--period")));
  if (!periods.error.isEmpty()) return Fail(cli::kRefused, periods.error);
  // An empty stored kind is daily, as everywhere else.
  const QString kind = ReportKindCode(report->kind);
  std::vector<VoucherQueryRow> rows;
  // One statement per period, with rows appended in the order ParsePeriodRange gives. The first
  // failed read ends with kCheckFailed and prints nothing, even for periods already read.
  for (const CurrentPeriod& period : periods.periods) {
    QString error;
    const auto lines = ReadVoucherQueryLines(
        db, PeriodLinesStatement(report->number, unit, kind, KeyOfPeriod(report->kind, period)), &error);
    if (!lines) return Fail(cli::kCheckFailed, error);
    rows.insert(rows.end(), lines->begin(), lines->end());
  }
  cli::Print(WantsCsv(arguments) ? CsvText(rows, kind) : TableText(rows, kind));
  return cli::kDone;
}

}  // namespace

Command VouchersListCommand() {
  // --unit is required here; the report, period and format options are the shared ones.
  return {{QStringLiteral("vouchers-list"),
           QStringLiteral("elimination voucher lines"),
           {ReportOption(),
            {QStringLiteral("--unit"), QStringLiteral("U"), cli::Presence::Required,
             QStringLiteral("the unit of the voucher lines (FDW_NO)")},
            PeriodOption(),
            FormatOption()}},
          Needs::ReportDatabase,
          RunVouchersList};
}

}  // namespace kq::commands
