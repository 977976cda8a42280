// Cells picked for a formula and summed by ranges.

#include <gtest/gtest.h>

#include "define/cell_sum.h"

namespace kq {
namespace {

TEST(CellSumTest, GathersThePickedCellsIntoRanges) {
  struct Case {
    std::vector<CellPos> cells;
    const char* sum;
  };
  const Case cases[] = {
      {{}, ""},
      {{{5, 2}}, "B5"},
      {{{5, 2}, {6, 2}, {7, 2}}, "SUM(B5:B7)"},
      {{{7, 2}, {5, 2}, {6, 2}, {6, 2}}, "SUM(B5:B7)"},  // any order, a cell picked twice counts once
      {{{3, 2}, {4, 2}, {3, 3}, {4, 3}, {7, 5}}, "SUM(B3:C4)+E7"},
      {{{3, 2}, {3, 3}, {3, 4}}, "SUM(B3:D3)"},
      {{{5, 2}, {7, 2}}, "B5+B7"},                          // a gap ends the run
      {{{3, 2}, {4, 2}, {4, 3}}, "SUM(B3:B4)+C4"},          // unequal runs stay apart
      {{{3, 2}, {4, 2}, {3, 4}, {4, 4}}, "SUM(B3:B4)+SUM(D3:D4)"},  // columns not side by side
      {{{9, 2}, {3, 3}}, "C3+B9"},                          // terms by their top-left cells
  };
  for (const Case& c : cases) EXPECT_EQ(SumOfCells(c.cells), QString::fromUtf8(c.sum)) << c.sum;
}

}  // namespace
}  // namespace kq
