#pragma once
// How one sheet of a book falls onto printed pages: the print area (or the used area),
// the scale (or the scale that fits the requested pages), margins and paper, manual page
// breaks, the print title rows and columns repeated on the pages that do not show them
// already, and the page order. All lengths are in twips (1/1440 inch) of the paper.

#include "sheet/cell_range.h"
#include "sheet/sheet_settings.h"

#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace kq {

class Workbook;

// A run of rows or columns, bounds inclusive.
struct Band {
  int first = 0;
  int last = 0;
  bool operator==(const Band&) const = default;
};

struct PrintPage {
  int number = 1;  // the page number printed on it (first page number + index)
  CellRange body;  // cells of the print area on this page
  bool repeatsTitleRows = false;  // title rows drawn above the body
  bool repeatsTitleCols = false;  // title columns drawn left of the body
};

struct SheetPageLayout {
  int sheet = 1;
  QPageSize pageSize;
  PageOrientation orientation = PageOrientation::Portrait;
  QSizeF paper;        // twips, orientation applied
  QMarginsF margins;   // twips
  double headerMargin = 0;  // twips from the top edge to the header line
  double footerMargin = 0;  // twips from the bottom edge to the footer line
  int scale = 100;     // percent applied to the cells
  QSizeF headings;     // twips of the row number column and the column letter row (0 if off)
  CellRange area;      // what is printed; invalid when the sheet has nothing to print
  std::optional<Band> titleRows;
  std::optional<Band> titleCols;
  int pagesAcross = 0;
  int pagesDown = 0;
  std::vector<PrintPage> pages;

  QSizeF printable() const {
    return {paper.width() - margins.left() - margins.right(),
            paper.height() - margins.top() - margins.bottom()};
  }
  // What is left for cells once the headings have their room.
  QSizeF cellRoom() const { return printable() - headings; }
};

// Row and column headings at 100 %, in twips.
inline constexpr double kHeadingWidthTwips = 600;
inline constexpr double kHeadingHeightTwips = 290;

// Paper for the printer paper codes the page set-up keeps (9 A4, 1 Letter, ...); A4 for
// codes it does not know.
QPageSize PaperSize(int paperCode);

// Title bands of a print titles text: "$A$1:$IV$3" or "$1:$3" (rows), "$A$1:$B$65536" or
// "$A:$B" (columns), several separated by commas, each optionally after "Sheet!".
struct PrintTitleBands {
  std::optional<Band> rows;
  std::optional<Band> cols;
};
PrintTitleBands ParsePrintTitles(const QString& titles);

SheetPageLayout LayoutSheetPages(const Workbook& book, int sheet);

}  // namespace kq
