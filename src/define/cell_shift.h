#pragma once
// Cells inserted into or deleted from a range of the frame being defined, the neighbours
// shifting right, down, left or up: the face, the attribute records and the per-unit formula
// sheets shift together, new cells get new records and moved records their new addresses.

#include "sheet/cell_range.h"
#include "sheet/f1book.h"

namespace kq {

// `direction` is Right or Down.
void InsertShiftedCells(TF1Book& book, const CellRange& range, ShiftDirection direction);
// `direction` is Left or Up.
void DeleteShiftedCells(TF1Book& book, const CellRange& range, ShiftDirection direction);

}  // namespace kq
