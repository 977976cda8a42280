#pragma once
// The fixed cells of DataGrid. Horizontal, the title row: the background picture or the
// fixed colour, titles broken into lines at "/", and the frame of the grid's title border.
// Vertical, the indicator cells: the same frame, the current line marked.

#include <QHeaderView>

namespace kq {

class DataGrid;

class GridTitleHeader : public QHeaderView {
 public:
  GridTitleHeader(Qt::Orientation orientation, DataGrid* grid);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void paintTitle(QPainter& painter, const QRect& rect, int logicalIndex) const;
  void paintIndicator(QPainter& painter, const QRect& rect, int logicalIndex) const;
  QSize sizeHint() const override;

 private:
  DataGrid* grid_;
};

}  // namespace kq
