// The spreadsheet engine on the command line. "formula": evaluates a formula (on sheet 1 of a
// book file when given) and prints its value unformatted: numbers in shortest round-trip
// form, texts as they are, TRUE/FALSE, error values such as #DIV/0!. "book convert": reads a
// book file (native ".vts", Excel ".xlsx" or legacy ".xls", recognised by its content) and
// writes it in the format named by the output's extension; a book that cannot be read writes
// nothing.

#include "cli/console.h"
#include "commands/commands.h"
#include "sheet/formats/book_formats.h"
#include "sheet/native_file.h"
#include "sheet/workbook.h"

namespace kq::commands {

namespace {

int RunFormula(const cli::Arguments& arguments) {
  std::unique_ptr<Workbook> book = std::make_unique<Workbook>();
  if (const QString path = arguments.value(QStringLiteral("--book")); !path.isEmpty()) {
    QString error;
    book = ReadBookFile(path, &error);
    if (!book) return cli::Fail(cli::kRefused, error);
  }
  try {
    cli::PrintLine(book->evaluate(arguments.positional(QStringLiteral("TEXT")), 1, 1, 1).toString());
  } catch (const FormulaError& failure) {
    return cli::Fail(cli::kCheckFailed, QStringLiteral("%1 (at %2)").arg(failure.text()).arg(failure.position() + 1));
  }
  return cli::kDone;
}

int RunBookConvert(const cli::Arguments& arguments) {
  const QString in = arguments.positional(QStringLiteral("IN"));
  const QString out = arguments.positional(QStringLiteral("OUT"));
  const std::optional<BookFormat> format = BookFormatForPath(out);
  if (!format) {
    return cli::Fail(cli::kRefused,
                     QStringLiteral("%1: unknown output format (use .vts, .xlsx, .xls, .html, .txt or .tsv)").arg(out));
  }
  Workbook book;
  QString error;
  if (!ReadBook(in, book, &error)) return cli::Fail(cli::kRefused, error);
  if (!WriteBook(book, out, *format, &error)) return cli::Fail(cli::kCheckFailed, error);
  return cli::kDone;
}

}  // namespace

Command FormulaCommand() {
  return {{QStringLiteral("formula"),
           QStringLiteral("a spreadsheet formula evaluated, its value printed"),
           {{QStringLiteral("--book"), QStringLiteral("FILE"), cli::Presence::Optional,
             QStringLiteral("evaluate on sheet 1 of this book file")}},
           {{QStringLiteral("TEXT"), cli::Count::One, QStringLiteral("the formula, one argument")}}},
          Needs::Nothing,
          RunFormula};
}

Command BookCommand() {
  return {{QStringLiteral("book"),
           QStringLiteral("a book file converted to the format of the output's extension"),
           {},
           {{QStringLiteral("convert"), cli::Count::One, QStringLiteral("the action"), {QStringLiteral("convert")}},
            {QStringLiteral("IN"), cli::Count::One, QStringLiteral("a .vts, .xlsx or .xls book")},
            {QStringLiteral("OUT"), cli::Count::One, QStringLiteral(".vts, .xlsx, .xls, .html, .htm, .txt or .tsv")}}},
          Needs::Nothing,
          RunBookConvert};
}

}  // namespace kq::commands
