#pragma once
// Reading and writing a book in any of the formats the spreadsheet component knows: its
// own (".vts"), Excel (written as ".xlsx"; read from ".xlsx" and legacy ".xls"), HTML
// and tab-separated text (the current sheet as shown).

#include <QString>
#include <optional>

namespace kq {

class Workbook;

enum class BookFormat { Native, Excel, Html, Text };

// The format a file name asks for: .vts, .xlsx/.xls, .html/.htm, .txt/.tsv; none otherwise.
std::optional<BookFormat> BookFormatForPath(const QString& path);

// Reads the file into `book`, recognising the format by the file's first bytes. On failure
// returns false with *error set, and `book` is left exactly as it was.
bool ReadBook(const QString& path, Workbook& book, QString* error);

// Writes the book in `format`. On failure returns false with *error set; an existing file
// is not left half-written.
bool WriteBook(const Workbook& book, const QString& path, BookFormat format, QString* error);

}  // namespace kq
