#pragma once
// Checks on what the windows and printers produce: pixels of a grabbed image, pages of a PDF.

#include <QFile>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QString>

namespace kq::test {

// Pixels of the area whose grey value is below `grayBelow`.
inline int DarkPixels(const QImage& image, const QRect& area, int grayBelow) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += qGray(image.pixel(x, y)) < grayBelow ? 1 : 0;
  return count;
}

// Pages of a PDF file, -1 when it cannot be read.
inline int PdfPageCount(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QString pdf = QString::fromLatin1(file.readAll());
  return static_cast<int>(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

}  // namespace kq::test
