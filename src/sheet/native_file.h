#pragma once
// The book's own file format (".vts") and its memory image (a 4-byte length, then the same
// bytes). The image keeps every sheet, cell (entry, formula, value, format), defined name,
// view and print setting, size, hidden flag, frozen pane, drawing and selection.
//
// Layout: magic "KQVTS\r\n\x1A", version (u16), flags (u16, bit 0: payload compressed),
// payload size (u32), MD5 of everything before it and of the payload, payload.
// Readers refuse a wrong magic, a newer version, a size or checksum mismatch with
// BookImageError, and leave the target book as it was.

#include "sheet/book_image.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace kq {

class Workbook;

inline constexpr quint16 kNativeFormatVersion = 1;

QByteArray WriteNativeImage(const Workbook& book);
void ReadNativeImage(Workbook& book, const QByteArray& image);  // throws BookImageError

// Files: throw BookImageError when the file cannot be written or read (the message names it).
void WriteNativeFile(const Workbook& book, const QString& path);
void ReadNativeFile(Workbook& book, const QString& path);

QByteArray WriteMemoryImage(const Workbook& book);
void ReadMemoryImage(Workbook& book, const QByteArray& block);  // throws BookImageError

// A book read from a file of a format this component reads (today: the native format);
// nullptr and *error set when it cannot be read.
std::unique_ptr<Workbook> ReadBookFile(const QString& path, QString* error);

}  // namespace kq
