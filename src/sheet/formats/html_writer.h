#pragma once
// HTML of a book: one table per sheet holding the texts as the grid shows them, with the
// column widths, row heights, fonts, colours, fills, alignment and borders of the cells.
// Hidden rows and columns are left out.

#include <QString>

namespace kq {

class TF1Book;

QString BookHtml(const TF1Book& book);
// UTF-8; throws BookImageError when the file cannot be written.
void WriteHtmlFile(const TF1Book& book, const QString& path);

}  // namespace kq
