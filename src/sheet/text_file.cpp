/*
 * Turns one sheet into tab-separated text and saves it. SheetText walks the used grid cell by
 * cell, quoting each shown value through Field; WriteTextFile encodes the current sheet as UTF-8
 * and writes it through QSaveFile, which replaces the target only on commit.
 */
#include "sheet/text_file.h"

#include "sheet/book_image.h"
#include "sheet/workbook.h"

#include <QSaveFile>

namespace kq {
namespace {

// For example a"b is written as "a""b", while a value without those characters passes through
// unchanged.
QString Field(const QString& text) {
  if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
      !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('"')))
    return text;
  QString quoted = text;
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString SheetText(const Workbook& book, int sheet) {
  const Worksheet& ws = book.worksheet(sheet);
  QString text;
  for (int row = 1; row <= ws.LastRow(); ++row) {
    for (int col = 1; col <= ws.LastCol(); ++col) {
      if (col > 1) text += QLatin1Char('\t');
      text += Field(book.formattedText(sheet, row, col));
    }
    text += QLatin1String("\r\n");
  }
  return text;
}

void WriteTextFile(const Workbook& book, const QString& path) {
  QSaveFile file(path);
  const QByteArray bytes = SheetText(book, book.Sheet()).toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw BookImageError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace kq
