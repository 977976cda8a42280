#pragma once
// Cells inserted into or deleted from a range of the frame being defined, the neighbours
// shifting right, down, left or up: the face, the attribute records and the per-unit formula
// sheets shift together, new cells get new records and moved records their new addresses.

#include "sheet/cell_range.h"
#include "sheet/workbook.h"

namespace kq {

// `direction` is Right or Down.
void InsertShiftedCells(Workbook& book, const CellRange& range, ShiftDirection direction);
// `direction` is Left or Up. References into the deleted cells are stripped from the formulas
// first, as for deleted rows and columns.
void DeleteShiftedCells(Workbook& book, const CellRange& range, ShiftDirection direction);

}  // namespace kq
