#pragma once
// Where rows, columns and headings of a sheet fall in the grid's viewport: headings, the
// frozen band and the scrolled region, at the book's view scale. Recomputed for every paint
// and hit test; only the visible rows and columns are measured.

#include "sheet/cell_painter.h"
#include "sheet/cell_range.h"

#include <QRectF>
#include <QSizeF>

namespace kq {

class Workbook;

struct GridGeometry {
  double pixelsPerTwip = 1.0 / 15;
  double headingWidth = 0;   // row headings, left
  double headingHeight = 0;  // column headings, top
  TrackLayout frozenRows;    // empty when no rows are frozen
  TrackLayout frozenCols;
  TrackLayout rows;          // the scrolled region, from its top row while visible
  TrackLayout cols;
  int firstScrollRow = 1;    // the first row the scrolled region may show
  int firstScrollCol = 1;

  // `topLeft` is the first row and column of the scrolled region.
  static GridGeometry Compute(const Workbook& book, int sheet, QSizeF viewport, CellPos topLeft);

  double scrollTop() const { return headingHeight + frozenRows.end(); }
  double scrollLeft() const { return headingWidth + frozenCols.end(); }
  // Row / column under a viewport position: -1 on the heading, the nearest shown one
  // beyond the last, 0 when nothing is shown.
  int rowAt(double y) const;
  int colAt(double x) const;
  // Viewport rectangle of a cell; empty when it is not shown.
  QRectF cellRect(int row, int col) const;
  // Position and size of a row / column in the viewport; size 0 when not shown.
  std::pair<double, double> rowSpan(int row) const;
  std::pair<double, double> colSpan(int col) const;
  // Rows / columns fully inside the scrolled region (at least one).
  int fullyVisibleRows(double viewportHeight) const;
  int fullyVisibleCols(double viewportWidth) const;
};

}  // namespace kq
