/*
 * Runs the consolidation worksheet from the command line. Parse turns the arguments into report,
 * unit, period, output form and an optional file. RunWorksheetCommand opens the report database
 * around RunOpened and closes it afterwards. RunOpened builds one sheet per period of the parsed
 * range into a single workbook, prints each sheet as a table or CSV to stdout, and then optionally
 * writes the book to a file. Errors go to stderr through Fail with code 1, and bad arguments give
 * the usage line and code 2.
 */
#include "worksheet/worksheet_command.h"

#include <cstdio>
#include <map>
#include <optional>

#include "env/database.h"
#include "operate/period_range.h"
#include "sheet/workbook.h"
#include "sheet/formats/book_formats.h"
#include "worksheet/consolidation_worksheet.h"
#include "worksheet/worksheet_period.h"
#include "worksheet/worksheet_printout.h"

namespace kq {

namespace {

struct Arguments {
  QString report;
  QString unit;
  QString period;
  bool csv = false;
  QString out;
};

// Accepts only pairs of a known option and its value, in any order; a repeated option keeps its
// last value. An unknown word, an option without a value, a missing --report, --unit or --period,
// or a --format other than table or csv each give nullopt. For example, "--unit 11 --report 0001
// --period P" gives table output and an empty out.
std::optional<Arguments> Parse(const QStringList& args) {
  std::map<QString, QString> options;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg != u"--report" && arg != u"--unit" && arg != u"--period" && arg != u"--format" && arg != u"--out")
      return std::nullopt;
    if (i + 1 >= args.size()) return std::nullopt;
    options[arg] = args[++i];
  }
  if (!options.contains("--report") || !options.contains("--unit") || !options.contains("--period"))
    return std::nullopt;
  const QString format = options.contains("--format") ? options["--format"] : QStringLiteral("table");
  if (format != u"table" && format != u"csv") return std::nullopt;
  return Arguments{options["--report"], options["--unit"], options["--period"], format == u"csv", options["--out"]};
}

int Fail(const QString& message) {
  std::fprintf(stderr, "%s\n", message.toUtf8().constData());
  return 1;
}

// Each period gets its own ConsolidationWorksheet and the next sheet number, starting at 1, so
// sheet k holds the k-th period. The first refused build ends the run with code 1, after the
// earlier periods have already been printed. A newline goes before every output but the first. The
// table form starts with the worksheet's status text.
int RunOpened(const Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  const ReportKind kind = ReadWorksheetKind(db, arguments.report);
  const PeriodRangeParse periods = ParsePeriodRange(kind, arguments.period);
  if (!periods.error.isEmpty()) return Fail(periods.error);
  Workbook book;
  int sheet = 0;
  for (const CurrentPeriod& period : periods.periods) {
    const ConsolidationWorksheet worksheet(db, arguments.report, arguments.unit, WorksheetDate(kind, period));
    if (const QString error = worksheet.Build(book, ++sheet); !error.isEmpty()) return Fail(error.trimmed());
    const QString text = arguments.csv ? WorksheetCsvText(book, sheet)
                                       : worksheet.statusText().trimmed() + QStringLiteral("\n\n") +
                                             WorksheetTableText(book, sheet);
    std::fputs((sheet == 1 ? QString() : QStringLiteral("\n")).toUtf8().constData(), stdout);
    std::fputs(text.toUtf8().constData(), stdout);
  }
  if (arguments.out.isEmpty()) return 0;
  // Sheet 1 is made current before the book is written to --out, whatever sheet the last build
  // left current.
  book.setSheet(1);
  QString error;
  const BookFormat format = BookFormatForPath(arguments.out).value_or(BookFormat::Excel);
  return WriteBook(book, arguments.out, format, &error) ? 0 : Fail(error);
}

}  // namespace

int RunWorksheetCommand(const QStringList& args) {
  const std::optional<Arguments> arguments = Parse(args);
  if (!arguments) {
    std::fprintf(stderr, "usage: kqtybb [--ini PATH] %s\n", kWorksheetUsage);
    return 2;
  }
  if (!OpenReportDatabase()) return 1;  // the failure has been reported
  const int code = RunOpened(*arguments);
  CloseReportDatabase();
  return code;
}

}  // namespace kq
