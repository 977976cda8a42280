/*
 * Builds the definition editor window and runs its open, save and close cycle. The constructor
 * wires the report control's edit, key, double-click and selection events to the handlers, then
 * builds the bars and menus and stacks them in one layout. OpenDefinition loads the stored frame
 * into a fresh workbook, and ShowFrame installs it with fixed view options and restarts the undo
 * history. SaveClick stores the book under a progress bar, and reject and closeEvent route closing
 * through the save question.
 */
#include "define/ui/definition_editor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "define/definition_frame.h"
#include "define/definition_store.h"
#include "env/messages.h"
#include "sheet/undo_snapshots.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

DefinitionEditor::DefinitionEditor(QSqlDatabase db, ItemDialogs itemDialogs, QWidget* parent)
    : QDialog(parent, Qt::Window), db_(std::move(db)), itemDialogs_(std::move(itemDialogs)), snapshots_(CreateHistory()) {
  setObjectName(u"DefinitionEditor"_s);
  setWindowTitle(u"合并报表定义"_s);
  view_ = new WorkbookView(this);
  view_->setObjectName(u"bookView"_s);
  connect(view_, &WorkbookView::OnStartEdit, this, &DefinitionEditor::BookStartEdit);
  connect(view_, &WorkbookView::OnEndEdit, this, &DefinitionEditor::BookEndEdit);
  connect(view_, &WorkbookView::OnKeyPress, this, &DefinitionEditor::BookKeyPress);
  connect(view_, &WorkbookView::OnDblClick, this, &DefinitionEditor::BookDblClick);
  // A selection change refreshes the kind shown in status panel 2 and the enabling of the decimal
  // buttons for the new active cell.
  connect(view_, &WorkbookView::OnSelChange, this, &DefinitionEditor::UpdateKindPanel);

  // BuildMenus fetches the drawing commands by caption from commands_, which yields null for a
  // caption not yet registered, so the drawing bar must be built first.
  BuildDrawingBar();  // its tools are also the menu's
  BuildMenus();
  BuildStandardBar();
  BuildFormatBar();
  BuildStatusBar();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar_);
  layout->addWidget(standardBar_);
  layout->addWidget(formatBar_);
  layout->addWidget(drawingBar_);
  layout->addWidget(view_, 1);
  layout->addWidget(statusBar_);
  resize(1000, 640);
  setWindowState(Qt::WindowMaximized);  // as the operation window: a report needs the room
}

DefinitionEditor::~DefinitionEditor() = default;

Workbook& DefinitionEditor::book() const { return view_->book(); }

bool DefinitionEditor::OpenDefinition(const DefinitionParams& params) {
  params_ = params;
  auto frame = std::make_shared<Workbook>();
  // On either failure the message is shown here, and false makes the caller skip showing the
  // window.
  switch (LoadDefinitionFrame(db_, *frame, params.number)) {
    case FrameLoad::Missing:
      ShowInfo(kPromptCaption, u"无法读取报表格式, 报表[ "_s + params.number + u" ]可能已损坏.   "_s);
      return false;
    case FrameLoad::Damaged:
      ShowInfo(kPromptCaption, u"报表[ "_s + params.number + u" ]已损坏.   "_s);
      return false;
    case FrameLoad::Loaded:
      break;
  }
  PrepareFrameForEditing(*frame, params);
  ShowFrame(frame);
  setWindowTitle(DefinitionCaption(params));
  return true;
}

void DefinitionEditor::ShowFrame(std::shared_ptr<Workbook> frame) {
  view_->setBook(frame);
  BookView options = view_->view();
  options.ShowEditBar = true;
  options.ShowTabs = false;
  options.ShowZeroValues = true;
  options.AllowInCellEditing = true;
  options.AllowResize = true;
  options.AllowDelete = true;
  options.AllowDesigner = false;
  options.AllowFillRange = false;
  options.AllowMoveRange = false;
  view_->setView(options);
  view_->moveTo(1, 1);
  // The fresh frame starts unmodified; the setup above does not count as an edit.
  frame->setModified(false);
  // The scale box follows the view, e.g. a ViewScale of 75 shows "75%".
  scaleBox_->setEditText(QString::number(options.ViewScale) + u"%"_s);
  UpdateKindPanel();
  WatchFrame();
  unsaved_ = false;
  // The history is restarted last, so it begins at the frame as prepared and shown.
  RestartHistory();
}

std::optional<CellKind> DefinitionEditor::kindAt(int row, int column) const {
  return CellKindOf(CellAttributeAt(book(), row, column));
}

QLabel* DefinitionEditor::statusPanel(int panel) const {
  // Panels 1 to 5 map to panels_[0] to panels_[4]. Slot 3 holds the progress bar, so panel 3 and
  // anything outside 1..5 give null, while panel 4 gives panels_[3].
  if (panel < 1 || panel > 5 || panel == 3) return nullptr;
  return panels_[panel - 1];
}

void DefinitionEditor::UpdateKindPanel() {
  const std::optional<CellKind> kind = kindAt(book().Row(), book().Col());
  // A cell without a kind shows the caption of Unset.
  panels_[1]->setText(CellKindCaption(kind.value_or(CellKind::Unset)));
  // Row numbers have no decimals.
  for (const QString& decimals : {u"增加小数位数"_s, u"减少小数位数"_s})
    command(decimals)->setEnabled(kind != CellKind::RowNumber);
}

bool DefinitionEditor::SaveClick() {
  // A cell edit in progress is committed first; if the control refuses the entry, nothing is
  // saved.
  if (view_->isEditing() && !view_->commitEdit()) return false;
  // The selection and active cell are captured here and put back after the store returns, whether
  // or not it succeeded.
  const auto selection = book().worksheet(1).selection();
  const CellPos active{book().Row(), book().Col()};
  QApplication::setOverrideCursor(Qt::WaitCursor);
  progress_->setValue(0);
  progress_->show();
  // The callback resets the maximum on every report, e.g. done 3 of total 12 fills a quarter of
  // the bar.
  const Result<> saved = SaveDefinition(db_, params_.number, book(), [this](int done, int total) {
    progress_->setMaximum(total);
    progress_->setValue(done);
  });
  progress_->hide();
  QApplication::restoreOverrideCursor();
  book().worksheet(1).setSelection(selection);
  book().setActiveCell(active.row, active.col);
  view_->refresh();
  if (!saved) {
    // The stored definition is untouched; the edits stay in the window to be saved again.
    ShowWarning(kPromptCaption, u"保存报表定义失败!   \n"_s + saved.error());
    return false;
  }
  book().setModified(false);
  unsaved_ = false;
  // The stored state starts a new history.
  RestartHistory();
  return true;
}

bool DefinitionEditor::AskToSave() {
  if (!isModified()) return true;
  switch (AskYesNoCancel(kPromptCaption, u"报表 [ "_s + params_.name + u" ] 已被修改, 保存其修改的内容吗?   "_s)) {
    case Answer::Yes:
      // The answer follows the save, so a failed save keeps the window open.
      return SaveClick();
    case Answer::No:
      return true;
    case Answer::Cancel:
      return false;
  }
  // Reached only for an answer outside the three cases; it keeps the window open like Cancel.
  return false;
}

void DefinitionEditor::reject() {
  // The pending edit is committed so the modified check sees it; a refused commit does not stop
  // the save question.
  if (view_->isEditing()) view_->commitEdit();
  if (!AskToSave()) return;
  // Set before closing so that a close event which follows passes straight to QDialog instead of
  // asking again.
  closing_ = true;
  QDialog::reject();
}

void DefinitionEditor::closeEvent(QCloseEvent* event) {
  if (closing_) return QDialog::closeEvent(event);
  // A window close is ignored here and goes through reject, which closes only when AskToSave
  // allows it.
  event->ignore();
  reject();
}

}  // namespace kq
