/*
 * Reads, checks and writes cell names, which are 32-character fields inside the cell attribute
 * records. A name is checked for uniqueness against every other cell of the report area before it
 * is written.
 */
#include "define/cell_names.h"

#include "calc/cell_attribute.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

constexpr int kNameStart = 41;  // 0-based index of position 42

}  // namespace

QString CellNameAt(const Workbook& book, int row, int column) {
  return CellNameOf(CellAttributeAt(book, row, column)).trimmed();
}

bool CellNameTaken(const Workbook& book, int row, int column, const QString& name) {
  const QString wanted = name.trimmed();
  if (wanted.isEmpty()) return false;
  const Worksheet& face = book.worksheet(1);
  // The scan covers the whole extent of sheet 1 and compares trimmed names. It skips only the cell
  // being named, so renaming a cell to its own name is not a clash.
  for (int r = 1; r <= face.MaxRow(); ++r)
    for (int c = 1; c <= face.MaxCol(); ++c)
      if ((r != row || c != column) && CellNameAt(book, r, c) == wanted) return true;
  return false;
}

void WriteCellName(Workbook& book, int row, int column, const QString& name) {
  QString record = CellAttributeAt(book, row, column);
  if (record.trimmed().isEmpty()) record = NewCellAttribute(book, CellAddress(row, column));
  // Padding first makes sure the name field exists. A longer name is cut to 32 characters, and a
  // shorter one is filled with spaces.
  record = record.leftJustified(kAttributeLength, u' ');
  record.replace(kNameStart, kCellNameLength,
                 name.trimmed().left(kCellNameLength).leftJustified(kCellNameLength, u' '));
  book.setText(kAttributeSheet, row, column, record);
}

}  // namespace kq
