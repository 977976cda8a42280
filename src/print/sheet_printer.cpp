/*
 * Paints the pages planned by LayoutSheetPages onto any painter, whether a page image or a paged
 * device. PaintSheetPage converts paper twips to device pixels from the ratio of the target
 * rectangle to the paper. It draws the header and footer inside the margins, then the headings,
 * title cells and body cells at the page's scale. PrintSheet lays out the sheet, gives the device
 * zero margins and paints each page in turn; WriteSheetPdf does the same through a PDF writer.
 */
#include "print/sheet_printer.h"

#include "print/header_footer.h"
#include "sheet/cell_painter.h"
#include "sheet/workbook.h"

#include <QFile>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <vector>

namespace kq {
namespace {

// All three parts share one text line and differ only in horizontal alignment; nothing is drawn
// when every part is empty.
void PaintHeaderFooter(QPainter& painter, const HeaderFooterParts& parts, const QRectF& line,
                       Qt::Alignment vertical, double pixelsPerTwip) {
  if (parts.isEmpty()) return;
  painter.setFont(CellFont(FontFormat{}, pixelsPerTwip));
  painter.setPen(Qt::black);
  painter.drawText(line, Qt::AlignLeft | vertical, parts.left);
  painter.drawText(line, Qt::AlignHCenter | vertical, parts.center);
  painter.drawText(line, Qt::AlignRight | vertical, parts.right);
}

CellRange Rect(const Band& rows, const Band& cols) { return {rows.first, cols.first, rows.last, cols.last}; }

void PaintHeadingBox(QPainter& painter, const QRectF& box, const QString& text) {
  painter.fillRect(box, QColor(230, 230, 230));
  painter.drawRect(box);
  painter.drawText(box, Qt::AlignCenter, text);
}

// Column letters above and row numbers left of the cells at `cells`, for the bands shown.
void PaintHeadings(QPainter& painter, const Worksheet& ws, const std::vector<Band>& rows,
                   const std::vector<Band>& cols, QPointF cells, QSizeF headings,
                   double pixelsPerTwip) {
  painter.save();
  painter.setPen(QPen(Qt::black, 0));
  painter.setFont(CellFont(FontFormat{}, pixelsPerTwip));
  // Headings sit above and to the left of `cells`, so the blank corner box starts one heading size
  // up and to the left.
  const QPointF corner = cells - QPointF(headings.width(), headings.height());
  PaintHeadingBox(painter, QRectF(corner, headings), {});
  double x = cells.x();
  for (const Band& band : cols) {
    const TrackLayout track = LayoutCols(ws, band.first, band.last, pixelsPerTwip);
    for (int col = band.first; col <= band.last; ++col) {
      // Hidden tracks have no size and get no heading box.
      if (track.size(col) <= 0) continue;
      PaintHeadingBox(painter, QRectF(x + track.start(col), corner.y(), track.size(col), headings.height()),
                      ColumnName(col));
    }
    // Bands follow one another, title columns first and then the body columns, each laid out from
    // its own first track.
    x += track.end();
  }
  double y = cells.y();
  for (const Band& band : rows) {
    const TrackLayout track = LayoutRows(ws, band.first, band.last, pixelsPerTwip);
    for (int row = band.first; row <= band.last; ++row) {
      if (track.size(row) <= 0) continue;
      PaintHeadingBox(painter, QRectF(corner.x(), y + track.start(row), headings.width(), track.size(row)),
                      QString::number(row));
    }
    y += track.end();
  }
  painter.restore();
}

}  // namespace

void PaintSheetPage(QPainter& painter, const Workbook& book, const SheetPageLayout& layout,
                    int index, const QRectF& paper) {
  painter.save();
  // The paper is whitened before the index check, so an out-of-range page comes out blank.
  painter.fillRect(paper, Qt::white);
  if (index < 0 || index >= static_cast<int>(layout.pages.size())) {
    painter.restore();
    return;
  }
  const PrintPage& page = layout.pages[static_cast<size_t>(index)];
  const Worksheet& ws = book.worksheet(layout.sheet);
  const PageSetup& setup = ws.printSettings().page;
  // Device pixels per twip of paper; for a 793-pixel-wide A4 image of 11900 twips it is about
  // 0.067.
  const double paperPixels = paper.width() / layout.paper.width();

  // &N gives the last printed number, not the page count: first page number 5 with 3 pages prints
  // pages 5 to 7, with &N as 7.
  HeaderFooterContext context{page.number, setup.firstPageNumber - 1 + int(layout.pages.size()),
                              book.sheetName(layout.sheet), book.FileName(),
                              QDateTime::currentDateTime()};
  // The text line spans the printable width and the whole paper height. The header drops from the
  // top by the header margin, and the footer rises from the bottom by the footer margin.
  const QRectF textLine(paper.left() + layout.margins.left() * paperPixels, paper.top(),
                        layout.printable().width() * paperPixels, paper.height());
  PaintHeaderFooter(painter, ExpandHeaderFooter(setup.header, context),
                    textLine.adjusted(0, layout.headerMargin * paperPixels, 0, 0), Qt::AlignTop,
                    paperPixels);
  PaintHeaderFooter(painter, ExpandHeaderFooter(setup.footer, context),
                    textLine.adjusted(0, 0, 0, -layout.footerMargin * paperPixels), Qt::AlignBottom,
                    paperPixels);

  CellPaintOptions options;
  // Cells are painted at the layout's percentage on top of the paper scale.
  options.pixelsPerTwip = paperPixels * layout.scale / 100.0;
  options.showGridLines = setup.printGridLines;
  options.showZeroValues = book.view().ShowZeroValues;
  options.gridColor = Qt::black;
  CellPainter cells(book, layout.sheet, options);

  const Band bodyRows{page.body.top, page.body.bottom};
  const Band bodyCols{page.body.left, page.body.right};
  std::optional<Band> titleRows;
  std::optional<Band> titleCols;
  // Title bands are painted only on pages the layout marked as repeating them.
  if (page.repeatsTitleRows) titleRows = layout.titleRows;
  if (page.repeatsTitleCols) titleCols = layout.titleCols;
  auto height = [&](const Band& rows) {
    return LayoutRows(ws, rows.first, rows.last, options.pixelsPerTwip).end();
  };
  auto width = [&](const Band& cols) {
    return LayoutCols(ws, cols.first, cols.last, options.pixelsPerTwip).end();
  };
  const double titleHeight = titleRows ? height(*titleRows) : 0;
  const double titleWidth = titleCols ? width(*titleCols) : 0;

  const QSizeF headings = layout.headings * paperPixels;
  QPointF origin(paper.left() + layout.margins.left() * paperPixels,
                 paper.top() + layout.margins.top() * paperPixels);
  const QSizeF room = layout.cellRoom() * paperPixels;
  // Centring splits the room left over by titles and body equally, and never moves the origin back
  // when they overflow.
  if (setup.centerHorizontally)
    origin.rx() += std::max(0.0, (room.width() - titleWidth - width(bodyCols)) / 2);
  if (setup.centerVertically)
    origin.ry() += std::max(0.0, (room.height() - titleHeight - height(bodyRows)) / 2);
  // After centring, the origin moves past the headings, so it marks the top-left corner of the
  // first cell.
  origin += QPointF(headings.width(), headings.height());
  if (!headings.isEmpty()) {
    std::vector<Band> rows;
    std::vector<Band> cols;
    if (titleRows) rows.push_back(*titleRows);
    rows.push_back(bodyRows);
    if (titleCols) cols.push_back(*titleCols);
    cols.push_back(bodyCols);
    PaintHeadings(painter, ws, rows, cols, origin, headings, options.pixelsPerTwip);
  }

  // Four blocks tile the page: the title corner, title rows over the body columns, title columns
  // beside the body rows, and then the body offset by both title sizes.
  if (titleRows && titleCols) cells.paintRange(painter, Rect(*titleRows, *titleCols), origin);
  if (titleRows)
    cells.paintRange(painter, Rect(*titleRows, bodyCols), origin + QPointF(titleWidth, 0));
  if (titleCols)
    cells.paintRange(painter, Rect(bodyRows, *titleCols), origin + QPointF(0, titleHeight));
  const QPointF bodyOrigin = origin + QPointF(titleWidth, titleHeight);
  cells.paintRange(painter, page.body, bodyOrigin);
  // Drawings are painted only for the body range, after its cells.
  cells.paintDrawings(painter, page.body, bodyOrigin);
  painter.restore();
}

QImage RenderSheetPage(const Workbook& book, const SheetPageLayout& layout, int index,
                       double dotsPerInch) {
  // Twips times dots per inch over 1440: A4 portrait at 96 dpi is about 793 by 1123 pixels.
  const QSize size = (layout.paper * dotsPerInch / kTwipsPerInch).toSize();
  QImage image(size, QImage::Format_RGB32);
  // At 96 dpi, 96 / 0.0254 + 0.5 truncates to 3780 dots per metre.
  const int dotsPerMeter = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  PaintSheetPage(painter, book, layout, index, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

int PrintSheet(const Workbook& book, int sheet, QPagedPaintDevice& device) {
  const SheetPageLayout layout = LayoutSheetPages(book, sheet);
  if (layout.pages.empty()) return 0;
  const QPageLayout::Orientation orientation = layout.orientation == PageOrientation::Landscape
                                                   ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait;
  // Zero device margins let the painted paper rectangle match the whole page; the margins come
  // from the layout.
  device.setPageLayout(QPageLayout(layout.pageSize, orientation, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  const QRectF paper(0, 0, device.width(), device.height());
  for (int index = 0; index < static_cast<int>(layout.pages.size()); ++index) {
    // If a new page cannot be started, the number of pages already begun is returned.
    if (index > 0 && !device.newPage()) return index;
    PaintSheetPage(painter, book, layout, index, paper);
  }
  painter.end();
  return static_cast<int>(layout.pages.size());
}

bool WriteSheetPdf(const Workbook& book, int sheet, const QString& path) {
  QPdfWriter writer(path);
  writer.setCreator(QStringLiteral("kqtybb"));
  writer.setTitle(book.sheetName(sheet));
  const int pages = PrintSheet(book, sheet, writer);
  // Success needs at least one page and a non-empty file at the path.
  return pages > 0 && QFile(path).size() > 0;
}

}  // namespace kq
