#pragma once
// Cells picked for a formula, summed by ranges: the cells are gathered into rectangles, and
// each rectangle of several cells is written as one SUM over its range.

#include <QString>
#include <vector>

#include "sheet/cell_range.h"

namespace kq {

// Runs of cells one below the other become ranges, and ranges of neighbouring columns with
// the same rows one rectangle: B3, B4, C3, C4 and E7 give "SUM(B3:C4)+E7". The terms follow
// one another by their top-left cells, row by row.
QString SumOfCells(std::vector<CellPos> cells);

}  // namespace kq
