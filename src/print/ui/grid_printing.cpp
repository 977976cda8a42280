/*
 * Both entry points switch the printer to full-paper mode and then hand off: a book's sheet goes
 * to the sheet printer, and a table view's columns go to the list printer.
 */
#include "print/ui/grid_printing.h"

#include "print/list_printer.h"
#include "print/sheet_printer.h"

#include <QHeaderView>
#include <QPrinter>
#include <QTableView>

namespace kq {

int PrintBookSheet(const Workbook& book, int sheet, QPrinter& printer) {
  printer.setFullPage(true);
  return PrintSheet(book, sheet, printer);
}

int PrintTableView(const QTableView& view, QPrinter& printer, const QString& title) {
  if (!view.model()) return 0;
  const QHeaderView& header = *view.horizontalHeader();
  ListPrintOptions options;
  options.title = title;
  // Sections are walked in on-screen order and mapped to model columns, so a column dragged to the
  // front prints first; hidden sections are skipped.
  for (int visual = 0; visual < header.count(); ++visual) {
    const int column = header.logicalIndex(visual);
    if (header.isSectionHidden(column)) continue;
    options.columns.push_back(column);
    options.widths.push_back(header.sectionSize(column));
  }
  printer.setFullPage(true);
  return PrintItemModel(*view.model(), printer, options);
}

}  // namespace kq
