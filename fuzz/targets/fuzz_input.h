#pragma once
// What the fuzz targets share: the input as text or bytes, its first byte as a choice, and a
// scratch file for readers that take a path.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

namespace kq::fuzz {

struct Input {
  const std::uint8_t* data;
  std::size_t size;

  QByteArray bytes() const { return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)); }
  QString text() const { return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)); }
  // The first byte picks among `count` ways; the rest is the input proper.
  int choice(int count) const { return size == 0 ? 0 : data[0] % count; }
  Input rest() const { return size == 0 ? *this : Input{data + 1, size - 1}; }
};

// A file of the process's own scratch directory holding `bytes`; its path.
inline QString ScratchFile(const QByteArray& bytes, const QString& name) {
  static QTemporaryDir directory;
  const QString path = directory.filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
  return path;
}

}  // namespace kq::fuzz
