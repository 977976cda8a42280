// "items": the consolidation and elimination items of a consolidated report as a table or CSV.

#include <QStringList>

#include "cli/console.h"
#include "cli/text_table.h"
#include "commands/commands.h"
#include "commands/item_list.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "items/elimination_store.h"
#include "items/item_context.h"
#include "items/item_rows.h"
#include "operate/report_checks.h"
#include "schema/tables.h"
#include "sheet/workbook.h"

namespace kq::commands {

namespace {

// Builds the rows that both the table and the CSV output use, so the two always show the same
// columns. The header comes first, then one line per item in the order ReadItemRows returned them.
std::vector<QStringList> Lines(const std::vector<ItemRow>& rows) {
  std::vector<QStringList> lines{{QStringLiteral("合并单元"), QStringLiteral("合并项目名称"),
                                  QStringLiteral("对应单元"), QStringLiteral("对应单元项目"),
                                  QStringLiteral("抵消方式")}};
  for (const ItemRow& row : rows) {
    // The mode column stays blank for a plain item or an empty mode. Any other mode is shown
    // through ModeBoxText.
    const QString& mode = row.item.mode;
    lines.push_back({row.cellName, row.cellItem, row.baseCellName, row.baseCellItem,
                     mode == QLatin1String(kItemPlain) || mode.isEmpty() ? QString() : ModeBoxText(mode)});
  }
  return lines;
}

// Failures are checked in order. A report that ReadWorkableReport rejects is refused (kRefused). A
// report without an item context is a failed check, as is a failed ReadItemRows.
int RunItems(const cli::Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  const Result<ReportDefinition> report = ReadWorkableReport(db, arguments.value(QStringLiteral("--report")));
  if (!report) return cli::Fail(cli::kRefused, report.error());
  const std::optional<ItemContext> context = ReadItemContext(db, report->number);
  if (!context) return cli::Fail(cli::kCheckFailed, QStringLiteral("报表[ %1 ]不存在.").arg(report->number));
  Workbook frame;
  Workbook baseFrame;
  // The consolidated frame and the base frame are read separately. ReadItemRows takes both so each
  // row can name its consolidated cell and its base cell.
  LoadStoredFrame(db, frame, context->report, ReportSide::Consolidated);
  // A base frame that cannot be read leaves its descriptions unknown; the items are still listed.
  LoadStoredFrame(db, baseFrame, context->baseReport, ReportSide::Base);
  // ItemScope::All lists consolidation and elimination items together.
  const Result<std::vector<ItemRow>> rows = ReadItemRows(db, *context, ItemScope::All, frame, baseFrame);
  if (!rows) return cli::Fail(cli::kCheckFailed, rows.error());
  cli::Print(WantsCsv(arguments) ? ItemCsvText(*rows) : ItemTableText(*rows));
  return cli::kDone;
}

}  // namespace

QString ItemTableText(const std::vector<ItemRow>& rows) { return cli::TableText(Lines(rows)); }

// Each CsvLine result is appended as it is, with no separator added here.
QString ItemCsvText(const std::vector<ItemRow>& rows) {
  QString text;
  for (const QStringList& line : Lines(rows)) text += cli::CsvLine(line);
  return text;
}

// Declares the command with --report (required) and --format. It needs an existing report
// database.
Command ItemsCommand() {
  return {{QStringLiteral("items"),
           QStringLiteral("consolidation and elimination items with their cells in words"),
           {ReportOption(), FormatOption()}},
          Needs::ReportDatabase,
          RunItems};
}

}  // namespace kq::commands
