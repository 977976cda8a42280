#pragma once
// How far a compressed part of a book file may expand, and expanding within that limit.
// A file whose contents would expand further is taken for damaged (or hostile) before the
// memory is spent: a few bytes of a crafted zlib stream can stand for gigabytes.

#include <QByteArray>
#include <optional>

namespace kq {

// A full sheet of the classic report grid (65,536 rows by 256 columns) at 16 bytes a cell.
inline constexpr qint64 kMaxExpandedBytes = qint64(65536) * 256 * 16;

// The bytes of a block written by qCompress (a 4-byte big-endian size, then a zlib stream);
// nothing when the block is damaged, or announces or expands to more than `limit` bytes.
// The stream's trailing checksum is not verified: callers check a checksum of the whole block.
std::optional<QByteArray> ExpandCompressed(const QByteArray& block, qint64 limit = kMaxExpandedBytes);

}  // namespace kq
