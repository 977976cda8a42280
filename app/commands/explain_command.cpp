// "explain": a cell of a consolidated report described by its headings, with its formula
// explained in words, or a formula text explained against the report's frame.

#include "cli/console.h"
#include "commands/commands.h"
#include "commands/report_options.h"
#include "define/formula_services.h"
#include "env/database.h"
#include "operate/report_checks.h"
#include "schema/frame_storage.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq::commands {

namespace {

// The frame is loaded into a Workbook, and sheet 1 is cut to the stored row and column counts. The
// same context then serves either explaining a given formula or describing a cell and explaining
// the formula the cell holds.
int RunExplain(const cli::Arguments& arguments) {
  const Result<ReportDefinition> definition =
      ReadWorkableReport(ReportDatabase(), arguments.value(QStringLiteral("--report")));
  if (!definition) return cli::Fail(cli::kRefused, definition.error());
  Workbook book;
  LoadFrameFromBytes(book, definition->frame);  // readable: checked above
  // A count of zero or less leaves the sheet at the extent the loaded frame gives it.
  if (definition->rowCount > 0) book.worksheet(1).setMaxRow(definition->rowCount);
  if (definition->colCount > 0) book.worksheet(1).setMaxCol(definition->colCount);
  const ExplainContext context{book, definition->number, definition->kindCode, definition->baseReport};

  // The declaration makes --cell and --formula OneOf; when --formula is present it wins, and the
  // cell path is not taken.
  if (arguments.has(QStringLiteral("--formula"))) {
    cli::PrintLine(ExplainFormula(context, arguments.value(QStringLiteral("--formula"))));
    return cli::kDone;
  }
  // The address is uppercased, so "b5" works like "B5". A default-constructed CellPlace is what
  // AddressToPosition gives for text that is not an address.
  const QString address = arguments.value(QStringLiteral("--cell")).toUpper();
  const CellPlace place = AddressToPosition(address);
  if (place == CellPlace{}) return cli::Fail(cli::kRefused, QStringLiteral("not a cell address: %1").arg(address));
  // The first line is always printed as ADDR=description. A second line, formula=explanation,
  // follows only when the cell holds a formula.
  cli::PrintLine(address + u'=' + DescribeCell(book, place.row, place.column));
  if (const QString formula = book.formula(1, place.row, place.column); !formula.isEmpty())
    cli::PrintLine(formula + u'=' + ExplainFormula(context, formula));
  return cli::kDone;
}

}  // namespace

Command ExplainCommand() {
  return {{QStringLiteral("explain"),
           QStringLiteral("a cell or a formula of a consolidated report described in words"),
           {ReportOption(),
            {QStringLiteral("--cell"), QStringLiteral("ADDR"), cli::Presence::OneOf,
             QStringLiteral("a cell of the report's frame (B5)")},
            {QStringLiteral("--formula"), QStringLiteral("TEXT"), cli::Presence::OneOf,
             QStringLiteral("a formula text to explain against the frame")}}},
          Needs::ReportDatabase,
          RunExplain};
}

}  // namespace kq::commands
