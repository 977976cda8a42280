#pragma once
// The twelve border patterns of the editor's border palette. Each sets the line style of six
// border positions of the spreadsheet control's cell format, in the control's codes:
// 0 top, 1 left, 2 bottom, 3 right, -1 the vertical and -2 the horizontal lines inside the
// range; styles 0 none, 1 thin, 2 medium, 6 double.

#include "sheet/cell_range.h"

namespace kq {

class Workbook;

inline constexpr int kBorderPatternCount = 12;

// Applies pattern 1..12 to `range` of `sheet`; other numbers do nothing.
void ApplyBorderPattern(Workbook& book, int sheet, const CellRange& range, int pattern);

}  // namespace kq
