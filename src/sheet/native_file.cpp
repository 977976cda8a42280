/*
 * Serializes a workbook into a self-checking byte image and reads it back. WriteNativeImage
 * captures and encodes the book's contents, compresses the payload only when that makes it
 * smaller, and puts a header and an MD5 of header plus payload in front of it. OpenEnvelope checks
 * that envelope before DecodeBookContents sees any bytes. ReadNativeImage takes a snapshot of the
 * target book first, so that a failed apply can restore it. The file and memory-block functions
 * wrap these two image functions, and ReadBookFile turns a thrown BookImageError into a null
 * result and a message.
 */
#include "sheet/native_file.h"

#include "sheet/expansion_limit.h"
#include "sheet/internal/book_contents.h"
#include "sheet/workbook.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>

namespace kq {
namespace {

constexpr char kMagic[] = "KQVTS\r\n\x1A";
constexpr int kMagicSize = 8;
// The header is 16 bytes. The 16-byte hash follows it, so the payload starts at byte 32.
constexpr int kHeaderSize = kMagicSize + 2 + 2 + 4;  // magic, version, flags, payload size
constexpr int kHashSize = 16;
constexpr quint16 kCompressedFlag = 0x0001;
constexpr int kCompressionLevel = 1;  // frames are written often; speed over the last bytes

// Fields are written little-endian at fixed offsets 8, 10 and 12, so an image reads the same on
// any host byte order. The version written is always the current kNativeFormatVersion.
QByteArray Header(quint16 flags, quint32 payloadSize) {
  QByteArray header(kHeaderSize, Qt::Uninitialized);
  char* p = header.data();
  std::copy_n(kMagic, kMagicSize, p);
  qToLittleEndian<quint16>(kNativeFormatVersion, p + kMagicSize);
  qToLittleEndian<quint16>(flags, p + kMagicSize + 2);
  qToLittleEndian<quint32>(payloadSize, p + kMagicSize + 4);
  return header;
}

// The digest covers the header as well as the payload, so a changed flag bit also fails the check.
QByteArray Hash(const QByteArray& header, const QByteArray& payload) {
  QCryptographicHash hash(QCryptographicHash::Md5);
  hash.addData(header);
  hash.addData(payload);
  return hash.result();
}

QByteArray OpenEnvelope(const QByteArray& image) {
  if (image.isEmpty()) throw BookImageError(QStringLiteral("book image is empty"));
  if (!image.startsWith(QByteArray(kMagic, kMagicSize)))
    throw BookImageError(QStringLiteral("not a book image (unknown signature)"));
  // The length is checked only after the magic, so a short foreign file gets the signature message
  // rather than a damage message.
  if (image.size() < kHeaderSize + kHashSize) ThrowDamagedImage(QStringLiteral("header cut short"));
  const char* p = image.constData();
  const quint16 version = qFromLittleEndian<quint16>(p + kMagicSize);
  const quint16 flags = qFromLittleEndian<quint16>(p + kMagicSize + 2);
  const quint32 size = qFromLittleEndian<quint32>(p + kMagicSize + 4);
  // A newer version is refused before the size and checksum are checked, so the reader reports the
  // version rather than damage.
  if (version > kNativeFormatVersion)
    throw BookImageError(QStringLiteral("book image of format version %1; this program reads up to %2")
                             .arg(version)
                             .arg(kNativeFormatVersion));
  // Widened to 64 bits so that header, hash and a payload size near the u32 maximum cannot wrap.
  // For example, a size of 100 requires exactly 132 bytes.
  if (quint64(image.size()) != quint64(kHeaderSize) + kHashSize + size)
    ThrowDamagedImage(QStringLiteral("%1 bytes instead of %2").arg(image.size()).arg(quint64(kHeaderSize) + kHashSize + size));
  const QByteArray header = image.left(kHeaderSize);
  const QByteArray payload = image.mid(kHeaderSize + kHashSize);
  if (Hash(header, payload) != image.mid(kHeaderSize, kHashSize)) ThrowDamagedImage(QStringLiteral("checksum mismatch"));
  // This is checked after the hash, so it is reached only by an image whose checksum holds but
  // which carries version 0 or a flag bit other than bit 0.
  if (version == 0 || (flags & ~kCompressedFlag) != 0) ThrowDamagedImage(QStringLiteral("unknown header values"));
  if (!(flags & kCompressedFlag)) return payload;
  std::optional<QByteArray> expanded = ExpandCompressed(payload);
  // An empty expansion also counts as damage. The message names the kMaxExpandedBytes bound within
  // which ExpandCompressed works.
  if (!expanded || expanded->isEmpty())
    ThrowDamagedImage(QStringLiteral("compressed contents cannot be expanded within %1 bytes").arg(kMaxExpandedBytes));
  return *std::move(expanded);
}

}  // namespace

QByteArray WriteNativeImage(const Workbook& book) {
  QByteArray payload = EncodeBookContents(CaptureBook(book));
  quint16 flags = 0;
  // Compression is kept only when strictly smaller. Otherwise the flags stay 0 and the raw
  // encoding is stored.
  if (QByteArray packed = qCompress(payload, kCompressionLevel); packed.size() < payload.size()) {
    payload = std::move(packed);
    flags |= kCompressedFlag;
  }
  const QByteArray header = Header(flags, quint32(payload.size()));
  // The order header, hash, payload matches the offsets that OpenEnvelope reads.
  return header + Hash(header, payload) + payload;
}

void ReadNativeImage(Workbook& book, const QByteArray& image) {
  // Decoding happens before the book is touched, so a damaged image throws while the book is still
  // unchanged.
  const BookContents contents = DecodeBookContents(OpenEnvelope(image));
  // The snapshot is taken before applying, so that either catch branch can put the book back as it
  // was.
  const BookContents previous = CaptureBook(book);
  try {
    ApplyBook(contents, book);
  } catch (const FormulaError& error) {
    ApplyBook(previous, book);
    ThrowDamagedImage(QStringLiteral("stored formula refused: %1").arg(error.text()));
  } catch (const BookImageError&) {
    ApplyBook(previous, book);
    throw;
  }
}

void WriteNativeFile(const Workbook& book, const QString& path) {
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure part
  // way through leaves any existing file at path as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(WriteNativeImage(book)) < 0 || !file.commit())
    throw BookImageError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

void ReadNativeFile(Workbook& book, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw BookImageError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  try {
    ReadNativeImage(book, file.readAll());
  } catch (const BookImageError& error) {
    // Rethrown with the path in front, e.g. "book.vts: checksum mismatch".
    throw BookImageError(QStringLiteral("%1: %2").arg(path, error.text()));
  }
}

// The same image as the file, wrapped by MemoryBlock. ReadMemoryImage unwraps it with
// MemoryBlockBytes before the same checks.
QByteArray WriteMemoryImage(const Workbook& book) { return MemoryBlock(WriteNativeImage(book)); }

void ReadMemoryImage(Workbook& book, const QByteArray& block) { ReadNativeImage(book, MemoryBlockBytes(block)); }

std::unique_ptr<Workbook> ReadBookFile(const QString& path, QString* error) {
  // A fresh book is filled, so the caller never gets a half-read book. The file name is set only
  // on success.
  auto book = std::make_unique<Workbook>();
  try {
    ReadNativeFile(*book, path);
  } catch (const BookImageError& failure) {
    if (error) *error = failure.text();
    return nullptr;
  }
  book->setFileName(path);
  return book;
}

}  // namespace kq
