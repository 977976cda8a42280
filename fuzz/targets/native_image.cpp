// The native book reader. The first byte picks what the rest is: a file image as stored, a
// memory block, or the contents (as they are, or compressed as stored) inside an envelope
// with its right checksum, so that mutations reach past the checksum. A book that was read
// must write and read back.

#include "fuzz_input.h"
#include "sheet/book_image.h"
#include "sheet/native_file.h"
#include "sheet/workbook.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <cstdlib>

namespace {

QByteArray Envelope(const QByteArray& payload, quint16 flags) {
  QByteArray header("KQVTS\r\n\x1A", 8);
  header.resize(16);
  qToLittleEndian<quint16>(kq::kNativeFormatVersion, header.data() + 8);
  qToLittleEndian<quint16>(flags, header.data() + 10);
  qToLittleEndian<quint32>(quint32(payload.size()), header.data() + 12);
  return header + QCryptographicHash::hash(header + payload, QCryptographicHash::Md5) + payload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kq::fuzz::Input input{data, size};
  const QByteArray rest = input.rest().bytes();
  kq::Workbook book;
  try {
    switch (input.choice(4)) {
      case 0: kq::ReadNativeImage(book, rest); break;
      case 1: kq::ReadMemoryImage(book, rest); break;
      case 2: kq::ReadNativeImage(book, Envelope(rest, 0)); break;
      default: kq::ReadNativeImage(book, Envelope(rest, 1)); break;
    }
  } catch (const kq::BookImageError&) {
    return 0;
  }
  kq::Workbook copy;
  try {
    kq::ReadNativeImage(copy, kq::WriteNativeImage(book));
  } catch (const kq::BookImageError& error) {
    std::abort();  // a book that was read must survive its own image
  }
  return 0;
}
