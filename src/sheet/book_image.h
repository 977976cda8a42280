#pragma once
// Text form of a workbook's memory image, used to copy a book between two views of one
// window. The memory image is a block: a 4-byte little-endian length, then that many bytes.
// The text packs the bytes 7 bits to a character (values 40..167), most significant bit first.

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace kq {

class Workbook;

// A workbook image (memory block, native file bytes or image text) that cannot be read.
class BookImageError : public std::runtime_error {
 public:
  explicit BookImageError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString text() const { return QString::fromStdString(what()); }
};

// Memory block of a 4-byte length followed by the bytes, and back.
QByteArray MemoryBlock(const QByteArray& bytes);
QByteArray MemoryBlockBytes(const QByteArray& block);  // throws BookImageError when malformed

// Encodes the bytes of a memory block as text; an empty image gives no text.
QString BookImageText(const QByteArray& block);
// Decodes image text into a memory block; no text gives a block without data.
// Throws BookImageError on a character outside 40..167.
QByteArray LoadBookImageText(const QString& text);

// The same for a book's memory image: the book is left as it was when the text is refused.
QString BookImageText(const Workbook& book);
void LoadBookImageText(Workbook& book, const QString& text);  // throws BookImageError

}  // namespace kq
