/*
 * Turns a sheet's print settings into a page plan: the area to print, a percentage scale, and
 * pages that each carry a cell range, a printed number and whether title rows or columns repeat on
 * it. LayoutSheetPages settles the scale first, because SplitTrack cuts rows and columns using
 * track sizes already multiplied by it. The headings take their room from the same scale. Page
 * order then pairs each row band with each column band.
 */
#include "print/page_layout.h"

#include "sheet/workbook.h"

#include <algorithm>
#include <functional>

namespace kq {
namespace {

constexpr double kTwipsPerPoint = 20;

// "$A$1:$B$2", "A1", "$1:$3" or "$A:$B" without a sheet prefix, as a range; whole rows
// and columns span the sheet's addressable grid.
std::optional<CellRange> ParseBand(QString text) {
  // Keeps what follows the last '!' and drops '$', so "Sheet1!$1:$3" becomes "1:3".
  text = text.section(QLatin1Char('!'), -1).remove(QLatin1Char('$')).trimmed();
  if (const std::optional<CellRange> range = ParseRangeAddress(text)) return range;
  const QStringList ends = text.split(QLatin1Char(':'));
  if (ends.size() != 2) return std::nullopt;
  bool firstIsRow = false;
  bool lastIsRow = false;
  const int firstRow = ends[0].toInt(&firstIsRow);
  const int lastRow = ends[1].toInt(&lastIsRow);
  if (firstIsRow && lastIsRow && firstRow >= 1 && lastRow >= firstRow)
    return CellRange{firstRow, 1, lastRow, kMaxSheetCols};
  // Column letters are tried as cells in row 1: "A:B" reads A1 and B1 and becomes columns 1 to 2
  // over every addressable row.
  const std::optional<CellPos> first = ParseCellAddress(ends[0] + QStringLiteral("1"));
  const std::optional<CellPos> last = ParseCellAddress(ends[1] + QStringLiteral("1"));
  if (first && last && last->col >= first->col)
    return CellRange{1, first->col, kMaxSheetRows, last->col};
  return std::nullopt;
}

CellRange PrintArea(const Workbook& book, int sheet) {
  const Worksheet& ws = book.worksheet(sheet);
  if (const std::optional<CellRange> area = ParseBand(ws.printSettings().printArea)) {
    // A set print area is clipped to the sheet's MaxRow and MaxCol.
    return {area->top, area->left, std::min(area->bottom, ws.MaxRow()),
            std::min(area->right, ws.MaxCol())};
  }
  // Without a print area, the used area is printed from A1; an empty sheet, with no last row or
  // column, gets the default range.
  if (ws.LastRow() == 0 || ws.LastCol() == 0) return {};
  return {1, 1, ws.LastRow(), ws.LastCol()};
}

using TrackSize = std::function<double(int)>;

double BandSize(const std::optional<Band>& band, const TrackSize& size) {
  double total = 0;
  if (band)
    for (int index = band->first; index <= band->last; ++index) total += size(index);
  return total;
}

// Splits first..last into pages of `available` twips. A page that does not already show
// the title band gives it room first; a manual break starts a new page; a page holds at
// least one row or column however large.
std::vector<Band> SplitTrack(int first, int last, double available,
                             const std::optional<Band>& titles, const std::vector<int>& breaks,
                             const TrackSize& size) {
  const double titleSize = BandSize(titles, size);
  std::vector<Band> bands;
  int start = first;
  while (start <= last) {
    // Title room is reserved only once the page starts past the title band's last track; a page
    // that still shows the titles gets the full space.
    const bool repeats = titles && start > titles->last;
    const double room = available - (repeats ? titleSize : 0);
    double used = 0;
    int end = start;
    for (int index = start; index <= last; ++index) {
      const double next = size(index);
      const bool manualBreak = std::find(breaks.begin(), breaks.end(), index) != breaks.end();
      // The index > start test lets an oversized first track stand alone. Example: with 1000 twips
      // of room and tracks of 300, bands hold three tracks each. On pages past a 600-twip title
      // band, each band holds one track.
      if (index > start && (manualBreak || used + next > room)) break;
      used += next;
      end = index;
    }
    bands.push_back({start, end});
    start = end + 1;
  }
  return bands;
}

// Each fit count above zero caps the scale at the percentage that makes the content fit, and the
// result is truncated. Example: 25000 twips wide on 10000 printable, one page wide, gives 40.
int FitScale(const PageSetup& page, QSizeF printable, double width, double height) {
  double scale = 100;
  if (width > 0 && page.fitPagesWide > 0)
    scale = std::min(scale, 100 * printable.width() * page.fitPagesWide / width);
  if (height > 0 && page.fitPagesTall > 0)
    scale = std::min(scale, 100 * printable.height() * page.fitPagesTall / height);
  return static_cast<int>(scale);
}

}  // namespace

// Codes outside the listed ones, 9 included, fall back to A4.
QPageSize PaperSize(int paperCode) {
  switch (paperCode) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 7: return QPageSize(QPageSize::Executive);
    case 8: return QPageSize(QPageSize::A3);
    case 11: return QPageSize(QPageSize::A5);
    case 12: return QPageSize(QPageSize::B4);
    case 13: return QPageSize(QPageSize::B5);
    default: return QPageSize(QPageSize::A4);
  }
}

PrintTitleBands ParsePrintTitles(const QString& titles) {
  PrintTitleBands bands;
  // Each comma-separated part is parsed alone, and unreadable parts are skipped. A later band of
  // the same kind replaces an earlier one. For example, "$A$1:$B$65536" gives columns 1 to 2,
  // while "$A$1:$IV$3" spans 256 columns from A and so gives rows 1 to 3.
  for (const QString& part : titles.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const std::optional<CellRange> range = ParseBand(part);
    if (!range) continue;
    // A band that spans every row names columns; anything else names rows.
    if (range->top == 1 && range->bottom >= 65536 && !(range->left == 1 && range->right >= 256))
      bands.cols = Band{range->left, range->right};
    else
      bands.rows = Band{range->top, range->bottom};
  }
  return bands;
}

SheetPageLayout LayoutSheetPages(const Workbook& book, int sheet) {
  const Worksheet& ws = book.worksheet(sheet);
  const PrintSettings& print = ws.printSettings();
  const PageSetup& page = print.page;

  SheetPageLayout layout;
  layout.sheet = sheet;
  layout.pageSize = PaperSize(page.paperSize);
  layout.orientation = page.orientation;
  QSizeF paper = layout.pageSize.size(QPageSize::Point) * kTwipsPerPoint;
  if (page.orientation == PageOrientation::Landscape) paper.transpose();
  layout.paper = paper;
  // Page set-up margins are in inches; multiplying by twips per inch keeps every length in twips.
  layout.margins = QMarginsF(page.leftMargin, page.topMargin, page.rightMargin, page.bottomMargin) *
                   kTwipsPerInch;
  layout.headerMargin = page.headerMargin * kTwipsPerInch;
  layout.footerMargin = page.footerMargin * kTwipsPerInch;
  layout.area = PrintArea(book, sheet);
  // With nothing to print, the layout keeps its paper and margins but has no pages, so PrintSheet
  // prints nothing.
  if (!layout.area.isValid()) return layout;

  const PrintTitleBands titles = ParsePrintTitles(print.printTitles);
  layout.titleRows = titles.rows;
  layout.titleCols = titles.cols;
  const CellRange& area = layout.area;

  // Hidden rows and columns count as zero, so they take no room on any page.
  auto rowTwips = [&](int row) { return ws.isRowHidden(row) ? 0.0 : double(ws.rowHeight(row)); };
  auto colTwips = [&](int col) { return ws.isColHidden(col) ? 0.0 : double(ws.colWidth(col)); };
  if (page.fitToPages) {
    // Manual column breaks cut the sheet into pieces; when the pages across are enough for
    // every piece, each piece is fitted to a page of its own.
    std::vector<double> pieces{0};
    for (int col = area.left; col <= area.right; ++col) {
      if (col > area.left && std::find(print.colBreaks.begin(), print.colBreaks.end(), col) != print.colBreaks.end())
        pieces.push_back(0);
      pieces.back() += colTwips(col);
    }
    PageSetup fitted = page;
    double width = 0;
    // Example: one break gives two pieces. With two pages across, the wider piece alone must fit
    // one page width; otherwise the sum of the pieces is spread over all pages across.
    if (pieces.size() > 1 && static_cast<int>(pieces.size()) <= page.fitPagesWide) {
      width = *std::max_element(pieces.begin(), pieces.end());
      fitted.fitPagesWide = 1;
    } else {
      for (const double piece : pieces) width += piece;
    }
    double height = 0;
    for (int row = area.top; row <= area.bottom; ++row) height += rowTwips(row);
    // Fitting uses the printable area before headings, whose room depends on the scale being
    // chosen.
    layout.scale = FitScale(fitted, layout.printable(), width, height);
  } else {
    layout.scale = page.scale;
  }
  // Whatever its source, the scale stays between 10 and 400 percent.
  layout.scale = std::clamp(layout.scale, 10, 400);

  const double factor = layout.scale / 100.0;
  if (page.printHeadings)
    layout.headings = QSizeF(kHeadingWidthTwips, kHeadingHeightTwips) * factor;
  // Track sizes are scaled here so that they compare with cellRoom, the paper twips left after
  // margins and headings.
  const std::vector<Band> rowBands =
      SplitTrack(area.top, area.bottom, layout.cellRoom().height(), titles.rows, print.rowBreaks,
                 [&](int row) { return rowTwips(row) * factor; });
  const std::vector<Band> colBands =
      SplitTrack(area.left, area.right, layout.cellRoom().width(), titles.cols, print.colBreaks,
                 [&](int col) { return colTwips(col) * factor; });
  layout.pagesDown = static_cast<int>(rowBands.size());
  layout.pagesAcross = static_cast<int>(colBands.size());

  auto addPage = [&](const Band& rows, const Band& cols) {
    PrintPage printed;
    // Numbers follow the order in which pages are added, starting at the set first page number.
    printed.number = page.firstPageNumber + static_cast<int>(layout.pages.size());
    printed.body = {rows.first, cols.first, rows.last, cols.last};
    printed.repeatsTitleRows = titles.rows && rows.first > titles.rows->last;
    printed.repeatsTitleCols = titles.cols && cols.first > titles.cols->last;
    layout.pages.push_back(printed);
  };
  // leftToRight walks across every column band of a row band before going down; otherwise the walk
  // goes down first.
  if (page.leftToRight) {
    for (const Band& rows : rowBands)
      for (const Band& cols : colBands) addPage(rows, cols);
  } else {
    for (const Band& cols : colBands)
      for (const Band& rows : rowBands) addPage(rows, cols);
  }
  return layout;
}

}  // namespace kq
