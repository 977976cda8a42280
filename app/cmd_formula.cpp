// "formula [--book FILE] TEXT": evaluates TEXT as a formula (on sheet 1 of FILE when given)
// and prints its value unformatted: numbers in shortest round-trip form, texts as they are,
// TRUE/FALSE, error values such as #DIV/0!. A formula that does not parse is an error.

#include <cstdio>
#include <memory>

#include "command.h"
#include "sheet/workbook.h"
#include "sheet/native_file.h"

namespace {

void PrintError(const QString& text) {
  std::fprintf(stderr, "kqtybb formula: %s\n", text.toUtf8().constData());
}

int RunFormula(const QStringList& args) {
  QString bookPath;
  QStringList rest = args;
  if (rest.size() >= 2 && rest.front() == QLatin1String("--book")) {
    bookPath = rest[1];
    rest = rest.mid(2);
  }
  if (rest.size() != 1) {
    std::fputs("usage: kqtybb [--ini PATH] formula [--book FILE] TEXT\n", stderr);
    return 2;
  }
  std::unique_ptr<kq::Workbook> book;
  if (bookPath.isEmpty()) {
    book = std::make_unique<kq::Workbook>();
  } else {
    QString error;
    book = kq::ReadBookFile(bookPath, &error);
    if (!book) {
      PrintError(error);
      return 1;
    }
  }
  try {
    const kq::CellValue value = book->evaluate(rest.front(), 1, 1, 1);
    std::printf("%s\n", value.toString().toUtf8().constData());
  } catch (const kq::FormulaError& failure) {
    PrintError(QStringLiteral("%1 (at %2)").arg(failure.text()).arg(failure.position() + 1));
    return 1;
  }
  return 0;
}

}  // namespace

KQ_COMMAND("formula", "formula [--book FILE] TEXT", RunFormula);
