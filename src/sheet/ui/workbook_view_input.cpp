// Keyboard, mouse and editing of the grid.
#include "sheet/ui/workbook_view.h"

#include "sheet/cell_painter.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace kq {

namespace {

constexpr int kResizeGrip = 3;  // pixels either side of a heading edge

// Shift is allowed, so capital letters count as typed text. Ctrl, Alt or Meta turn the key into a
// shortcut.
bool IsTypedText(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  return !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Orders two corners into a range: (5,2) and (3,4) give rows 3 to 5 and columns 2 to 4.
CellRange Spanning(CellPos a, CellPos b) {
  return {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row),
          std::max(a.col, b.col)};
}

}  // namespace

// Selection --------------------------------------------------------------------------------

void WorkbookView::selectCells(const CellRange& range, CellPos active, bool add) {
  Worksheet& sheet = book_->worksheet(book_->Sheet());
  // With add (Ctrl+click), the range is appended to the current ones. Without it, the range
  // replaces them all.
  std::vector<CellRange> ranges = add ? sheet.selection() : std::vector<CellRange>{};
  ranges.push_back(range);
  sheet.setSelection(ranges);
  sheet.setActiveCell(active);
  // The edit bar shows the new active cell's entry.
  showActiveEntry();
  viewport()->update();
  emit OnSelChange();
}

void WorkbookView::extendSelection(CellPos to) {
  Worksheet& sheet = book_->worksheet(book_->Sheet());
  std::vector<CellRange> ranges = sheet.selection();
  // The last range always runs from the active cell to `to`; the active cell itself does not move.
  const CellRange range = Spanning(sheet.activeCell(), to);
  if (ranges.empty())
    ranges.push_back(range);
  else
    ranges.back() = range;
  sheet.setSelection(ranges);
  // Scrolls to the moving corner, not to the active cell.
  scrollToCell(to.row, to.col);
  emit OnSelChange();
}

void WorkbookView::extendHeadingSelection(bool columns, int index) {
  Worksheet& sheet = book_->worksheet(book_->Sheet());
  const CellPos active = sheet.activeCell();
  const int anchor = columns ? active.col : active.row;
  const int first = std::min(anchor, index);
  const int last = std::max(anchor, index);
  // Whole columns span rows 1 to MaxRow, and whole rows span columns 1 to MaxCol. Each is at least
  // 1, so an empty sheet still gives a valid range.
  const CellRange range = columns ? CellRange{1, first, std::max(1, sheet.MaxRow()), last}
                                  : CellRange{first, 1, last, std::max(1, sheet.MaxCol())};
  std::vector<CellRange> ranges = sheet.selection();
  if (ranges.empty())
    ranges.push_back(range);
  else
    ranges.back() = range;
  // An unchanged range returns without a repaint or OnSelChange, so dragging within one heading
  // does not signal again and again.
  if (!sheet.selection().empty() && ranges.back() == sheet.selection().back()) return;
  sheet.setSelection(ranges);
  viewport()->update();
  emit OnSelChange();
}

CellPos WorkbookView::selectionEnd() const {
  const Worksheet& sheet = book_->worksheet(book_->Sheet());
  const CellPos active = sheet.activeCell();
  if (sheet.selection().empty()) return active;
  const CellRange& range = sheet.selection().back();
  // Example: active cell (2,3) in rows 2-6, columns 1-3 gives (6,1).
  return {active.row == range.top ? range.bottom : range.top,
          active.col == range.left ? range.right : range.left};
}

void WorkbookView::moveTo(int row, int col) {
  const Worksheet& sheet = book_->worksheet(book_->Sheet());
  // Clamped to the sheet's extent, with at least one row and one column.
  row = std::clamp(row, 1, std::max(1, sheet.MaxRow()));
  col = std::clamp(col, 1, std::max(1, sheet.MaxCol()));
  scrollToCell(row, col);
  selectCells(CellRange::cell(row, col), {row, col}, false);
}

void WorkbookView::moveActive(int dRow, int dCol, bool extend) {
  const Worksheet& sheet = book_->worksheet(book_->Sheet());
  // With Shift, steps start from the moving corner, so repeated Shift+arrows grow or shrink the
  // block. Otherwise they start from the active cell.
  const CellPos from = extend ? selectionEnd() : sheet.activeCell();
  // Steps over hidden rows and columns; stays put at the edge of the report area.
  auto step = [](int index, int delta, int limit, auto hidden) {
    if (delta == 0) return index;
    int next = index;
    // Only visible tracks count as moves, and a candidate outside 1..limit stops the loop. index
    // keeps the last visible track reached. Example: from row 2, two steps down with row 3 hidden
    // land on row 5.
    for (int moved = 0; moved < std::abs(delta);) {
      const int candidate = next + (delta > 0 ? 1 : -1);
      if (candidate < 1 || candidate > limit) break;
      next = candidate;
      if (!hidden(next)) {
        index = next;
        ++moved;
      }
    }
    return index;
  };
  const CellPos to{
      step(from.row, dRow, sheet.MaxRow(), [&](int r) { return sheet.isRowHidden(r); }),
      step(from.col, dCol, sheet.MaxCol(), [&](int c) { return sheet.isColHidden(c); })};
  // Extending changes only the last range. Otherwise moveTo collapses the selection to the one new
  // cell.
  if (extend)
    extendSelection(to);
  else
    moveTo(to.row, to.col);
}

// Keys -------------------------------------------------------------------------------------

bool WorkbookView::focusNextPrevChild(bool) { return false; }

bool WorkbookView::handleNavigationKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool control = modifiers & Qt::ControlModifier;
  const Worksheet& sheet = book_->worksheet(book_->Sheet());
  const CellPos active = sheet.activeCell();
  // PageUp and PageDown move by the number of rows fully shown in the viewport.
  const int page = gridGeometry().fullyVisibleRows(viewport()->height());
  switch (key) {
    case Qt::Key_Up:
      // Ctrl+arrow asks for MaxRow or MaxCol steps, and step() stops at the edge. The move
      // therefore reaches the first or last visible track.
      moveActive(control ? -sheet.MaxRow() : -1, 0, shift);
      return true;
    case Qt::Key_Down:
      moveActive(control ? sheet.MaxRow() : 1, 0, shift);
      return true;
    case Qt::Key_Left:
      moveActive(0, control ? -sheet.MaxCol() : -1, shift);
      return true;
    case Qt::Key_Right:
      moveActive(0, control ? sheet.MaxCol() : 1, shift);
      return true;
    case Qt::Key_PageUp:
      moveActive(-page, 0, shift);
      return true;
    case Qt::Key_PageDown:
      moveActive(page, 0, shift);
      return true;
    case Qt::Key_Home:
      // Home goes to column 1 of the current row, and Ctrl+Home goes to (1,1). Neither extends
      // with Shift.
      moveTo(control ? 1 : active.row, 1);
      return true;
    case Qt::Key_Tab:
      // Tab and Enter move without extending the selection, and Shift reverses their direction.
      moveActive(0, shift ? -1 : 1, false);
      return true;
    case Qt::Key_Backtab:
      moveActive(0, -1, false);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      moveActive(shift ? -1 : 1, 0, false);
      return true;
    case Qt::Key_F2:
      startEdit();
      return true;
    case Qt::Key_Delete:
      // Delete removes the chosen drawing if there is one; otherwise it clears the selected cells.
      if (selectedDrawing())
        deleteSelectedDrawing();
      else
        clearSelectionContents();
      return true;
    case Qt::Key_Escape:
      // Without drawing mode, Escape is left unconsumed.
      if (!drawing_) return false;
      drawing_.reset();
      viewport()->unsetCursor();
      viewport()->update();
      return true;
    default:
      break;
  }
  // The remaining keys act only with Ctrl.
  if (!control) return false;
  switch (key) {
    case Qt::Key_C:
    // Ctrl+Insert copies. Shift+Insert pastes, but keyPressEvent handles that before calling here.
    case Qt::Key_Insert:
      copy();
      return true;
    case Qt::Key_X:
      cut();
      return true;
    case Qt::Key_V:
      paste();
      return true;
    case Qt::Key_A:
      // Selects the whole used extent and keeps the active cell where it is.
      selectCells({1, 1, std::max(1, sheet.MaxRow()), std::max(1, sheet.MaxCol())}, active,
                  false);
      return true;
    default:
      return false;
  }
}

void WorkbookView::keyPressEvent(QKeyEvent* event) {
  // OnKeyDown handlers may rewrite the key and modifiers, or set the key to 0 to swallow it.
  // Everything below uses the values they leave.
  KeyDownRequest down{event->key(), event->modifiers()};
  emit OnKeyDown(down);
  if (down.key == 0) return;
  // Shift+Insert is caught here because handleNavigationKey knows only Ctrl shortcuts.
  if (down.key == Qt::Key_Insert && (down.modifiers & Qt::ShiftModifier)) {
    paste();
    return;
  }
  if (handleNavigationKey(down.key, down.modifiers)) return;
  // Keys that are neither navigation nor typed text go to the scroll area's own handling.
  if (!IsTypedText(event)) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  // OnKeyPress may change the typed text or empty it to drop the key. The resulting text replaces
  // the cell's entry in the new edit.
  KeyPressRequest press{event->text()};
  emit OnKeyPress(press);
  if (press.text.isEmpty()) return;
  startEdit(press.text);
}

bool WorkbookView::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses on the two editors are handled here; everything else goes to the base filter.
  if (event->type() != QEvent::KeyPress || (watched != cellEditor_ && watched != editBar_))
    return QAbstractScrollArea::eventFilter(watched, event);
  // A true result keeps the key from the editor.
  return handleEditorKey(static_cast<QKeyEvent*>(event), static_cast<QLineEdit*>(watched));
}

bool WorkbookView::handleEditorKey(QKeyEvent* event, QLineEdit* editor) {
  KeyDownRequest down{event->key(), event->modifiers()};
  emit OnKeyDown(down);
  // A swallowed key is kept from the editor too.
  if (down.key == 0) return true;
  const bool shift = down.modifiers & Qt::ShiftModifier;
  // A rewritten key is never passed on, because the editor would act on the original event. It is
  // applied here or consumed instead.
  const bool changed = down.key != event->key();

  if (!edit_) {
    // The edit bar outside an edit: typing there starts one; everything else is the grid's.
    if (editor != editBar_) return false;
    const bool erasing = down.key == Qt::Key_Backspace || down.key == Qt::Key_Delete;
    if (!IsTypedText(event) && !erasing) {
      // Non-text keys go to the grid only when rewritten or when they are Enter, Return or Escape.
      // The rest, such as arrows, stay with the bar.
      if (changed || down.key == Qt::Key_Return || down.key == Qt::Key_Enter ||
          down.key == Qt::Key_Escape)
        return handleNavigationKey(down.key, down.modifiers);
      return false;
    }
    KeyPressRequest press{event->text()};
    // Backspace and Delete skip OnKeyPress, since they carry no text.
    if (!erasing) {
      emit OnKeyPress(press);
      if (press.text.isEmpty()) return true;
    }
    const CellPos active = book_->worksheet(book_->Sheet()).activeCell();
    // A locked cell under protection consumes the key, and no edit starts.
    if (!isCellEditable(active.row, active.col)) return true;
    EditRequest request{active.row, active.col};
    emit OnStartEdit(request);
    if (request.cancel) return true;
    // The bar becomes the editor. typing is false, so arrows move the text cursor, not the active
    // cell.
    edit_ = Edit{active.row, active.col, EditSource::Bar, false};
    editBar_->setReadOnly(false);
    // An erasing key or unchanged text goes on to the bar, which is now writable. Rewritten text
    // is inserted here, and the original key is swallowed.
    if (erasing || press.text == event->text()) return false;
    editBar_->insert(press.text);
    return true;
  }

  switch (down.key) {
    case Qt::Key_Escape:
      CancelEdit();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // A commit that fails because of a formula error keeps the edit open and leaves the active
      // cell where it is.
      if (commitEdit()) moveActive(shift ? -1 : 1, 0, false);
      return true;
    case Qt::Key_Tab:
      if (commitEdit()) moveActive(0, shift ? -1 : 1, false);
      return true;
    case Qt::Key_Backtab:
      if (commitEdit()) moveActive(0, -1, false);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // Arrows end only in-cell edits started by typing. Edits started by F2, a double-click or
      // the bar keep the arrows for the text cursor.
      if (edit_->typing && edit_->source == EditSource::Cell) {
        const int dRow = down.key == Qt::Key_Up ? -1 : down.key == Qt::Key_Down ? 1 : 0;
        const int dCol = down.key == Qt::Key_Left ? -1 : down.key == Qt::Key_Right ? 1 : 0;
        if (commitEdit()) moveActive(dRow, dCol, false);
        return true;
      }
      // An unchanged arrow goes to the editor. A rewritten Left or Right moves the cursor here,
      // and Shift selects text. A rewritten Up or Down is consumed with no effect.
      if (!changed) return false;
      if (down.key == Qt::Key_Left) editor->cursorBackward(shift);
      if (down.key == Qt::Key_Right) editor->cursorForward(shift);
      return true;
    }
    default:
      break;
  }
  // A rewritten key is swallowed, and any other non-text key passes to the editor.
  if (changed || !IsTypedText(event)) return changed;
  KeyPressRequest press{event->text()};
  emit OnKeyPress(press);
  // Text left unchanged by the handlers is typed by the editor itself.
  if (press.text == event->text()) return false;
  if (!press.text.isEmpty()) editor->insert(press.text);
  // Keeps the edit bar matching the in-cell editor after an insertion made here.
  if (editor == cellEditor_) editBar_->setText(cellEditor_->text());
  return true;
}

// Editing ----------------------------------------------------------------------------------

bool WorkbookView::isCellEditable(int row, int col) const {
  // Without protection every cell is editable. With it, only cells whose format is not locked are.
  if (!book_->view().EnableProtection) return true;
  return !book_->format(book_->Sheet(), row, col).locked;
}

bool WorkbookView::startEdit(const std::optional<QString>& text) {
  // An edit that is already open counts as started.
  if (edit_) return true;
  const CellPos active = book_->worksheet(book_->Sheet()).activeCell();
  if (!book_->view().AllowInCellEditing || !isCellEditable(active.row, active.col)) return false;
  EditRequest request{active.row, active.col};
  emit OnStartEdit(request);
  if (request.cancel) return false;

  // typing is set only when text was given, which lets arrows commit the edit.
  edit_ = Edit{active.row, active.col, EditSource::Cell, text.has_value()};
  // Scrolled first so that placeEditor finds the cell inside the viewport.
  scrollToCell(active.row, active.col);
  const CellFormat format = book_->format(book_->Sheet(), active.row, active.col);
  // The editor uses the cell's font at the current scale.
  cellEditor_->setFont(CellFont(format.font, gridGeometry().pixelsPerTwip));
  // Typed text replaces the entry. Without text, the stored entry is shown for editing.
  cellEditor_->setText(text.value_or(book_->entry(book_->Sheet(), active.row, active.col)));
  editBar_->setText(cellEditor_->text());
  placeEditor();
  cellEditor_->show();
  cellEditor_->setFocus();
  return true;
}

void WorkbookView::placeEditor() {
  if (!edit_ || edit_->source != EditSource::Cell) return;
  const QRect rect = cellRect(edit_->row, edit_->col);
  // A cell that is not shown gives an empty rectangle. The editor is moved out of sight rather
  // than hidden, so the edit carries on.
  if (rect.isEmpty()) {
    cellEditor_->move(-10000, -10000);
    return;
  }
  // Width follows the text plus 12 pixels, up to the viewport's width, but never less than the
  // cell. Example: a cell 80 wide with text 150 wide gives 162.
  const int wanted = cellEditor_->fontMetrics().horizontalAdvance(cellEditor_->text()) + 12;
  cellEditor_->setGeometry(rect.left() + 1, rect.top() + 1,
                           std::max(rect.width() - 2, std::min(wanted, viewport()->width())),
                           rect.height() - 2);
}

bool WorkbookView::commitEdit() {
  if (!edit_) return true;
  // Copied because handlers and finishEdit may reset edit_.
  const Edit edit = *edit_;
  QLineEdit* editor = edit.source == EditSource::Cell ? cellEditor_ : editBar_;
  EndEditRequest request{edit.row, edit.col, editor->text()};
  emit OnEndEdit(request);
  if (!edit_) return true;  // the handler cancelled the edit itself
  // A handler's cancel keeps the old value but still closes the edit. It returns true so callers
  // go on to move.
  if (request.cancel) {
    finishEdit();
    return true;
  }
  try {
    book_->setEntry(book_->Sheet(), edit.row, edit.col, request.text);
  } catch (const FormulaError& error) {
    // Puts the cursor just past the error's position, capped at the text length.
    editor->setCursorPosition(std::min(static_cast<int>(editor->text().size()),
                                       error.position() + 1));
    emit entryRejected(error.text());
    return false;
  }
  finishEdit();
  return true;
}

void WorkbookView::CancelEdit() { finishEdit(); }

void WorkbookView::finishEdit() {
  if (!edit_) return;
  // Focus returns to the grid only if an editor held it, so an edit closed from elsewhere does not
  // take the focus.
  const bool hadFocus = cellEditor_->hasFocus() || editBar_->hasFocus();
  edit_.reset();
  cellEditor_->hide();
  // The edit bar returns to read-only, its state outside an edit.
  editBar_->setReadOnly(true);
  if (hadFocus) setFocus();
  showActiveEntry();
  viewport()->update();
}

void WorkbookView::clearSelectionContents() {
  const BookView& view = book_->view();
  // With AllowDelete off, clearing does nothing.
  if (!view.AllowDelete) return;
  const int sheet = book_->Sheet();
  const Worksheet& ws = book_->worksheet(sheet);
  for (const CellRange& range : ws.selection()) {
    if (!view.EnableProtection) {
      book_->clearRange(sheet, range, ClearMode::Contents);
      continue;
    }
    // Under protection, each used cell inside the range that is not locked is cleared on its own,
    // so locked cells keep their contents.
    for (const CellPos& cell : book_->usedCells(sheet))
      if (range.contains(cell.row, cell.col) && isCellEditable(cell.row, cell.col))
        book_->clearRange(sheet, CellRange::cell(cell.row, cell.col), ClearMode::Contents);
  }
  refresh();
}

// Mouse ------------------------------------------------------------------------------------

CellPos WorkbookView::cellUnder(QPoint position) const {
  const GridGeometry g = gridGeometry();
  return {g.rowAt(position.y()), g.colAt(position.x())};
}

std::optional<WorkbookView::Resize> WorkbookView::resizeHandleAt(QPoint position) const {
  // Resize handles exist only when AllowResize is set.
  if (!book_->view().AllowResize) return std::nullopt;
  const GridGeometry g = gridGeometry();
  // The column heading strip lies above the cells, right of the row headings. The corner heading
  // belongs to neither strip.
  const bool onColumnHeading = position.y() < g.headingHeight && position.x() >= g.headingWidth;
  const bool onRowHeading = position.x() < g.headingWidth && position.y() >= g.headingHeight;
  if (!onColumnHeading && !onRowHeading) return std::nullopt;
  const std::array<const TrackLayout*, 2> layouts =
      onColumnHeading ? std::array{&g.frozenCols, &g.cols} : std::array{&g.frozenRows, &g.rows};
  for (const TrackLayout* layout : layouts) {
    for (int index = layout->first; !layout->sizes.empty() && index <= layout->last(); ++index) {
      const auto [start, size] = onColumnHeading ? g.colSpan(index) : g.rowSpan(index);
      if (size <= 0) continue;
      const double at = onColumnHeading ? position.x() : position.y();
      // A handle lies within kResizeGrip pixels of a track's far edge. Its start is kept so that
      // moves can compute the new size.
      if (std::abs(at - (start + size)) <= kResizeGrip) return Resize{onColumnHeading, index, start};
    }
  }
  return std::nullopt;
}

void WorkbookView::mousePressEvent(QMouseEvent* event) {
  // A press first commits any open edit. A rejected formula cancels the press.
  if (edit_ && !commitEdit()) return;
  setFocus();
  if (event->button() != Qt::LeftButton) return;
  const QPoint position = event->position().toPoint();
  // In drawing mode, a left press starts the object or ends the mode.
  if (drawing_) return pressDrawing(position);
  // A click on a drawing chooses it instead of any cells.
  if (const std::optional<int> object = drawingAt(position)) return selectDrawing(object);
  if (selectedDrawing_) selectDrawing(std::nullopt);
  // A press on a heading edge starts a resize and does nothing else.
  if ((resizing_ = resizeHandleAt(position))) return;

  const Worksheet& sheet = book_->worksheet(book_->Sheet());
  const CellPos cell = cellUnder(position);
  const bool add = event->modifiers() & Qt::ControlModifier;
  const int maxRow = std::max(1, sheet.MaxRow());
  const int maxCol = std::max(1, sheet.MaxCol());
  // Row and column both -1 means the corner heading, which selects the whole sheet.
  if (cell.row == -1 && cell.col == -1) {
    selectCells({1, 1, maxRow, maxCol}, sheet.activeCell(), false);
    return;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  // A column heading selects the whole column, and the active cell goes to the top shown row of
  // that column. With Shift, columns from the active cell's column are selected instead.
  if (cell.row == -1 && cell.col > 0) {
    if (shift)
      extendHeadingSelection(true, cell.col);
    else
      selectCells({1, cell.col, maxRow, cell.col}, {topLeft_.row, cell.col}, add);
    drag_ = Drag::Columns;
    return;
  }
  if (cell.col == -1 && cell.row > 0) {
    if (shift)
      extendHeadingSelection(false, cell.row);
    else
      selectCells({cell.row, 1, cell.row, maxCol}, {cell.row, topLeft_.col}, add);
    drag_ = Drag::Rows;
    return;
  }
  // Other places without a cell are ignored.
  if (cell.row <= 0 || cell.col <= 0) return;
  if (shift)
    extendSelection(cell);
  else
    selectCells(CellRange::cell(cell.row, cell.col), cell, add);
  drag_ = Drag::Cells;
  // OnClick fires only for clicks on cells, after the selection has changed.
  emit OnClick(cell.row, cell.col);
}

void WorkbookView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  // Drawing drags count only after a press inside the cells.
  if (drawing_ && drawing_->from) return moveDrawing(position);
  if (resizing_) {
    const GridGeometry g = gridGeometry();
    const double at = resizing_->isColumn ? position.x() : position.y();
    // The new size is the distance from the track's start to the pointer, at least 1 pixel, turned
    // into twips. Example: start 100, pointer 160 and 0.1 pixels per twip give 600.
    const int twips = static_cast<int>(std::max(1.0, at - resizing_->start) / g.pixelsPerTwip);
    Worksheet& sheet = book_->worksheet(book_->Sheet());
    if (resizing_->isColumn)
      sheet.setColWidth(resizing_->index, twips);
    else
      sheet.setRowHeight(resizing_->index, twips);
    book_->setModified(true);
    updateScrollBars();
    // Keeps an open in-cell editor on its resized cell.
    placeEditor();
    viewport()->update();
    return;
  }
  if (drag_ == Drag::Columns || drag_ == Drag::Rows) {
    const CellPos cell = cellUnder(position);
    const bool columns = drag_ == Drag::Columns;
    const int index = columns ? cell.col : cell.row;
    // Positions over no heading leave the selection unchanged.
    if (index > 0) extendHeadingSelection(columns, index);
    return;
  }
  if (drag_ == Drag::Cells) {
    const CellPos cell = cellUnder(position);
    // The selection is extended only when the moving corner changes, so OnSelChange is not
    // repeated.
    if (cell.row > 0 && cell.col > 0 && !(cell == selectionEnd())) extendSelection(cell);
    return;
  }
  // With no drag in progress, the cursor shows a split shape over resize handles.
  const std::optional<Resize> handle = resizeHandleAt(position);
  if (!handle)
    viewport()->unsetCursor();
  else
    viewport()->setCursor(handle->isColumn ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void WorkbookView::mouseReleaseEvent(QMouseEvent* event) {
  // A drawing drag ends here, without OnMouseUp.
  if (drawing_ && drawing_->from) return releaseDrawing(event->position().toPoint());
  // Any release ends resizing and selection drags.
  resizing_.reset();
  drag_ = Drag::None;
  const CellPos cell = cellUnder(event->position().toPoint());
  emit OnMouseUp(event->button(), event->modifiers(), cell.row, cell.col);
}

void WorkbookView::mouseDoubleClickEvent(QMouseEvent* event) {
  const CellPos cell = cellUnder(event->position().toPoint());
  if (cell.row <= 0 || cell.col <= 0 || event->button() != Qt::LeftButton) return;
  // A double-click on another cell selects it first.
  if (!(book_->worksheet(book_->Sheet()).activeCell() == cell))
    selectCells(CellRange::cell(cell.row, cell.col), cell, false);
  emit OnDblClick(cell.row, cell.col);
  // startEdit still applies its checks and may refuse to start.
  startEdit();
}

int WorkbookView::NextZoom(int scale, int steps) const {
  // Without a list, the scale moves 10 per step and is clamped to 10..400. Example: 100 and two
  // steps give 120.
  if (zoomSteps_.empty()) return std::clamp(scale + steps * kWheelZoomStep, kMinViewScale, kMaxViewScale);
  // Along the caller's list: the first entry beyond the scale shown, one per step.
  int next = scale;
  for (int step = 0; step < std::abs(steps); ++step) {
    if (steps > 0) {
      // Example list {50,100,150}: from 120, one step up gives 150 and one step down gives 100. At
      // either end of the list, the scale stays put.
      const auto above = std::upper_bound(zoomSteps_.begin(), zoomSteps_.end(), next);
      if (above != zoomSteps_.end()) next = *above;
    } else {
      const auto below = std::lower_bound(zoomSteps_.begin(), zoomSteps_.end(), next);
      if (below != zoomSteps_.begin()) next = *std::prev(below);
    }
  }
  return next;
}

void WorkbookView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(event);
  event->accept();
  // One notch is DefaultDeltasPerStep units, so a partial notch gives 0 steps and is ignored.
  const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
  if (steps == 0) return;
  BookView options = view();
  const int scale = NextZoom(options.ViewScale, steps);
  // An unchanged scale skips setView and the signal.
  if (scale == options.ViewScale) return;
  options.ViewScale = scale;
  setView(options);
  emit viewScaleChanged(scale);
}

}  // namespace kq
