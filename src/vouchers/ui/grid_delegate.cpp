/*
 * Gives DataGrid its in-place editing and its current-cell frame. createEditor builds a frameless
 * line edit and, for columns the grid marks with an ellipsis, adds a trailing button that re-emits
 * as the grid's ellipsisClicked. paint draws the normal cell and then frames the current one.
 * eventFilter hands each key press in the editor to DataGrid::handleKey before the base delegate
 * sees it.
 */
#include "vouchers/ui/grid_delegate.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>

#include "vouchers/ui/data_grid.h"

namespace kq {

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  const auto& columns = grid_->gridColumns();
  // The bounds check keeps an index past the grid's column list from reading out of range; such a
  // column simply gets no button.
  if (index.column() < static_cast<int>(columns.size()) && columns[index.column()].ellipsis) {
    QAction* button = editor->addAction(QIcon(), QLineEdit::TrailingPosition);
    button->setText(QStringLiteral("…"));
    button->setObjectName(QStringLiteral("ellipsis"));
    // A persistent index follows its cell if rows move while the editor is open, so the signal
    // still names the edited cell.
    const QPersistentModelIndex target(index);
    DataGrid* grid = grid_;
    QObject::connect(button, &QAction::triggered, grid, [grid, target] { emit grid->ellipsisClicked(target); });
  }
  return editor;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  if (index != grid_->currentIndex()) return;
  const bool focused = grid_->hasFocus();
  painter->save();
  // A focused grid gets a 2-pixel highlight-coloured frame; an unfocused one gets a 1-pixel
  // mid-colour frame, so the current cell stays visible but muted.
  painter->setPen(QPen(focused ? option.palette.highlight().color() : option.palette.mid().color(), focused ? 2 : 1));
  painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
  painter->restore();
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* editor = qobject_cast<QLineEdit*>(object);
    // When handleKey returns true the key is consumed and the base delegate never sees it;
    // otherwise the usual editor handling runs.
    if (editor != nullptr && grid_->handleKey(static_cast<QKeyEvent*>(event), editor)) return true;
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace kq
