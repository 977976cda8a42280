#pragma once
// Paints the cells of a book onto any QPainter: fills, grid lines, text through the number
// format with the cell's font and alignment, and borders. The grid widget and the print
// preview share it, so a report looks the same on screen and on paper.

#include "sheet/cell_format.h"
#include "sheet/cell_range.h"
#include "sheet/sheet_settings.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace kq {

class Workbook;
class Worksheet;

struct CellPaintOptions {
  // Device pixels per twip: 1/15 is a 96 dpi screen at 100 %; a printer at 600 dpi uses
  // 600/1440. Fonts, borders and padding scale with it.
  double pixelsPerTwip = 1.0 / 15;
  bool showGridLines = true;
  bool showZeroValues = true;
  QColor gridColor = QColor(192, 192, 192);
};

// Pixel edges of a run of rows or columns laid out from an origin; hidden ones take no space.
struct TrackLayout {
  int first = 0;                   // first row/column of the run
  std::vector<double> starts;      // start of track first+i, relative to the origin
  std::vector<double> sizes;       // its size (0 when hidden)
  int last() const { return first + static_cast<int>(sizes.size()) - 1; }
  double start(int index) const { return starts[static_cast<size_t>(index - first)]; }
  double size(int index) const { return sizes[static_cast<size_t>(index - first)]; }
  double end() const { return sizes.empty() ? 0 : starts.back() + sizes.back(); }
};

TrackLayout LayoutRows(const Worksheet& sheet, int first, int last, double pixelsPerTwip);
TrackLayout LayoutCols(const Worksheet& sheet, int first, int last, double pixelsPerTwip);

// The font a cell format asks for, at a scale. Windows Chinese font names fall back to an
// installed CJK family so that Chinese text always has glyphs.
QFont CellFont(const FontFormat& font, double pixelsPerTwip);

class CellPainter {
 public:
  CellPainter(const Workbook& book, int sheet, CellPaintOptions options = {});

  // Paints `range` with the top-left corner of its first cell at `origin`: fills and grid
  // lines, then texts (a text may spill into empty neighbours inside the range), then
  // borders. Hidden rows and columns are skipped.
  void paintRange(QPainter& painter, const CellRange& range, QPointF origin);
  // The drawing objects of the sheet, positioned as if `range` were painted at `origin`.
  void paintDrawings(QPainter& painter, const CellRange& range, QPointF origin);

  // How many cells have been painted since construction or the last reset: lets a caller
  // check that only what is visible is drawn.
  int cellsPainted() const { return cellsPainted_; }
  void resetCounter() { cellsPainted_ = 0; }

  const CellPaintOptions& options() const { return options_; }

 private:
  // A chart's box: a white panel with a bar for every figure of its source.
  void paintChart(QPainter& painter, const QRectF& box, const CellRange& source) const;

  const Workbook& book_;
  int sheet_;
  CellPaintOptions options_;
  int cellsPainted_ = 0;
};

}  // namespace kq
