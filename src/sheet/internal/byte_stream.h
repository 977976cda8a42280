/*
 * ByteWriter appends fixed-width values to the end of a QByteArray it only refers to, and
 * ByteReader walks a pointer range over another array's bytes in the same order and layout. A
 * string is stored as a 32-bit count of UTF-16 units followed by two bytes per unit. A colour is
 * stored as a validity byte, then, only when valid, its 64-bit RGBA. A bool is one byte, and any
 * nonzero byte reads back as true.
 */
#pragma once
// Little-endian binary writing and reading on a byte array, for the native book file.
// Reading past the end throws BookImageError, so a short image never yields garbage.

#include "sheet/book_image.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QtEndian>
#include <bit>
#include <cstring>

namespace kq {

class ByteWriter {
 public:
  explicit ByteWriter(QByteArray& out) : out_(out) {}

  ByteWriter& operator<<(bool v) { return *this << quint8(v); }
  ByteWriter& operator<<(quint8 v) { return put(v); }
  ByteWriter& operator<<(qint32 v) { return put(v); }
  ByteWriter& operator<<(quint32 v) { return put(v); }
  // The double's exact bit pattern is stored, so -0 and every other value read back unchanged.
  ByteWriter& operator<<(double v) { return put(std::bit_cast<quint64>(v)); }
  // For example, "ab" writes a count of 2 and then 4 bytes, 8 bytes in all; the count is in UTF-16
  // units, not characters.
  ByteWriter& operator<<(const QString& v) {
    *this << quint32(v.size());
    const qsizetype at = out_.size();
    out_.resize(at + v.size() * 2);
    qToLittleEndian<quint16>(v.utf16(), v.size(), out_.data() + at);
    return *this;
  }
  // Invalid colours stay invalid; valid ones keep their 16-bit channels.
  ByteWriter& operator<<(const QColor& v) {
    *this << v.isValid();
    return v.isValid() ? put(quint64(v.rgba64())) : *this;
  }

 private:
  template <typename T>
  ByteWriter& put(T v) {
    const qsizetype at = out_.size();
    out_.resize(at + qsizetype(sizeof v));
    qToLittleEndian<T>(v, out_.data() + at);
    return *this;
  }
  QByteArray& out_;
};

class ByteReader {
 public:
  // The reader keeps raw pointers into the array's data, so the array must outlive the reader and
  // stay unchanged while it reads.
  explicit ByteReader(const QByteArray& in) : at_(in.constData()), end_(in.constData() + in.size()) {}
  // The bytes [from, to) of `in`.
  ByteReader(const QByteArray& in, qsizetype from, qsizetype to)
      : at_(in.constData() + from), end_(in.constData() + to) {}

  qsizetype remaining() const { return end_ - at_; }
  // This is meaningful only for the array the reader was built on.
  qsizetype offsetIn(const QByteArray& in) const { return at_ - in.constData(); }

  // Passes over a string, checking only that its bytes are there.
  void skipString() {
    quint32 length = 0;
    *this >> length;
    need(qsizetype(length) * 2);
    at_ += qsizetype(length) * 2;
  }

  ByteReader& operator>>(bool& v) {
    quint8 raw = 0;
    *this >> raw;
    v = raw != 0;
    return *this;
  }
  ByteReader& operator>>(quint8& v) { return get(v); }
  ByteReader& operator>>(qint32& v) { return get(v); }
  ByteReader& operator>>(quint32& v) { return get(v); }
  ByteReader& operator>>(double& v) {
    quint64 bits = 0;
    get(bits);
    v = std::bit_cast<double>(bits);
    return *this;
  }
  ByteReader& operator>>(QString& v) {
    quint32 length = 0;
    *this >> length;
    // The length is checked before the string is allocated, so a corrupt huge length throws
    // instead of reserving memory.
    need(qsizetype(length) * 2);
    v = QString(qsizetype(length), Qt::Uninitialized);
    qFromLittleEndian<quint16>(at_, length, v.data());
    at_ += qsizetype(length) * 2;
    return *this;
  }
  ByteReader& operator>>(QColor& v) {
    bool valid = false;
    *this >> valid;
    if (!valid) {
      v = QColor();
      return *this;
    }
    quint64 rgba = 0;
    get(rgba);
    v = QColor::fromRgba64(QRgba64::fromRgba64(rgba));
    return *this;
  }

 private:
  void need(qsizetype bytes) const {
    if (bytes > remaining()) throw BookImageError(QStringLiteral("book image damaged: contents cut short"));
  }
  template <typename T>
  ByteReader& get(T& v) {
    need(qsizetype(sizeof v));
    v = qFromLittleEndian<T>(at_);
    at_ += qsizetype(sizeof v);
    return *this;
  }
  const char* at_;
  const char* end_;
};

}  // namespace kq
