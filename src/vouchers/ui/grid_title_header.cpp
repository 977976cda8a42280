#include "vouchers/ui/grid_title_header.h"

#include <QPainter>

#include "vouchers/ui/xlc_db_grid.h"

namespace kq {

GridTitleHeader::GridTitleHeader(TXLCDBGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
  setSectionsClickable(false);
  setHighlightSections(false);
}

QSize GridTitleHeader::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  size.setHeight(grid_->titleRowHeight());
  return size;
}

void DrawCellFrame(QPainter& painter, const QRect& rect, int style, const QColor& fixedColor) {
  const QRect outer = rect.adjusted(0, 0, -1, -1);
  const auto edges = [&](const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(outer.topLeft(), outer.topRight());
    painter.drawLine(outer.topLeft(), outer.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(outer.bottomLeft(), outer.bottomRight());
    painter.drawLine(outer.topRight(), outer.bottomRight());
  };
  switch (static_cast<D_BorderStyle>(style)) {
    case D_BorderStyle::d_bNone:
      painter.setPen(Qt::black);
      painter.drawRect(outer);
      break;
    case D_BorderStyle::d_bRaised:
      edges(Qt::white, Qt::gray);
      break;
    case D_BorderStyle::d_bLowered:
      edges(Qt::gray, Qt::white);
      break;
  }
  painter.setPen(fixedColor);
  painter.drawRect(outer.adjusted(1, 1, -1, -1));
}

void GridTitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  const QColor fixedColor = palette().color(QPalette::Button);
  painter->save();
  if (grid_->BKPicture().width() > 0) {
    painter->fillRect(rect, QBrush(grid_->BKPicture()));
  } else {
    painter->fillRect(rect, fixedColor);
  }
  const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
  const QVariant alignment = model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole)
                                     : QVariant();
  const Qt::Alignment horizontal =
      alignment.isValid() ? Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask : Qt::AlignHCenter;
  painter->setPen(palette().color(QPalette::ButtonText));
  const QStringList lines = title.split(u'/');
  const int lineHeight = grid_->TitleLineHeight() > 0 ? grid_->TitleLineHeight() : fontMetrics().height() + 4;
  if (lines.size() == 1) {
    painter->drawText(rect.adjusted(2, 0, -2, 0), horizontal | Qt::AlignVCenter, title);
  } else {
    for (int i = 0; i < lines.size(); ++i) {
      const QRect lineRect(rect.left() + 2, rect.top() + i * lineHeight, rect.width() - 4, lineHeight);
      painter->drawText(lineRect, horizontal | Qt::AlignVCenter, lines[i]);
    }
  }
  DrawCellFrame(*painter, rect, static_cast<int>(grid_->borderStyle()), fixedColor);
  painter->restore();
}

}  // namespace kq
