#pragma once
// Compressed data that expands far beyond its size, made cheaply for tests of bombs.

#include <QByteArray>
#include <zlib.h>

namespace kq::test {

// Raw deflate of `megabytes` MiB of zero bytes: one fully flushed megabyte repeated (each
// copy stands alone), then an empty final block. The checksum is left to the caller.
inline QByteArray DeflatedZeros(int megabytes) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
  QByteArray zeros(1 << 20, '\0');
  QByteArray buffer(1 << 16, Qt::Uninitialized);
  const auto run = [&](int flush) {
    QByteArray out;
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
      stream.avail_out = uInt(buffer.size());
      deflate(&stream, flush);
      out.append(buffer.constData(), buffer.size() - qsizetype(stream.avail_out));
    } while (stream.avail_out == 0);
    return out;
  };
  stream.next_in = reinterpret_cast<Bytef*>(zeros.data());
  stream.avail_in = uInt(zeros.size());
  const QByteArray megabyte = run(Z_FULL_FLUSH);
  const QByteArray end = run(Z_FINISH);
  deflateEnd(&stream);
  return megabyte.repeated(megabytes) + end;
}

// The same as a zlib stream (header, raw deflate; the trailing checksum is left out).
inline QByteArray ZlibZeros(int megabytes) { return QByteArray("\x78\xDA", 2) + DeflatedZeros(megabytes); }

}  // namespace kq::test
