#pragma once
// Writes a book as an Excel workbook (Office Open XML, ".xlsx"): every sheet with its
// values, formulas (with their computed values), cell formats, column widths, row heights,
// hidden rows and columns, frozen panes, page set-up, and the book's defined names.

#include <QString>

namespace kq {

class Workbook;

// Throws BookImageError when the file cannot be written (the message names the cause).
void WriteXlsxFile(const Workbook& book, const QString& path);

}  // namespace kq
