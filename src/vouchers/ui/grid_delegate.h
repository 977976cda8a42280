#pragma once
// The in-place editor of DataGrid: a line edit (with an ellipsis button where the column
// has one) whose keys reach the grid before the usual editor handling. The current cell is
// framed, so that a keyboard user sees where typing goes.

#include <QStyledItemDelegate>

namespace kq {

class DataGrid;

class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(DataGrid* grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  DataGrid* grid_;
};

}  // namespace kq
