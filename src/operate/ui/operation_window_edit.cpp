// The operation window's editing commands: undo and redo over the snapshot files, the
// clipboard and clearing of one cell by its kind, and locking rows and columns.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "env/messages.h"
#include "operate/report_operation.h"
#include "operate/ui/operated_report_view.h"
#include "operate/ui/cell_input_rules.h"
#include "operate/ui/operation_window.h"
#include "sheet/undo_snapshots.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {
namespace {

// Shared by RefusedForCurrentCell and PasteIntoSelection's own kind check.
constexpr const char* kUnsetKindMessage = "您不可以对未设置单元格类型的单元进行编辑操作!";

void Tell(const char* text) { ShowInfo(kPromptCaption, QString::fromUtf8(text)); }

// A text or a formula written into a cell as the operator would type it; a formula that
// does not parse is kept as text.
void WriteEntry(Workbook& book, int row, int col, const QString& entry) {
  try {
    book.setEntry(kFaceSheet, row, col, entry);
  } catch (const FormulaError&) {
    book.setText(kFaceSheet, row, col, entry);
  }
}

// An empty formula is skipped, so a value pasted without a formula stays a plain value; a formula
// that fails to parse leaves the value already written.
void WriteFormula(Workbook& book, int row, int col, const QString& formula) {
  if (formula.isEmpty()) return;
  try {
    book.setFormula(kFaceSheet, row, col, formula);
  } catch (const FormulaError&) {
    // the pasted text stays
  }
}

}  // namespace

// Undo and redo ---------------------------------------------------------------------------

void OperationWindow::KeepUnrecordedChanges() {
  // A consolidation run or a typed text cell changed the book without a snapshot: that state
  // becomes a step of its own, so that undoing the coming change returns to it.
  if (view_->book().Modified()) snapshots_->Take(view_->book());
}

// The snapshot is taken after the change, and the undo and redo commands are then re-enabled to
// match.
void OperationWindow::RecordChange() {
  snapshots_->Take(view_->book());
  UpdateUndoCommands();
}

// The tool bar and menu captions are kept in step. All four lookups must succeed, so BuildToolBar
// and BuildMenus must have run first.
void OperationWindow::UpdateUndoCommands() {
  const bool undo = snapshots_->canUndo(view_->book());
  const bool redo = snapshots_->canRedo();
  for (const char* caption : {"撤销", "撤销(&U)"}) command(QString::fromUtf8(caption))->setEnabled(undo);
  for (const char* caption : {"重复", "恢复(&R)"}) command(QString::fromUtf8(caption))->setEnabled(redo);
}

// An open editor is cancelled rather than committed, so its typed text is dropped. After a
// successful step the report counts as modified; the command states are refreshed either way.
void OperationWindow::Undo() {
  if (view_->isEditing()) view_->CancelEdit();
  if (snapshots_->Undo(view_->book())) {
    operation_->setModified(true);
    AfterHistoryStep();
  }
  UpdateUndoCommands();
}

void OperationWindow::Redo() {
  if (view_->isEditing()) view_->CancelEdit();
  if (snapshots_->Redo(view_->book())) {
    operation_->setModified(true);
    AfterHistoryStep();
  }
  UpdateUndoCommands();
}

// A snapshot brings its own view switches and panes; the window's rules for them apply again.
void OperationWindow::AfterHistoryStep() {
  Workbook& book = view_->book();
  book.setSheet(kFaceSheet);
  BookView options = view_->view();
  options.AllowDelete = false;
  options.ShowTabs = false;
  options.ShowEditBar = false;
  options.AllowResize = true;
  options.AllowEditHeaders = false;
  options.ShowZeroValues = false;
  view_->setView(options);
  book.setModified(false);
  view_->refresh();
  SyncViewChecks();
  SyncLockCaptions();
}

// Clipboard and clearing ------------------------------------------------------------------

bool OperationWindow::SingleCellSelected() const {
  const Workbook& book = view_->book();
  if (book.SelectionCount() != 1) return false;
  const CellRange range = book.selection(0);
  return range.rowCount() == 1 && range.colCount() == 1;
}

// Reports to the user and returns true when the active cell has no kind, is Unset, or is of a
// locked kind.
bool OperationWindow::RefusedForCurrentCell(const char* lockedMessage) {
  const std::optional<CellKind> kind = view_->currentKind();
  if (!kind || *kind == CellKind::Unset) {
    Tell(kUnsetKindMessage);
    return true;
  }
  if (IsLockedKind(kind)) {
    Tell(lockedMessage);
    return true;
  }
  return false;
}

// Unrecorded changes are kept before anything changes, so undo returns to the state before the
// cut. The formula is saved before view_->cut() empties the cell, because paste can no longer read
// it from there.
void OperationWindow::CutCell() {
  if (!SingleCellSelected()) return Tell("您每次只能剪切一个单元格的数据!\n\r请您正确选择.");
  if (RefusedForCurrentCell("在操作报表的时候,您不可以对当前单元进行剪切操作.\n"
                            "如果您需要改变该单元的内容,请到定义该报表的环境中进行!"))
    return;
  KeepUnrecordedChanges();
  Workbook& book = view_->book();
  clipMode_ = ClipMode::Cut;
  copiedCell_ = {book.Row(), book.Col()};
  cutFormula_ = book.formula(kFaceSheet, book.Row(), book.Col());
  view_->cut();
  operation_->setModified(true);
  RecordChange();
}

// Unlike cut, copy checks no cell kind and stores no formula; paste rereads the source cell's
// formula, so edits to it made between copy and paste carry over.
void OperationWindow::CopyCell() {
  if (!SingleCellSelected()) return Tell("您每次只能复制一个单元格的数据!\n\r请您正确选择.");
  const Workbook& book = view_->book();
  clipMode_ = ClipMode::Copy;
  copiedCell_ = {book.Row(), book.Col()};
  view_->copy();
}

void OperationWindow::PasteIntoSelection() {
  // Trailing CR and LF are stripped, so "12.5\r\n" reaches PastedNumber as "12.5".
  QString text = QGuiApplication::clipboard()->text();
  while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
  // The checks run in this order, on the active cell only: unset kind, text into a number cell,
  // locked kind. Empty text then returns silently.
  const std::optional<CellKind> kind = view_->currentKind();
  if (!kind || *kind == CellKind::Unset) return Tell(kUnsetKindMessage);
  if (IsNumericKind(*kind) && !PastedNumber(text)) return Tell("您不能将一个文本值粘贴到数字类型的单元中!");
  if (RefusedForCurrentCell("在操作报表的时候,您不可以对当前单元进行粘贴操作.\n"
                            "如果您需要改变该单元的内容,请到定义该报表的环境中进行!"))
    return;
  if (text.isEmpty()) return;

  KeepUnrecordedChanges();
  Workbook& book = view_->book();
  // After a copy the formula is reread from the source cell, after a cut the saved one is used,
  // and in any other mode only the text is pasted.
  const QString formula = clipMode_ == ClipMode::Copy  ? book.formula(kFaceSheet, copiedCell_.row, copiedCell_.col)
                          : clipMode_ == ClipMode::Cut ? cutFormula_
                                                       : QString();
  for (int i = 0; i < book.SelectionCount(); ++i) {
    const CellRange range = book.selection(i);
    for (int row = range.top; row <= range.bottom; ++row) {
      for (int col = range.left; col <= range.right; ++col) {
        // Labels inside a larger selection keep their text.
        const std::optional<CellKind> cellKind = view_->kindAt(row, col);
        if (!cellKind || *cellKind == CellKind::Unset || IsLockedKind(cellKind)) continue;
        if (IsNumericKind(*cellKind)) {
          const std::optional<double> number = PastedNumber(text);
          if (!number) continue;
          book.setNumber(kFaceSheet, row, col, *number);
        } else {
          WriteEntry(book, row, col, text);
        }
        WriteFormula(book, row, col, formula);
      }
    }
  }
  operation_->setModified(true);
  const CellPos active{book.Row(), book.Col()};
  view_->moveTo(active.row + 1, active.col + 1);
  RecordChange();
}

// Only the active cell is cleared, even when the selection is larger. Contents are cleared and
// formatting is kept. The question is asked only after the kind check passes.
void OperationWindow::ClearCell() {
  if (RefusedForCurrentCell("在操作报表的时候,您不可以对当前单元进行清除操作.\n"
                            "如果您需要改变该单元的内容,请到定义该报表的环境中进行."))
    return;
  if (!AskYesNo(kPromptCaption, QStringLiteral("您确定要清除当前单元的内容吗?"))) return;
  KeepUnrecordedChanges();
  Workbook& book = view_->book();
  book.clearRange(kFaceSheet, {book.Row(), book.Col(), book.Row(), book.Col()}, ClearMode::Contents);
  operation_->setModified(true);
  RecordChange();
}

// Locked rows and columns -----------------------------------------------------------------

void OperationWindow::SyncLockCaptions() {
  // A side counts as locked when its frozen count is above zero. Entries are found by their
  // unlocked captions, because commands_ keeps the key given at registration even after setText
  // changes the shown text.
  const FrozenPanes panes = view_->book().worksheet(kFaceSheet).frozenPanes();
  const struct {
    bool locked;
    QStringList commands;  // the menu entry and the pop-up entry, by their unlocked captions
    QString unlockCaption;
    QString unlockHint;
    QString lockHint;
  } entries[] = {{panes.rows > 0, {QStringLiteral("锁定行(&L)"), QStringLiteral("锁定行")},
                  QStringLiteral("解除行锁定(&L)"), QStringLiteral("解锁当前被锁定的行"), QStringLiteral("锁定当前行")},
                 {panes.cols > 0, {QStringLiteral("锁定列(&H)"), QStringLiteral("锁定列")},
                  QStringLiteral("解除列锁定(&H)"), QStringLiteral("解锁当前被锁定的列"), QStringLiteral("锁定当前列")}};
  for (const auto& entry : entries) {
    for (const QString& name : entry.commands) {
      QAction* action = command(name);
      action->setText(entry.locked ? entry.unlockCaption : name);
      action->setStatusTip(entry.locked ? entry.unlockHint : entry.lockHint);
      action->setToolTip(action->statusTip());
    }
  }
}

// When rows are frozen this unfreezes them. Otherwise it freezes the first selection's rows, e.g.
// rows 3 to 5 give firstRow 3 and rows 3. It refuses when the active row is MaxRow.
void OperationWindow::ToggleRowLock() {
  Workbook& book = view_->book();
  Worksheet& face = book.worksheet(kFaceSheet);
  FrozenPanes panes = face.frozenPanes();
  if (panes.rows > 0) {
    panes.firstRow = 0;
    panes.rows = 0;
  } else {
    if (book.Row() == face.MaxRow()) return Tell("您不能锁定最后一行!");
    const CellRange selected = book.selection(0);
    panes.firstRow = selected.top;
    panes.rows = selected.rowCount();
  }
  face.setFrozenPanes(panes);
  view_->refresh();
  SyncLockCaptions();
}

// Mirrors ToggleRowLock for columns, using the first selection's left edge and column count.
void OperationWindow::ToggleColumnLock() {
  Workbook& book = view_->book();
  Worksheet& face = book.worksheet(kFaceSheet);
  FrozenPanes panes = face.frozenPanes();
  if (panes.cols > 0) {
    panes.firstCol = 0;
    panes.cols = 0;
  } else {
    if (book.Col() == face.MaxCol()) return Tell("您不能锁定最后一列!");
    const CellRange selected = book.selection(0);
    panes.firstCol = selected.left;
    panes.cols = selected.colCount();
  }
  face.setFrozenPanes(panes);
  view_->refresh();
  SyncLockCaptions();
}

}  // namespace kq
