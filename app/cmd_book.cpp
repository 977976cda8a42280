// "book convert IN OUT": reads a book file and writes it in the format named by OUT's
// extension (".vts" the native format, ".txt"/".tsv" tab-separated text of the current sheet).
// A book that cannot be read writes nothing.

#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <optional>

#include "command.h"
#include "sheet/f1book.h"
#include "sheet/native_file.h"
#include "sheet/text_file.h"

namespace {

using Writer = std::function<void(const kq::TF1Book&, const QString&)>;

std::optional<Writer> WriterFor(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("vts")) return Writer(kq::WriteNativeFile);
  if (suffix == QLatin1String("txt") || suffix == QLatin1String("tsv")) return Writer(kq::WriteTextFile);
  return std::nullopt;
}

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
  const std::optional<Writer> write = WriterFor(out);
  if (!write) {
    PrintError(QStringLiteral("%1: unknown output format (use .vts, .txt or .tsv)").arg(out));
    return 1;
  }
  QString error;
  const std::unique_ptr<kq::TF1Book> book = kq::ReadBookFile(in, &error);
  if (!book) {
    PrintError(error);
    return 1;
  }
  try {
    (*write)(*book, out);
  } catch (const kq::BookImageError& failure) {
    PrintError(failure.text());
    return 1;
  }
  return 0;
}

}  // namespace

KQ_COMMAND("book", "book convert IN OUT", RunBook);
