#pragma once
// The title row of TXLCDBGrid: the background picture or the fixed colour, titles broken into
// lines at "/", and the frame of the grid's border style.

#include <QHeaderView>

namespace kq {

class TXLCDBGrid;

class GridTitleHeader : public QHeaderView {
 public:
  explicit GridTitleHeader(TXLCDBGrid* grid);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  QSize sizeHint() const override;

 private:
  TXLCDBGrid* grid_;
};

// The frame of a title or indicator cell in a border style.
void DrawCellFrame(QPainter& painter, const QRect& rect, int style, const QColor& fixedColor);

}  // namespace kq
