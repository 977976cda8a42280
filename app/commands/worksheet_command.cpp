// "worksheet": the consolidation worksheet of a report, its consolidating unit and each period
// asked for, from the stored figures; printed as a table or CSV, written to a book with --out
// (one sheet per period, in the format the file name asks for, Excel by default).

#include <QStringList>

#include "cli/console.h"
#include "commands/book_text.h"
#include "commands/commands.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "operate/period_range.h"
#include "operate/report_checks.h"
#include "sheet/formats/book_formats.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "worksheet/consolidation_worksheet.h"
#include "worksheet/worksheet_period.h"

namespace kq::commands {

namespace {

using cli::Fail;

// One line per row of the sheet's area, one field per column.
QString WorksheetCsvText(const Workbook& book, int sheet) {
  const Worksheet& worksheet = book.worksheet(sheet);
  QString text;
  for (int row = 1; row <= worksheet.MaxRow(); ++row) {
    QStringList fields;
    for (int col = 1; col <= worksheet.MaxCol(); ++col) fields << CsvValue(book.value(sheet, row, col));
    text += fields.join(u',') + u'\n';
  }
  return text;
}

QString WorksheetTableText(const ConsolidationWorksheet& worksheet, const Workbook& book, int sheet) {
  return worksheet.statusText().trimmed() + QStringLiteral("\n\n") +
         BookTableText(book, sheet, book.worksheet(sheet).MaxRow(), book.worksheet(sheet).MaxCol());
}

int RunWorksheet(const cli::Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  const Result<ReportDefinition> report = ReadReportOfUnit(db, arguments);
  if (!report) return Fail(cli::kRefused, report.error());
  // The worksheet's periods are those of the base report.
  const ReportKind kind = ReadWorksheetKind(db, report->number);
  const PeriodRangeParse periods = ParsePeriodRange(kind, arguments.value(QStringLiteral("--period")));
  if (!periods.error.isEmpty()) return Fail(cli::kRefused, periods.error);
  Workbook book;
  int done = 0;
  for (const CurrentPeriod& period : periods.periods) {
    const ConsolidationWorksheet worksheet(db, report->number, report->unit, WorksheetDate(kind, period));
    const int sheet = done + 1;
    if (const QString error = worksheet.Build(book, sheet); !error.isEmpty())
      return cli::FailAfter(done, cli::kCheckFailed, error.trimmed());
    cli::Print((done == 0 ? QString() : QStringLiteral("\n")) +
               (WantsCsv(arguments) ? WorksheetCsvText(book, sheet) : WorksheetTableText(worksheet, book, sheet)));
    ++done;
  }
  const QString out = arguments.value(QStringLiteral("--out"));
  if (out.isEmpty()) return cli::kDone;
  book.setSheet(1);
  QString error;
  const BookFormat format = BookFormatForPath(out).value_or(BookFormat::Excel);
  return WriteBook(book, out, format, &error) ? cli::kDone : Fail(cli::kPartlyDone, error);
}

}  // namespace

Command WorksheetCommand() {
  return {{QStringLiteral("worksheet"),
           QStringLiteral("the consolidation worksheet of the stored figures"),
           {ReportOption(),
            UnitOption(),
            PeriodOption(),
            FormatOption(),
            {QStringLiteral("--out"), QStringLiteral("FILE.xlsx"), cli::Presence::Optional,
             QStringLiteral("also write the worksheets to a book, one sheet per period")}}},
          Needs::ReportDatabase,
          RunWorksheet};
}

}  // namespace kq::commands
