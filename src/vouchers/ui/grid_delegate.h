#pragma once
// The in-place editor of TXLCDBGrid: a line edit (with an ellipsis button where the column
// has one) whose keys reach the grid before the usual editor handling.

#include <QStyledItemDelegate>

namespace kq {

class TXLCDBGrid;

class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(TXLCDBGrid* grid);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  TXLCDBGrid* grid_;
};

}  // namespace kq
