/*
 * Lays out and prints any item model as a ruled table. LayoutList fixes the columns, their widths
 * in twips and the rows per page from the paper and the options. PrintItemModel recomputes that
 * layout, scales twips to device pixels and paints page by page. Each page repeats the title and
 * the column titles and ends with its page count. The device gets zero margins, so the painter
 * covers the whole paper and the margins come from drawing offsets.
 */
#include "print/list_printer.h"

#include "sheet/cell_painter.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kq {
namespace {

// Converts screen pixels, the unit of ListPrintOptions::widths and of the measuring fonts, into
// twips.
constexpr double kTwipsPerPixel = 15;    // a 96 dpi screen
constexpr double kRowTwips = 330;        // 9 point text with room above and below
constexpr double kTitleTwips = 520;
constexpr double kFooterTwips = 330;
constexpr double kPaddingTwips = 45;
// Caps how many rows MeasuredWidth reads, so a large model is not scanned in full.
constexpr int kMeasuredRows = 200;       // enough rows to judge a column's width

FontFormat ListFont(bool bold = false) {
  FontFormat font;
  font.bold = bold;
  return font;
}

// Points times 20 gives twips; landscape swaps width and height, so A4 at 595 by 842 points
// becomes 16840 by 11900 twips.
QSizeF PaperTwips(const ListPrintOptions& options) {
  QSizeF paper = options.pageSize.size(QPageSize::Point) * 20;
  if (options.orientation == PageOrientation::Landscape) paper.transpose();
  return paper;
}

std::vector<int> PrintedColumns(const QAbstractItemModel& model, const ListPrintOptions& options) {
  if (!options.columns.empty()) return options.columns;
  std::vector<int> columns;
  for (int col = 0; col < model.columnCount(); ++col) columns.push_back(col);
  return columns;
}

double MeasuredWidth(const QAbstractItemModel& model, int col) {
  // Fonts scaled by 1/15 pixel per twip measure in screen pixels, matching the factor applied on
  // return.
  const QFontMetricsF header(CellFont(ListFont(true), 1 / kTwipsPerPixel));
  const QFontMetricsF body(CellFont(ListFont(), 1 / kTwipsPerPixel));
  double pixels = header.horizontalAdvance(model.headerData(col, Qt::Horizontal).toString());
  const int rows = std::min(model.rowCount(), kMeasuredRows);
  for (int row = 0; row < rows; ++row)
    pixels = std::max(pixels, body.horizontalAdvance(model.index(row, col).data().toString()));
  // Takes the widest of the bold header and the first rows, plus padding on both sides: 100 pixels
  // becomes 1500 + 90 = 1590 twips.
  return pixels * kTwipsPerPixel + 2 * kPaddingTwips;
}

Qt::Alignment CellAlignment(const QModelIndex& index) {
  const QVariant value = index.data(Qt::TextAlignmentRole);
  const Qt::Alignment horizontal =
      value.isValid() ? Qt::Alignment(value.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
  return horizontal | Qt::AlignVCenter;
}

}  // namespace

ListPageLayout LayoutList(const QAbstractItemModel& model, const ListPrintOptions& options) {
  ListPageLayout layout;
  layout.columns = PrintedColumns(model, options);
  for (size_t at = 0; at < layout.columns.size(); ++at) {
    // Given widths apply to the printed columns in order; columns beyond them are measured.
    layout.widths.push_back(at < options.widths.size()
                                ? options.widths[at] * kTwipsPerPixel
                                : MeasuredWidth(model, layout.columns[at]));
  }
  const QSizeF paper = PaperTwips(options);
  const double margin = options.marginInches * kTwipsPerInch;
  const double room = paper.width() - 2 * margin;
  double total = 0;
  for (const double width : layout.widths) total += width;
  // All columns shrink by the same ratio: 12500 twips of columns in 10000 twips of room are each
  // scaled by 0.8.
  if (total > room)
    for (double& width : layout.widths) width *= room / total;

  layout.rowHeight = kRowTwips;
  // Room for the column title row is always reserved; room for the title only when there is one.
  const double titles = (options.title.isEmpty() ? 0 : kTitleTwips) + kRowTwips;
  const double body = paper.height() - 2 * margin - titles - kFooterTwips;
  // Each page holds at least one row, even when the margins leave no room.
  layout.rowsPerPage = std::max(1, static_cast<int>(std::floor(body / layout.rowHeight)));
  // Rounds up; an empty model still yields one page, which prints just the titles.
  layout.pages = std::max(1, (model.rowCount() + layout.rowsPerPage - 1) / layout.rowsPerPage);
  return layout;
}

int PrintItemModel(const QAbstractItemModel& model, QPagedPaintDevice& device,
                   const ListPrintOptions& options) {
  const ListPageLayout layout = LayoutList(model, options);
  const QPageLayout::Orientation orientation = options.orientation == PageOrientation::Landscape
                                                   ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait;
  device.setPageLayout(QPageLayout(options.pageSize, orientation, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  // Device pixels per twip, taken from the paper width, since the page has no margins.
  const double scale = device.width() / PaperTwips(options).width();  // device pixels a twip
  const double margin = options.marginInches * kTwipsPerInch * scale;
  const double rowHeight = layout.rowHeight * scale;
  const double padding = kPaddingTwips * scale;
  const QFont bodyFont = CellFont(ListFont(), scale);
  const QFont boldFont = CellFont(ListFont(true), scale);
  // 15 twips is one screen pixel of line width, and the pen is never thinner than one device
  // pixel.
  painter.setPen(QPen(Qt::black, std::max(1.0, 15 * scale)));

  // Draws one ruled row across the printed columns, insetting the text by the padding on each
  // side; text and alignment are looked up per model column.
  auto drawRow = [&](double y, const std::function<QString(int)>& text,
                     const std::function<Qt::Alignment(int)>& align) {
    double x = margin;
    for (size_t at = 0; at < layout.columns.size(); ++at) {
      const QRectF cell(x, y, layout.widths[at] * scale, rowHeight);
      painter.drawRect(cell);
      painter.drawText(cell.adjusted(padding, 0, -padding, 0), align(layout.columns[at]),
                       text(layout.columns[at]));
      x += cell.width();
    }
  };

  for (int page = 0; page < layout.pages; ++page) {
    // If a new page fails, printing ends and the number of pages already started is returned.
    if (page > 0 && !device.newPage()) return page;
    double y = margin;
    if (!options.title.isEmpty()) {
      painter.setFont(CellFont([] { FontFormat font = ListFont(true); font.size = 14; return font; }(), scale));
      painter.drawText(QRectF(margin, y, device.width() - 2 * margin, kTitleTwips * scale),
                       Qt::AlignHCenter | Qt::AlignTop, options.title);
      y += kTitleTwips * scale;
    }
    painter.setFont(boldFont);
    drawRow(y, [&](int col) { return model.headerData(col, Qt::Horizontal).toString(); },
            [](int) { return Qt::AlignHCenter | Qt::AlignVCenter; });
    y += rowHeight;
    painter.setFont(bodyFont);
    const int first = page * layout.rowsPerPage;
    // Rows are dealt out in fixed slices of rowsPerPage from the layout.
    const int last = std::min(model.rowCount(), first + layout.rowsPerPage);
    for (int row = first; row < last; ++row) {
      drawRow(y, [&](int col) { return model.index(row, col).data().toString(); },
              [&](int col) { return CellAlignment(model.index(row, col)); });
      y += rowHeight;
    }
    painter.drawText(QRectF(margin, device.height() - margin - kFooterTwips * scale,
                            device.width() - 2 * margin, kFooterTwips * scale),
                     Qt::AlignHCenter | Qt::AlignBottom,
                     QStringLiteral("第 %1 页 共 %2 页").arg(page + 1).arg(layout.pages));
  }
  painter.end();
  return layout.pages;
}

}  // namespace kq
