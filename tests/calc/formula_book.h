#pragma once
// A small report book for the formula tests: sheet 1 the face, sheet 2 the cell attribute
// records, each cell given a kind code and an id.

#include <QString>
#include <ostream>

#include "calc/cell_attribute.h"
#include "qstring_printer.h"
#include "sheet/workbook.h"

namespace kq::test {

inline QString AttributeRecord(const QString& id, QChar kind, const QString& address) {
  return (id.leftJustified(8, u' ') + kind + address).leftJustified(kAttributeLength, u' ');
}

// A two-sheet book (face and attribute records).
inline void PrepareFormulaBook(Workbook& book) {
  if (book.NumSheets() < 2) book.insertSheets(2);
}

// Gives the cell a record of `kind` and writes `entry` ("=..." for a formula) on the face.
inline void SetReportCell(Workbook& book, int row, int col, QChar kind, const QString& entry = {}) {
  const QString address = CellAddress(row, col);
  book.setText(kAttributeSheet, row, col, AttributeRecord(QString::number(row * 100 + col), kind, address));
  if (!entry.isEmpty()) book.setEntry(1, row, col, entry);
}

}  // namespace kq::test

// Readable test failures.
