/*
 * Copies entries from a source workbook's face sheet into the operated report's data cells, one
 * cell at a time, and counts the cells written.
 */
#include "operate/report_import.h"

#include "operate/report_operation.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

int ImportDataEntries(ReportOperation& operation, const Workbook& source) {
  Workbook& book = operation.book();
  const Worksheet& from = source.worksheet(kFaceSheet);
  int written = 0;
  for (const DataCell& cell : operation.dataCells()) {
    // Cells outside the source's used rows and columns are left as they are, not cleared.
    if (cell.row > from.LastRow() || cell.col > from.LastCol()) continue;
    // Attribute records of nine characters name a kind but no cell; they stay untouched.
    if (CellAttributeAt(book, cell.row, cell.col).size() <= 9) continue;
    const QString entry = source.entry(kFaceSheet, cell.row, cell.col);
    try {
      // setEntry parses the entry; on a FormulaError the same text goes in as plain text, so one
      // bad formula never stops the import.
      book.setEntry(kFaceSheet, cell.row, cell.col, entry);
    } catch (const FormulaError&) {
      book.setText(kFaceSheet, cell.row, cell.col, entry);
    }
    ++written;
  }
  return written;
}

}  // namespace kq
