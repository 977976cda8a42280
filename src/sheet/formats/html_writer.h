#pragma once
// HTML of a book: one table per sheet holding the texts as the grid shows them, with the
// column widths, row heights, fonts, colours, fills, alignment and borders of the cells.
// Hidden rows and columns are left out.

#include <QString>

namespace kq {

class Workbook;

QString BookHtml(const Workbook& book);
// UTF-8; throws BookImageError when the file cannot be written.
void WriteHtmlFile(const Workbook& book, const QString& path);

}  // namespace kq
