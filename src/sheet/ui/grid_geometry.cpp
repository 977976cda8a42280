/*
 * Maps a sheet's rows and columns to viewport pixels and back. Compute turns the book's view scale
 * into pixels per twip and sizes the heading strips. It then lays out the frozen band from the
 * sheet's frozen panes, and lays out only as many scrolled rows and columns from topLeft as it
 * takes to fill the rest of the viewport. The hit tests and span lookups read only these four
 * TrackLayouts: they search the frozen band first, then the scrolled one, offset by scrollTop or
 * scrollLeft. Nothing is cached, so one GridGeometry holds for one viewport size and one scroll
 * position.
 */
#include "sheet/ui/grid_geometry.h"

#include "sheet/workbook.h"
#include "sheet/worksheet.h"

#include <algorithm>

namespace kq {

namespace {

// Last index from `first` (up to `limit`) needed to cover `available` pixels.
template <typename SizeOf>
int LastCovering(int first, int limit, double available, SizeOf sizeOf) {
  // Hidden tracks add zero, so they are included without using space. Example: first 5, each size
  // 20, available 50: after 5 and 6 used is 40, after 7 it is 60 ≥ 50, so 7 is returned and the
  // partly shown track is laid out too. If limit is reached first the loop exits at limit + 1, and
  // the min brings it back to limit.
  double used = 0;
  int index = first;
  for (; index <= limit; ++index) {
    used += sizeOf(index);
    if (used >= available) break;
  }
  return std::min(index, limit);
}

// Positions are relative to the block's origin. The scan skips zero-size (hidden) tracks so a
// position never lands on one, and returns 0 when the position lies past every laid-out track.
int TrackAt(const TrackLayout& layout, double position) {
  for (int index = layout.first; index <= layout.last(); ++index) {
    if (layout.size(index) > 0 && position < layout.start(index) + layout.size(index))
      return index;
  }
  return 0;
}

// Scans backward for the last track with a nonzero size; 0 when every laid-out track is hidden.
int LastShown(const TrackLayout& layout) {
  for (int index = layout.last(); index >= layout.first; --index)
    if (layout.size(index) > 0) return index;
  return 0;
}

// The frozen band is checked first. Scrolled tracks are offset by the whole frozen extent,
// frozen.end(). An index in neither layout gives {0, 0}, which cellRect turns into an empty rect.
std::pair<double, double> Span(const TrackLayout& frozen, const TrackLayout& scrolled,
                               double heading, int index) {
  if (!frozen.sizes.empty() && index >= frozen.first && index <= frozen.last())
    return {heading + frozen.start(index), frozen.size(index)};
  if (!scrolled.sizes.empty() && index >= scrolled.first && index <= scrolled.last())
    return {heading + frozen.end() + scrolled.start(index), scrolled.size(index)};
  return {0, 0};
}

// Counts tracks from the first until one's far edge passes available, so a partly cut track ends
// the count. Example: sizes 20, 20, 20 and available 50: edges 20 and 40 fit, 60 does not, so the
// count is 2. The result is at least 1, so a page step is never zero.
int FullyVisible(const TrackLayout& layout, double available) {
  int count = 0;
  for (int index = layout.first; index <= layout.last(); ++index) {
    if (layout.start(index) + layout.size(index) > available) break;
    ++count;
  }
  return std::max(1, count);
}

}  // namespace

GridGeometry GridGeometry::Compute(const Workbook& book, int sheet, QSizeF viewport,
                                   CellPos topLeft) {
  const Worksheet& ws = book.worksheet(sheet);
  const BookView& view = book.view();
  GridGeometry g;
  // At 100 percent one pixel is 15 twips; at 200 percent pixelsPerTwip is 2/15, so one pixel is
  // 7.5 twips.
  g.pixelsPerTwip = view.ViewScale / 100.0 / 15.0;
  g.headingWidth = view.ShowRowHeading ? view.RowHeadingWidth * g.pixelsPerTwip : 0;
  g.headingHeight = view.ShowColHeading ? view.ColHeadingHeight * g.pixelsPerTwip : 0;

  const FrozenPanes& frozen = ws.frozenPanes();
  // The scrolled region starts just after the frozen rows. When no rows are frozen, firstScrollRow
  // keeps its default of 1.
  if (frozen.rows > 0 && frozen.firstRow >= 1) {
    g.frozenRows = LayoutRows(ws, frozen.firstRow, frozen.firstRow + frozen.rows - 1,
                              g.pixelsPerTwip);
    g.firstScrollRow = frozen.firstRow + frozen.rows;
  }
  if (frozen.cols > 0 && frozen.firstCol >= 1) {
    g.frozenCols = LayoutCols(ws, frozen.firstCol, frozen.firstCol + frozen.cols - 1,
                              g.pixelsPerTwip);
    g.firstScrollCol = frozen.firstCol + frozen.cols;
  }

  // An empty sheet still lays out row and column 1.
  const int maxRow = std::max(1, ws.MaxRow());
  const int maxCol = std::max(1, ws.MaxCol());
  // The upper bound is raised to firstScrollRow so clamp never gets lo > hi when the frozen band
  // reaches past the sheet's last used row.
  const int top = std::clamp(topLeft.row, g.firstScrollRow, std::max(g.firstScrollRow, maxRow));
  const int left = std::clamp(topLeft.col, g.firstScrollCol, std::max(g.firstScrollCol, maxCol));
  const double ppt = g.pixelsPerTwip;
  // This is false when the frozen band covers every used row. rows then stays empty, and rowAt
  // falls back to the frozen band.
  if (top <= maxRow) {
    // The available height is what is left below the headings and the frozen rows.
    const int last = LastCovering(top, maxRow, viewport.height() - g.scrollTop(), [&](int row) {
      return ws.isRowHidden(row) ? 0.0 : ws.rowHeight(row) * ppt;
    });
    g.rows = LayoutRows(ws, top, last, ppt);
  }
  if (left <= maxCol) {
    const int last = LastCovering(left, maxCol, viewport.width() - g.scrollLeft(), [&](int col) {
      return ws.isColHidden(col) ? 0.0 : ws.colWidth(col) * ppt;
    });
    g.cols = LayoutCols(ws, left, last, ppt);
  }
  return g;
}

int GridGeometry::rowAt(double y) const {
  // -1 marks the column heading strip.
  if (y < headingHeight) return -1;
  // Frozen positions are measured from just below the heading.
  if (y < scrollTop()) return TrackAt(frozenRows, y - headingHeight);
  // With no scrolled rows laid out, the nearest shown row is the frozen band's last one.
  if (rows.sizes.empty()) return LastShown(frozenRows);
  const int row = TrackAt(rows, y - scrollTop());
  // A position below the last laid-out row snaps to the last shown row, so the hit test still
  // yields a row there.
  return row != 0 ? row : LastShown(rows);
}

int GridGeometry::colAt(double x) const {
  if (x < headingWidth) return -1;
  if (x < scrollLeft()) return TrackAt(frozenCols, x - headingWidth);
  if (cols.sizes.empty()) return LastShown(frozenCols);
  const int col = TrackAt(cols, x - scrollLeft());
  return col != 0 ? col : LastShown(cols);
}

std::pair<double, double> GridGeometry::rowSpan(int row) const {
  return Span(frozenRows, rows, headingHeight, row);
}

std::pair<double, double> GridGeometry::colSpan(int col) const {
  return Span(frozenCols, cols, headingWidth, col);
}

QRectF GridGeometry::cellRect(int row, int col) const {
  const auto [y, height] = rowSpan(row);
  const auto [x, width] = colSpan(col);
  // A hidden or undisplayed row or column has size 0, and an empty rect is returned rather than a
  // degenerate one.
  if (height <= 0 || width <= 0) return {};
  return {x, y, width, height};
}

int GridGeometry::fullyVisibleRows(double viewportHeight) const {
  // Only the scrolled region is counted; frozen rows do not scroll.
  return FullyVisible(rows, viewportHeight - scrollTop());
}

int GridGeometry::fullyVisibleCols(double viewportWidth) const {
  return FullyVisible(cols, viewportWidth - scrollLeft());
}

}  // namespace kq
