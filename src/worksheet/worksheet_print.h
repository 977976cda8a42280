#pragma once
// What the print preview of a worksheet is handed: the sheet shown, with the title and unit
// rows repeated on every page unless the sheet already has print titles, and fitted to the
// paper's width unless its page says otherwise.

#include <memory>

namespace kq {

class Workbook;

inline constexpr const char* kWorksheetPrintTitles = "$1:$3";

// Gives `sheet` of `book` the print titles rows 1-3 when it has none and a page fitted to the
// paper's width when its page is at the defaults, and returns a copy of
// the book holding only that sheet (the preview prints a book's first sheet).
std::unique_ptr<Workbook> WorksheetPrintBook(Workbook& book, int sheet);

}  // namespace kq
