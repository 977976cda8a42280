// "book convert IN OUT": reads a book file (native ".vts", Excel ".xlsx" or legacy ".xls",
// recognised by its content) and writes it in the format named by OUT's extension (".vts",
// ".xlsx"/".xls" Excel, ".html"/".htm", ".txt"/".tsv" tab-separated text of the current
// sheet). A book that cannot be read writes nothing.

#include <cstdio>
#include <optional>

#include "command.h"
#include "sheet/workbook.h"
#include "sheet/formats/book_formats.h"

namespace {

void PrintError(const QString& text) {
  std::fprintf(stderr, "kqtybb book: %s\n", text.toUtf8().constData());
}

int RunBook(const QStringList& args) {
  if (args.size() != 3 || args[0] != QLatin1String("convert")) {
    std::fputs("usage: kqtybb [--ini PATH] book convert IN OUT\n", stderr);
    return 2;
  }
  const QString& in = args[1];
  const QString& out = args[2];
  const std::optional<kq::BookFormat> format = kq::BookFormatForPath(out);
  if (!format) {
    PrintError(QStringLiteral("%1: unknown output format (use .vts, .xlsx, .xls, .html, .txt or .tsv)")
                   .arg(out));
    return 1;
  }
  kq::Workbook book;
  QString error;
  if (!kq::ReadBook(in, book, &error) || !kq::WriteBook(book, out, *format, &error)) {
    PrintError(error);
    return 1;
  }
  return 0;
}

}  // namespace

KQ_COMMAND("book", "book convert IN OUT", RunBook);
