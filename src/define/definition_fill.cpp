/*
 * Fills a selection of the definition face from its first row or column. The workbook first copies
 * values, formulas and formats on the face. The kind of each source cell is then written into the
 * attribute records of the cells it filled.
 */
#include "define/definition_fill.h"

#include <algorithm>

#include "calc/cell_attribute.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

std::optional<FillDirection> FillDirectionOf(const CellRange& range) {
  // A range of several rows fills down even when it also has several columns.
  if (range.rowCount() > 1) return FillDirection::Down;
  if (range.colCount() > 1) return FillDirection::Right;
  return std::nullopt;
}

void FillDefinitionCells(Workbook& book, const CellRange& requested, FillDirection direction) {
  const Worksheet& face = book.worksheet(kFaceSheet);
  CellRange range = requested;
  range.bottom = std::min(range.bottom, face.MaxRow());
  range.right = std::min(range.right, face.MaxCol());
  if (!range.isValid()) return;
  const bool down = direction == FillDirection::Down;
  if (down)
    book.fillDown(kFaceSheet, range);
  else
    book.fillRight(kFaceSheet, range);
  for (int row = range.top; row <= range.bottom; ++row) {
    for (int column = range.left; column <= range.right; ++column) {
      // Filling down, each cell takes the kind of the first-row cell in its column; filling right,
      // it takes that of the first-column cell in its row. For example, rows 2-5 of column B
      // filled down give B3 to B5 the kind of B2.
      const int sourceRow = down ? range.top : row;
      const int sourceColumn = down ? column : range.left;
      if (row == sourceRow && column == sourceColumn) continue;
      const std::optional<CellKind> kind = CellKindOf(CellAttributeAt(book, sourceRow, sourceColumn));
      // A source cell without a kind leaves the target's record as it was.
      if (!kind) continue;
      QString record = CellAttributeAt(book, row, column);
      if (record.trimmed().isEmpty()) record = NewCellAttribute(book, CellAddress(row, column));
      book.setText(kAttributeSheet, row, column, WithCellKind(record, *kind));
    }
  }
}

}  // namespace kq
