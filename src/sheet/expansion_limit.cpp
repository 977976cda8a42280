#include "sheet/expansion_limit.h"

#include <QtEndian>
#include <zlib.h>

#include <algorithm>

namespace kq {

std::optional<QByteArray> ExpandCompressed(const QByteArray& block, qint64 limit) {
  constexpr int kSizeBytes = 4;
  if (block.size() <= kSizeBytes) return std::nullopt;
  const qint64 announced = qFromBigEndian<quint32>(block.constData());
  if (announced > limit) return std::nullopt;
  QByteArray expanded(qsizetype(announced), Qt::Uninitialized);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.constData() + kSizeBytes));
  stream.avail_in = uInt(block.size() - kSizeBytes);
  stream.next_out = reinterpret_cast<Bytef*>(expanded.data());
  stream.avail_out = uInt(expanded.size());
  // The announced size is the whole output: a stream that wants more room lies about itself.
  int status = inflate(&stream, Z_FINISH);
  if (status == Z_BUF_ERROR && stream.avail_out == 0) {
    char probe = 0;
    stream.next_out = reinterpret_cast<Bytef*>(&probe);
    stream.avail_out = 1;
    status = inflate(&stream, Z_FINISH);
    if (status != Z_STREAM_END || stream.avail_out == 0) status = Z_DATA_ERROR;
  }
  const bool whole = status == Z_STREAM_END && stream.total_out == uLong(announced);
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return expanded;
}

}  // namespace kq
