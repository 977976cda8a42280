#pragma once
// Tab-separated text of a book's current sheet, as the grid shows it: rows 1..LastRow,
// columns 1..LastCol, values through their number formats, lines ended by CR LF. A value
// holding a tab, a line break or a double quote is quoted, its quotes doubled.

#include <QString>

namespace kq {

class Workbook;

QString SheetText(const Workbook& book, int sheet);
// UTF-8; throws BookImageError when the file cannot be written.
void WriteTextFile(const Workbook& book, const QString& path);

}  // namespace kq
