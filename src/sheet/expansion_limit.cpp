#include "sheet/expansion_limit.h"

#include <QtEndian>
#include <zlib.h>

#include <algorithm>

namespace kq {

std::optional<QByteArray> ExpandCompressed(const QByteArray& block, qint64 limit) {
  constexpr int kSizeBytes = 4;
  constexpr int kHeaderBytes = 2;   // of the zlib stream
  constexpr int kTrailerBytes = 4;  // its Adler-32 of the expanded bytes
  if (block.size() <= kSizeBytes + kHeaderBytes + kTrailerBytes) return std::nullopt;
  const qint64 announced = qFromBigEndian<quint32>(block.constData());
  if (announced > limit) return std::nullopt;
  // Deflate, a window of at most 32 KiB, no preset dictionary, the header's check bits.
  const auto method = static_cast<unsigned char>(block[kSizeBytes]);
  const auto flags = static_cast<unsigned char>(block[kSizeBytes + 1]);
  if ((method & 0x0F) != 8 || (method >> 4) > 7 || (flags & 0x20) != 0 || (method * 256 + flags) % 31 != 0)
    return std::nullopt;
  QByteArray expanded(qsizetype(announced), Qt::Uninitialized);
  // The deflate data alone: the block's checksum, checked by its reader, covers these bytes
  // already, so the stream's own checksum is not computed over the expanded bytes again.
  z_stream stream{};
  if (inflateInit2(&stream, -15) != Z_OK) return std::nullopt;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.constData() + kSizeBytes + kHeaderBytes));
  stream.avail_in = uInt(block.size() - kSizeBytes - kHeaderBytes - kTrailerBytes);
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
  const bool whole = status == Z_STREAM_END && stream.total_out == uLong(announced) && stream.avail_in == 0;
  inflateEnd(&stream);
  if (!whole) return std::nullopt;
  return expanded;
}

}  // namespace kq
