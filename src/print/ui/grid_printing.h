#pragma once
// Printing on a QPrinter: a book's sheet as laid out by its page set-up, and the rows of a
// list grid (a QTableView) with its column titles, column widths and hidden columns.

#include <QString>

class QPrinter;
class QTableView;

namespace kq {

class Workbook;

// The printer prints the full paper; the page set-up places the margins. Returns the pages
// printed (0 when nothing was printed).
int PrintBookSheet(const Workbook& book, int sheet, QPrinter& printer);

// The view's rows in its model's order, its visible columns in their shown order and
// widths, `title` above the column titles on every page. Returns the pages printed.
int PrintTableView(const QTableView& view, QPrinter& printer, const QString& title);

}  // namespace kq
