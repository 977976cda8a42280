/*
 * Turns an unordered set of picked cells into a sum formula. It first merges the cells into
 * rectangles, then writes them as terms.
 */
#include "define/cell_sum.h"

#include <QStringList>
#include <algorithm>

namespace kq {

QString SumOfCells(std::vector<CellPos> cells) {
  // Cells are sorted by column and then by row, so each column's cells are consecutive and in row
  // order; duplicates are then dropped.
  std::sort(cells.begin(), cells.end(),
            [](const CellPos& a, const CellPos& b) { return a.col != b.col ? a.col < b.col : a.row < b.row; });
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());

  // Column by column, each run of rows extends the rectangle that ends in the column before
  // with the same rows, or starts a new one.
  std::vector<CellRange> rectangles;
  // For example, B3, C3 and C5 give the run B3 (a new rectangle), C3 (which extends it to B3:C3)
  // and C5 (new). The result is "SUM(B3:C3)+C5", and no cells give an empty text.
  for (size_t i = 0; i < cells.size();) {
    size_t last = i;
    while (last + 1 < cells.size() && cells[last + 1].col == cells[i].col && cells[last + 1].row == cells[last].row + 1)
      ++last;
    const CellRange run{cells[i].row, cells[i].col, cells[last].row, cells[i].col};
    const auto extended = std::find_if(rectangles.begin(), rectangles.end(), [&run](const CellRange& r) {
      // Only a rectangle ending in the directly preceding column with exactly the same rows is
      // extended; a gap column or a different row span starts a new rectangle.
      return r.right == run.left - 1 && r.top == run.top && r.bottom == run.bottom;
    });
    if (extended != rectangles.end())
      extended->right = run.right;
    else
      rectangles.push_back(run);
    i = last + 1;
  }

  std::sort(rectangles.begin(), rectangles.end(), [](const CellRange& a, const CellRange& b) {
    return a.top != b.top ? a.top < b.top : a.left < b.left;
  });
  QStringList terms;
  for (const CellRange& r : rectangles)
    terms << (r.rowCount() * r.colCount() == 1 ? RangeAddress(r) : QStringLiteral("SUM(%1)").arg(RangeAddress(r)));
  return terms.join(u'+');
}

}  // namespace kq
