/*
 * A QTableView for fast keyboard line entry, where columns_ gives each grid column its model
 * field, title, width and pick list. handleKey is the single path for keys: keyPressEvent and
 * event() call it with no editor, and a caller holding an open line edit passes that editor in.
 * handleKey tries the window's key-down handler, then gridKey, then the key-press handler. gridKey
 * moves with moveToColumn, moveToRow and enterNext, which commit and close an open editor before
 * moving and reopen one on the target. The title row height is recomputed whenever the line count,
 * the line height or the columns change.
 */
#include "vouchers/ui/data_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include "vouchers/ui/grid_delegate.h"
#include "vouchers/ui/grid_title_header.h"

namespace kq {

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
  setHorizontalHeader(new GridTitleHeader(Qt::Horizontal, this));
  setVerticalHeader(new GridTitleHeader(Qt::Vertical, this));
  setItemDelegate(new GridDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  // Each row is one line of the font plus 6 pixels of padding.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  applyTitleHeight();
}

void DataGrid::setColumns(std::vector<GridColumn> columns) {
  columns_ = std::move(columns);
  for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
    setColumnWidth(i, columns_[i].width);
    // The title header draws the model's titles: a model without its own shows the columns'.
    if (model() != nullptr) model()->setHeaderData(i, Qt::Horizontal, columns_[i].title);
  }
  setMinimumWidth(widthOfAllColumns());
  applyTitleHeight();
}

int DataGrid::widthOfAllColumns() const {
  // Worked example: frame 1, indicator 20, scroll bar 16 and columns of 64 and 100 give 2 + 20 +
  // 16 + 164 = 202 pixels.
  int width = 2 * frameWidth() + verticalHeader()->sizeHint().width() + verticalScrollBar()->sizeHint().width();
  for (const GridColumn& column : columns_) width += column.width;
  return width;
}

int DataGrid::columnOfField(const QString& field) const {
  for (int i = 0; i < static_cast<int>(columns_.size()); ++i) {
    if (columns_[i].field == field) return i;
  }
  return -1;
}

QString DataGrid::fieldOfColumn(int column) const {
  return column >= 0 && column < static_cast<int>(columns_.size()) ? columns_[column].field : QString();
}

void DataGrid::FocusColumn(const QString& field) {
  setFocus();
  const int column = columnOfField(field);
  if (column < 0 || model() == nullptr) return;
  // With no current index, row() is -1, so the editor opens on row 0.
  const int row = std::max(currentIndex().row(), 0);
  const QModelIndex target = model()->index(row, column);
  if (!target.isValid()) return;
  setCurrentIndex(target);
  openEditor(target);
}

void DataGrid::openEditor(const QModelIndex& index) {
  if (model()->flags(index).testFlag(Qt::ItemIsEditable)) edit(index);
}

void DataGrid::finishEditing() {
  // Outside EditingState there is no editor to commit, so the call does nothing.
  QWidget* editor = state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
  if (editor == nullptr) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DataGrid::setTitleBorder(TitleBorder border) {
  titleBorder_ = border;
  viewport()->update();
  horizontalHeader()->viewport()->update();
}

void DataGrid::setTitleLines(int lines) {
  // Zero or a negative count becomes one line.
  titleLines_ = std::max(lines, 1);
  applyTitleHeight();
}

void DataGrid::setTitleLineHeight(int pixels) {
  // A negative height becomes 0, which titleRowHeight reads as "take the height from the font".
  titleLineHeight_ = std::max(pixels, 0);
  applyTitleHeight();
}

void DataGrid::setTitleBackground(const QPixmap& picture) {
  titleBackground_ = picture;
  horizontalHeader()->viewport()->update();
}

int DataGrid::titleRowHeight() const {
  if (titleLineHeight_ > 0) return titleLineHeight_ * titleLines_;
  // Worked example: a "W" 14 pixels high with 2 lines gives 14 × 2 + 6 = 34. A set line height of
  // 18 with 2 lines gives 36, with no padding.
  return fontMetrics().boundingRect(QStringLiteral("W")).height() * titleLines_ + 6;
}

void DataGrid::applyTitleHeight() {
  horizontalHeader()->setFixedHeight(titleRowHeight());
}

void DataGrid::moveToColumn(int column, QLineEdit* editor) {
  const int last = static_cast<int>(columns_.size()) - 1;
  // Left of column 0 or right of the last column stays on the edge. With no columns, last is -1
  // and the max keeps the range at 0..0.
  column = std::clamp(column, 0, std::max(last, 0));
  const QModelIndex current = currentIndex();
  const QModelIndex target = model()->index(std::max(current.row(), 0), column);
  if (editor != nullptr) {
    // Moving onto the same cell, for example Home at column 0, keeps the editor open with its text
    // untouched.
    if (target == current) return;
    // The editor's text is committed before the cursor leaves, so it lands in the row and column
    // being left.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  setCurrentIndex(target);
  // The editor is reopened only when one was open, so navigation in browse mode only moves the
  // cursor.
  if (editor != nullptr) openEditor(target);
}

void DataGrid::moveToRow(int row) {
  const QModelIndex target = model()->index(row, std::max(currentIndex().column(), 0));
  if (target.isValid()) setCurrentIndex(target);
}

void DataGrid::enterNext(QLineEdit* editor) {
  const int column = currentIndex().column();
  // Before the last column, Enter acts like moving one column right.
  if (column < static_cast<int>(columns_.size()) - 1) {
    moveToColumn(column + 1, editor);
    return;
  }
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  int row = currentIndex().row() + 1;
  // Past the last row a new line is appended. If the model refuses the insert, the cursor stays on
  // the last row; for example, with 3 rows, row 3 falls back to 2.
  if (row >= model()->rowCount() && !model()->insertRows(model()->rowCount(), 1)) row = model()->rowCount() - 1;
  const QModelIndex target = model()->index(row, 0);
  setCurrentIndex(target);
  openEditor(target);
}

void DataGrid::setField(const QModelIndex& index, const QString& text) {
  if (index.isValid()) model()->setData(index, text, Qt::EditRole);
}

void DataGrid::cyclePickList(QLineEdit* editor) {
  const QModelIndex index = currentIndex();
  const QStringList& list = columns_[index.column()].pickList;
  // With an editor open, its uncommitted text is the value being cycled; otherwise the model's
  // value is used.
  const QString current = editor != nullptr ? editor->text() : index.data(Qt::EditRole).toString();
  const qsizetype at = list.indexOf(current);
  // Callers reach this only with a non-empty pick list. A value not in the list, or the last
  // entry, wraps to the first: with {A,B,C}, "B" gives "C", "C" gives "A", and "x" gives "A".
  const QString next = at < 0 || at + 1 >= list.size() ? list.first() : list[at + 1];
  setField(index, next);
  // The editor is refilled from the model, so it shows what the model actually stored.
  if (editor != nullptr) editor->setText(index.data(Qt::EditRole).toString());
}

bool DataGrid::handleKey(QKeyEvent* event, QLineEdit* editor) {
  // Without a model or columns, no key is taken, and neither window handler is called.
  if (model() == nullptr || columns_.empty()) return false;
  if (keyDownHandler_ && keyDownHandler_(event)) return true;
  if (gridKey(event, editor)) return true;
  return keyPressHandler_ && keyPressHandler_(event);
}

bool DataGrid::gridKey(QKeyEvent* event, QLineEdit* editor) {
  const int key = event->key();
  // Only Ctrl and Shift are kept, and the Ctrl branch needs Ctrl alone. Ctrl+Shift+Home therefore
  // falls through to the plain keys, and Alt is ignored.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  const bool ctrl = modifiers == Qt::ControlModifier;
  const int column = currentIndex().column();
  const int last = static_cast<int>(columns_.size()) - 1;
  if (ctrl) {
    switch (key) {
      case Qt::Key_Home: moveToColumn(0, editor); return true;
      case Qt::Key_End: moveToColumn(last, editor); return true;
      case Qt::Key_PageUp: moveToRow(0); return true;
      case Qt::Key_PageDown: moveToRow(model()->rowCount() - 1); return true;
      default: break;
    }
    // Clipboard keys act on the whole field only when no editor is open. With an editor, false is
    // returned and the key goes on to other handlers.
    if (editor == nullptr && currentIndex().isValid()) {
      const QModelIndex index = currentIndex();
      if (key == Qt::Key_C || key == Qt::Key_X) {
        QApplication::clipboard()->setText(index.data(Qt::EditRole).toString());
        if (key == Qt::Key_X) setField(index, QString());
        return true;
      }
      if (key == Qt::Key_V) {
        setField(index, QApplication::clipboard()->text());
        return true;
      }
    }
    return false;
  }
  switch (key) {
    case Qt::Key_Right:
      // Right leaves the field only with the caret at the end of the text; otherwise the editor
      // moves its caret.
      if (editor != nullptr && editor->cursorPosition() < editor->text().size()) return false;
      moveToColumn(column + 1, editor);
      return true;
    case Qt::Key_Left:
      if (editor != nullptr && editor->cursorPosition() > 0) return false;
      moveToColumn(column - 1, editor);
      return true;
    case Qt::Key_Tab:
    case Qt::Key_End:
      // Shift+Tab is not taken here.
      if (modifiers == Qt::ShiftModifier && key == Qt::Key_Tab) return false;
      moveToColumn(column + 1, editor);
      return true;
    case Qt::Key_Backtab:
    case Qt::Key_Home:
      moveToColumn(column - 1, editor);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Without an open editor, Enter is left to the view.
      if (editor == nullptr) return false;
      enterNext(editor);
      return true;
    case Qt::Key_Space:
      // Space cycles only in columns that have a pick list; elsewhere it is typed as usual.
      if (column < 0 || columns_[column].pickList.isEmpty()) return false;
      cyclePickList(editor);
      return true;
    case Qt::Key_Delete:
      // With an editor open, Delete edits the text instead of clearing the field.
      if (editor != nullptr || !currentIndex().isValid()) return false;
      setField(currentIndex(), QString());
      return true;
    default:
      return false;
  }
}

bool DataGrid::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Tab and Backtab are offered to handleKey here, ahead of the base event handling that would
    // move focus. They fall through only when not taken.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && handleKey(key, nullptr)) return true;
  }
  return QTableView::event(event);
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  if (handleKey(event, nullptr)) return;
  QTableView::keyPressEvent(event);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  verticalHeader()->viewport()->update();  // the indicator follows the current line
}

}  // namespace kq
