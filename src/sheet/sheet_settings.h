#pragma once
// Plain value settings of a book and of its sheets: view, frozen panes, printing, drawings.
// Sizes are in twips (1/20 point); margins in inches.

#include "sheet/cell_range.h"

#include <QColor>
#include <QString>
#include <vector>

namespace kq {

inline constexpr double kTwipsPerInch = 1440;

// Book-wide view and behaviour switches (the control's published property names).
struct BookView {
  bool ShowGridLines = true;
  bool ShowRowHeading = true;
  bool ShowColHeading = true;
  bool ShowEditBar = true;
  bool ShowTabs = true;
  bool ShowZeroValues = true;
  bool ShowHScrollBar = true;
  bool ShowVScrollBar = true;
  int ViewScale = 100;  // percent, 10..400
  bool AllowResize = true;
  bool AllowInCellEditing = true;
  bool AllowDelete = true;
  bool AllowEditHeaders = false;
  bool EnableProtection = false;
  bool AllowFillRange = true;
  bool AllowMoveRange = true;
  bool AllowDesigner = true;
  int RowHeadingWidth = 1280;   // twips
  int ColHeadingHeight = 300;   // twips
  bool operator==(const BookView&) const = default;
};

// Fixed (frozen) rows and columns: `rows` rows from `firstRow`, `cols` columns from `firstCol`.
struct FrozenPanes {
  int firstRow = 0;
  int rows = 0;
  int firstCol = 0;
  int cols = 0;
  bool operator==(const FrozenPanes&) const = default;
};

enum class PageOrientation { Portrait, Landscape };

struct PageSetup {
  QString header;
  QString footer;
  double leftMargin = 0.75;
  double rightMargin = 0.75;
  double topMargin = 1.0;
  double bottomMargin = 1.0;
  double headerMargin = 0.5;
  double footerMargin = 0.5;
  PageOrientation orientation = PageOrientation::Portrait;
  int paperSize = 9;      // 9 = A4, 1 = Letter (the usual printer paper codes)
  int scale = 100;        // percent
  bool fitToPages = false;
  int fitPagesWide = 1;
  int fitPagesTall = 1;
  bool centerHorizontally = false;
  bool centerVertically = false;
  bool printGridLines = false;
  bool printHeadings = false;
  bool blackAndWhite = false;
  bool leftToRight = false;  // page order: across then down
  int firstPageNumber = 1;
  bool operator==(const PageSetup&) const = default;
};

struct PrintSettings {
  QString printTitles;  // e.g. "$A$1:$IV$8": rows/columns repeated on every page
  QString printArea;    // empty: the used area
  PageSetup page;
  std::vector<int> rowBreaks;  // manual page break before each of these rows
  std::vector<int> colBreaks;  // manual page break before each of these columns
  bool operator==(const PrintSettings&) const = default;
};

enum class DrawingKind { Line, Rectangle, Ellipse, Arc, Chart };

// A simple drawing object anchored to the grid: positions are fractional column and row
// coordinates (2.5 = the middle of column/row 2). A chart shows the figures of its source
// range, row by row, as bars in its box.
struct DrawingObject {
  DrawingKind kind = DrawingKind::Line;
  double x1 = 1, y1 = 1, x2 = 2, y2 = 2;
  QColor lineColor = Qt::black;
  int lineWidth = 1;    // pixels at 100%
  int lineStyle = 0;    // 0 solid, 1 dash, 2 dot
  QColor fillColor;     // invalid: not filled
  CellRange source;     // a chart's figures, on the sheet the chart is on
  bool operator==(const DrawingObject&) const = default;
};

}  // namespace kq
