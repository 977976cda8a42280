#pragma once
// "自动填充" in the frame being defined: the first row (or column) of the selection copied
// into the rest of it, formulas with their relative addresses moved, the kinds following.

#include <optional>

#include "sheet/cell_range.h"

namespace kq {

class Workbook;

enum class FillDirection { Down, Right };

// Down for a range of several rows, right for one row of several cells; none for one cell.
std::optional<FillDirection> FillDirectionOf(const CellRange& range);

// Fills the part of `range` inside the report area on the face: values, formulas and formats
// of the first row (column), and the kind of each of its cells into the records below (to
// the right of) it. Ids and addresses of the records stay.
void FillDefinitionCells(Workbook& book, const CellRange& range, FillDirection direction);

}  // namespace kq
