#include "define/cell_shift.h"

#include <algorithm>

#include "calc/cell_attribute.h"
#include "define/definition_structure.h"
#include "define/formula_services.h"
#include "schema/frame_book.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

// The part of `range` inside the report area.
CellRange Clipped(const Workbook& book, CellRange range) {
  const Worksheet& face = book.worksheet(kFaceSheet);
  range.bottom = std::min(range.bottom, face.MaxRow());
  range.right = std::min(range.right, face.MaxCol());
  return range;
}

bool Horizontal(ShiftDirection direction) {
  return direction == ShiftDirection::Right || direction == ShiftDirection::Left;
}

// Shifting along a row moves the records from the range's first column on; along a column,
// from its first row on.
void RewriteMoved(Workbook& book, const CellRange& range, ShiftDirection direction) {
  if (Horizontal(direction))
    RewriteAddresses(book, DeletedBand::Columns, range.left);
  else
    RewriteAddresses(book, DeletedBand::Rows, range.top);
}

}  // namespace

void InsertShiftedCells(Workbook& book, const CellRange& requested, ShiftDirection direction) {
  const CellRange range = Clipped(book, requested);
  if (range.bottom < range.top || range.right < range.left) return;
  for (const int sheet : MovingSheets(book)) book.insertCells(sheet, range, direction);
  for (int row = range.top; row <= range.bottom; ++row)
    for (int column = range.left; column <= range.right; ++column)
      book.setText(kAttributeSheet, row, column, NewCellAttribute(book, CellAddress(row, column)));
  RewriteMoved(book, range, direction);
}

void DeleteShiftedCells(Workbook& book, const CellRange& requested, ShiftDirection direction) {
  const CellRange range = Clipped(book, requested);
  if (range.bottom < range.top || range.right < range.left) return;
  // As when whole rows go: formulas lose their references into the deleted cells rather than
  // keeping a "#REF!" the author cannot see.
  StripReferences(book, range);
  for (const int sheet : MovingSheets(book)) book.deleteCells(sheet, range, direction);
  RewriteMoved(book, range, direction);
}

}  // namespace kq
