#pragma once
// What the .xls reading process hands back: the sheets' names and values, little-endian: a
// sheet count, then per sheet its name, a cell count and the cells (row, column, kind, then
// a number or a text); a text is its length in UTF-16 units, then those units. Header only:
// the reading process links nothing of the engine but this.

#include "env/result.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QtEndian>
#include <vector>

namespace kq {

enum class XlsCellKind : quint8 { Number = 1, Text = 2 };

struct XlsCell {
  qint32 row = 0;  // 1-based
  qint32 col = 0;
  XlsCellKind kind = XlsCellKind::Number;
  double number = 0;
  QString text;
};

struct XlsSheet {
  QString name;
  std::vector<XlsCell> cells;
};

namespace xls_stream {

inline void WriteText(QDataStream& out, const QString& text) {
  out << quint32(text.size());
  QByteArray units(text.size() * 2, Qt::Uninitialized);
  qToLittleEndian<quint16>(text.utf16(), text.size(), units.data());
  out.writeRawData(units.constData(), int(units.size()));
}

// False when the stream ends before the text does; the length is checked before anything
// is allocated for it.
inline bool ReadText(QDataStream& in, QString& text) {
  quint32 length = 0;
  in >> length;
  if (in.status() != QDataStream::Ok || qint64(length) * 2 > in.device()->bytesAvailable()) return false;
  QByteArray units(qsizetype(length) * 2, Qt::Uninitialized);
  in.readRawData(units.data(), int(units.size()));
  text = QString(qsizetype(length), Qt::Uninitialized);
  qFromLittleEndian<quint16>(units.constData(), length, text.data());
  return true;
}

}  // namespace xls_stream

inline QByteArray EncodeXlsSheets(const std::vector<XlsSheet>& sheets) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint32(sheets.size());
  for (const XlsSheet& sheet : sheets) {
    xls_stream::WriteText(out, sheet.name);
    out << quint32(sheet.cells.size());
    for (const XlsCell& cell : sheet.cells) {
      out << cell.row << cell.col << quint8(cell.kind);
      if (cell.kind == XlsCellKind::Number) out << cell.number;
      else xls_stream::WriteText(out, cell.text);
    }
  }
  return bytes;
}

// The sheets EncodeXlsSheets wrote; a failure when the bytes are cut short, name a kind of
// cell it does not write, or go on after the last sheet.
inline Result<std::vector<XlsSheet>> DecodeXlsSheets(const QByteArray& bytes) {
  const Failure cutShort(QStringLiteral("contents cut short"));
  QDataStream in(bytes);
  in.setByteOrder(QDataStream::LittleEndian);
  std::vector<XlsSheet> sheets;
  quint32 sheetCount = 0;
  in >> sheetCount;
  for (; sheetCount > 0 && in.status() == QDataStream::Ok; --sheetCount) {
    XlsSheet& sheet = sheets.emplace_back();
    quint32 cellCount = 0;
    if (!xls_stream::ReadText(in, sheet.name)) return cutShort;
    in >> cellCount;
    for (; cellCount > 0 && in.status() == QDataStream::Ok; --cellCount) {
      XlsCell& cell = sheet.cells.emplace_back();
      quint8 kind = 0;
      in >> cell.row >> cell.col >> kind;
      if (in.status() != QDataStream::Ok) return cutShort;
      cell.kind = XlsCellKind(kind);
      if (cell.kind == XlsCellKind::Number) in >> cell.number;
      else if (cell.kind != XlsCellKind::Text) return Failure(QStringLiteral("unknown cell kind %1").arg(kind));
      else if (!xls_stream::ReadText(in, cell.text)) return cutShort;
    }
  }
  if (in.status() != QDataStream::Ok) return cutShort;
  if (!in.atEnd()) return Failure(QStringLiteral("bytes after the last sheet"));
  return sheets;
}

}  // namespace kq
