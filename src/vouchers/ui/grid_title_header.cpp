/*
 * Paints DataGrid's fixed cells. paintSection paints a title on the horizontal header and an
 * indicator on the vertical one, then frames every section with DrawCellFrame in the grid's title
 * border style. sizeHint takes the title row height from the grid and sizes the indicator column
 * from the font. Section clicks and highlighting are switched off, so these headers only display.
 */
#include "vouchers/ui/grid_title_header.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "vouchers/ui/data_grid.h"

namespace kq {
namespace {

// The frame of a title or indicator cell.
void DrawCellFrame(QPainter& painter, const QRect& rect, TitleBorder border, const QColor& fixedColor) {
  // Shrinking by one pixel on the right and bottom keeps the one-pixel lines inside the section,
  // so neighbouring sections do not draw over each other.
  const QRect outer = rect.adjusted(0, 0, -1, -1);
  painter.setBrush(Qt::NoBrush);
  const auto edges = [&](const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());
  };
  switch (border) {
    case TitleBorder::Plain:
      painter.setPen(Qt::black);
      painter.drawRect(outer);
      break;
    // Raised gives a light top and left edge with a dark bottom and right edge; Lowered swaps the
    // colours for a pressed look.
    case TitleBorder::Raised:
      edges(Qt::white, Qt::gray);
      break;
    case TitleBorder::Lowered:
      edges(Qt::gray, Qt::white);
      break;
  }
  // Whatever the border style, an inner line one pixel inside the border is drawn in the button
  // colour.
  painter.setPen(fixedColor);
  painter.drawRect(outer.adjusted(1, 1, -1, -1));
}

}  // namespace

GridTitleHeader::GridTitleHeader(Qt::Orientation orientation, DataGrid* grid)
    : QHeaderView(orientation, grid), grid_(grid) {
  setSectionsClickable(false);
  setHighlightSections(false);
}

QSize GridTitleHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  if (orientation() == Qt::Horizontal) {
    size.setHeight(grid_->titleRowHeight());
  } else {
    // The indicator column is one text line plus 4 pixels wide; for example, a 16-pixel font
    // height gives 20.
    size.setWidth(fontMetrics().height() + 4);
  }
  return size;
}

void GridTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  painter->save();
  if (orientation() == Qt::Horizontal) {
    paintTitle(*painter, rect, logicalIndex);
  } else {
    paintIndicator(*painter, rect, logicalIndex);
  }
  DrawCellFrame(*painter, rect, grid_->titleBorder(), palette().color(QPalette::Button));
  painter->restore();
}

void GridTitleHeader::paintTitle(QPainter& painter, const QRect& rect, int logicalIndex) const {
  // A null picture has width 0, so the title falls back to the plain button colour.
  if (grid_->titleBackground().width() > 0) {
    painter.fillRect(rect, QBrush(grid_->titleBackground()));
  } else {
    painter.fillRect(rect, palette().color(QPalette::Button));
  }
  const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
  const QVariant alignment = model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole)
                                     : QVariant();
  const Qt::Alignment horizontal =
      alignment.isValid() ? Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignHCenter;
  painter.setPen(palette().color(QPalette::ButtonText));
  // A title such as "本期/金额" splits into two lines at the slash.
  const QStringList lines = title.split(u'/');
  // The grid's line height is used when it is positive; otherwise the font height plus 4.
  const int lineHeight = grid_->titleLineHeight() > 0 ? grid_->titleLineHeight() : fontMetrics().height() + 4;
  // A single-line title is centred in the whole cell. Multi-line titles are stacked from the top,
  // one lineHeight each, whatever the section's height.
  if (lines.size() == 1) {
    painter.drawText(rect.adjusted(2, 0, -2, 0), horizontal | Qt::AlignVCenter, title);
    return;
  }
  for (int i = 0; i < lines.size(); ++i) {
    // With lineHeight 20 and a section top of 0, the second line spans y 20 to 39, inset 2 pixels
    // on each side.
    const QRect lineRect(rect.left() + 2, rect.top() + i * lineHeight, rect.width() - 4, lineHeight);
    painter.drawText(lineRect, horizontal | Qt::AlignVCenter, lines[i]);
  }
}

void GridTitleHeader::paintIndicator(QPainter& painter, const QRect& rect, int logicalIndex) const {
  painter.fillRect(rect, palette().color(QPalette::Button));
  // Only the current row's indicator gets the arrow; every other indicator is just filled.
  if (grid_->currentIndex().row() != logicalIndex) return;
  const QPoint centre = rect.center();
  // The arrow's half-height is a quarter of the section height, at least 3. A 20-pixel row gives
  // size 5: a triangle from (cx-2, cy-5) and (cx-2, cy+5) to the tip at (cx+3, cy).
  const int size = std::max(rect.height() / 4, 3);
  const QPolygon arrow({QPoint(centre.x() - size / 2, centre.y() - size), QPoint(centre.x() - size / 2, centre.y() + size),
                        QPoint(centre.x() + size / 2 + 1, centre.y())});
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette().color(QPalette::ButtonText));
  painter.drawPolygon(arrow);
}

}  // namespace kq
