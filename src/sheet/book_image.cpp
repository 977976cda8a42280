/*
 * Wraps bytes in a block with a 4-byte little-endian length prefix, and turns such a block into
 * text and back. The text packs 7 bits per character, with each value offset by 40. It carries
 * only the payload: loading rebuilds the prefix.
 */
#include "sheet/book_image.h"

#include "sheet/native_file.h"

#include <QtEndian>

namespace kq {
namespace {

constexpr int kLengthSize = 4;
constexpr int kCharOffset = 40;
constexpr int kGroupBits = 7;
constexpr int kGroupMask = (1 << kGroupBits) - 1;

}  // namespace

// For example, 3 bytes give a 7-byte block.
QByteArray MemoryBlock(const QByteArray& bytes) {
  QByteArray block(kLengthSize, Qt::Uninitialized);
  qToLittleEndian<quint32>(quint32(bytes.size()), block.data());
  return block + bytes;
}

// Bytes past the announced length are ignored; a short or truncated block throws BookImageError.
QByteArray MemoryBlockBytes(const QByteArray& block) {
  if (block.size() < kLengthSize)
    throw BookImageError(QStringLiteral("memory image too short for its length field"));
  const quint32 length = qFromLittleEndian<quint32>(block.constData());
  if (length > quint32(block.size() - kLengthSize))
    throw BookImageError(QStringLiteral("memory image truncated: %1 bytes announced, %2 present")
                             .arg(length)
                             .arg(block.size() - kLengthSize));
  return block.mid(kLengthSize, qsizetype(length));
}

// Bits are taken from the most significant end, 7 at a time. For example, 2 bytes are 16 bits,
// which make 2 full groups plus 2 bits padded with 5 zeros, so 3 characters, matching the reserve.
QString BookImageText(const QByteArray& block) {
  const QByteArray bytes = MemoryBlockBytes(block);
  QString text;
  text.reserve((bytes.size() * 8 + kGroupBits - 1) / kGroupBits);
  quint32 pending = 0;  // bits not yet emitted, right-aligned
  int pendingBits = 0;
  for (const char byte : bytes) {
    pending = (pending << 8) | quint8(byte);
    pendingBits += 8;
    while (pendingBits >= kGroupBits) {
      pendingBits -= kGroupBits;
      text.append(QChar(char16_t(((pending >> pendingBits) & kGroupMask) + kCharOffset)));
    }
    pending &= (1u << pendingBits) - 1;
  }
  if (pendingBits > 0)
    text.append(QChar(char16_t(((pending << (kGroupBits - pendingBits)) & kGroupMask) + kCharOffset)));
  return text;
}

// Each character gives 7 bits, and a byte is emitted every 8. For example, 3 characters are 21
// bits, which give 2 bytes, and the 5 padding bits left over are dropped. Characters outside
// 0..127 after the offset throw, reporting a 1-based position.
QByteArray LoadBookImageText(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size() * kGroupBits / 8);
  quint32 pending = 0;
  int pendingBits = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int value = text.at(i).unicode() - kCharOffset;
    if (value < 0 || value > kGroupMask)
      throw BookImageError(QStringLiteral("image text: character %1 at position %2 is out of range")
                               .arg(text.at(i).unicode())
                               .arg(i + 1));
    pending = (pending << kGroupBits) | quint32(value);
    pendingBits += kGroupBits;
    if (pendingBits >= 8) {
      pendingBits -= 8;
      bytes.append(char((pending >> pendingBits) & 0xFF));
      pending &= (1u << pendingBits) - 1;
    }
  }
  return MemoryBlock(bytes);
}

QString BookImageText(const Workbook& book) { return BookImageText(WriteMemoryImage(book)); }

void LoadBookImageText(Workbook& book, const QString& text) { ReadMemoryImage(book, LoadBookImageText(text)); }

}  // namespace kq
