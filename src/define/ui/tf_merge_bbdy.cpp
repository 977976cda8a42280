/*
 * An editor window for a consolidated report definition: an F1BookView framed by menus, two
 * toolbars and a status bar. It loads a frame from db_ and saves it back. book() returns the
 * view's book, which OpenDefinition installs through ShowFrame. Every close goes through reject,
 * which asks to save a modified book. closeEvent sends window closes there too, and closing_ lets
 * the second close through once reject has agreed.
 */
#include "define/ui/tf_merge_bbdy.h"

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
#include "sheet/f1book.h"
#include "sheet/ui/f1book_view.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示:"_s;

}  // namespace

// Qt::Window gives the dialog its own top-level frame, so it acts as a separate window rather than
// an embedded dialog.
TF_MergeBBDY::TF_MergeBBDY(QSqlDatabase db, QWidget* parent) : QDialog(parent, Qt::Window), db_(std::move(db)) {
  setObjectName(u"TF_MergeBBDY"_s);
  setWindowTitle(u"合并报表定义"_s);
  view_ = new F1BookView(this);
  view_->setObjectName(u"F1Book1"_s);
  connect(view_, &F1BookView::OnStartEdit, this, &TF_MergeBBDY::BookStartEdit);
  connect(view_, &F1BookView::OnEndEdit, this, &TF_MergeBBDY::BookEndEdit);
  connect(view_, &F1BookView::OnKeyPress, this, &TF_MergeBBDY::BookKeyPress);
  connect(view_, &F1BookView::OnDblClick, this, &TF_MergeBBDY::BookDblClick);
  connect(view_, &F1BookView::OnSelChange, this, &TF_MergeBBDY::UpdateKindPanel);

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
  layout->addWidget(view_, 1);
  layout->addWidget(statusBar_);
  resize(1000, 640);
}

TF_MergeBBDY::~TF_MergeBBDY() = default;

TF1Book& TF_MergeBBDY::book() const { return view_->book(); }

// Returns false after a message when the frame is missing or damaged; the view then keeps whatever
// book it already had.
bool TF_MergeBBDY::OpenDefinition(const DefinitionParams& params) {
  params_ = params;
  auto frame = std::make_shared<TF1Book>();
  switch (LoadDefinitionFrame(db_, *frame, params.number)) {
    case FrameLoad::Missing:
      ShowInfo(kCaption, u"无法读取报表格式, 报表[ "_s + params.number + u" ]可能已损坏.   "_s);
      return false;
    case FrameLoad::Damaged:
      ShowInfo(kCaption, u"报表[ "_s + params.number + u" ]已损坏.   "_s);
      return false;
    case FrameLoad::Loaded:
      break;
  }
  PrepareFrameForEditing(*frame, params);
  ShowFrame(frame);
  setWindowTitle(DefinitionCaption(params));
  return true;
}

void TF_MergeBBDY::ShowFrame(std::shared_ptr<TF1Book> frame) {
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
  // The modified flag is cleared after the view is set up, so opening the definition does not
  // count as an edit that AskToSave would ask about.
  view_->moveTo(1, 1);
  frame->setModified(false);
  scaleBox_->setEditText(QString::number(options.ViewScale) + u"%"_s);
  UpdateKindPanel();
}

std::optional<CellKind> TF_MergeBBDY::kindAt(int row, int column) const {
  return CellKindOf(CellAttributeAt(book(), row, column));
}

QLabel* TF_MergeBBDY::statusPanel(int panel) const {
  // Panels 1, 2, 4 and 5 map to panels_[0..4] by panel - 1; panel 3 and anything outside 1..5 give
  // null. For example, statusPanel(2) is panels_[1], the cell-kind panel that UpdateKindPanel
  // writes.
  if (panel < 1 || panel > 5 || panel == 3) return nullptr;
  return panels_[panel - 1];
}

void TF_MergeBBDY::UpdateKindPanel() {
  const std::optional<CellKind> kind = kindAt(book().Row(), book().Col());
  // A cell without a kind shows the caption of CellKind::Unset.
  panels_[1]->setText(CellKindCaption(kind.value_or(CellKind::Unset)));
  // Row numbers have no decimals.
  for (const QString& decimals : {u"增加小数位数"_s, u"减少小数位数"_s})
    command(decimals)->setEnabled(kind != CellKind::RowNumber);
}

bool TF_MergeBBDY::SaveClick() {
  // A pending in-cell edit must commit first; if the commit is refused, nothing is saved and false
  // is returned.
  if (view_->isEditing() && !view_->commitEdit()) return false;
  // The selection and active cell are captured here and put back after SaveDefinition, then the
  // view is refreshed, so the user's place is kept across the save.
  const auto selection = book().worksheet(1).selection();
  const CellPos active{book().Row(), book().Col()};
  QApplication::setOverrideCursor(Qt::WaitCursor);
  progress_->setValue(0);
  progress_->show();
  const QString error = SaveDefinition(db_, params_.number, book(), [this](int done, int total) {
    // The maximum is set on every callback, because only SaveDefinition knows the total.
    progress_->setMaximum(total);
    progress_->setValue(done);
  });
  progress_->hide();
  QApplication::restoreOverrideCursor();
  book().worksheet(1).setSelection(selection);
  book().setActiveCell(active.row, active.col);
  view_->refresh();
  if (!error.isEmpty()) {
    // The stored definition is untouched; the edits stay in the window to be saved again.
    ShowWarning(kCaption, u"保存报表定义失败!   \n"_s + error);
    return false;
  }
  book().setModified(false);
  return true;
}

bool TF_MergeBBDY::AskToSave() {
  // An unmodified book closes without a question.
  if (!book().Modified()) return true;
  switch (AskYesNoCancel(kCaption, u"报表 [ "_s + params_.name + u" ] 已被修改, 保存其修改的内容吗?   "_s)) {
    case Answer::Yes:
      return SaveClick();
    case Answer::No:
      return true;
    case Answer::Cancel:
      return false;
  }
  // Reached only for a value outside the three answers, which is treated as cancel.
  return false;
}

void TF_MergeBBDY::reject() {
  // The pending edit is committed first, so text still being typed counts toward Modified() in
  // AskToSave.
  if (view_->isEditing()) view_->commitEdit();
  if (!AskToSave()) return;
  closing_ = true;
  QDialog::reject();
}

void TF_MergeBBDY::closeEvent(QCloseEvent* event) {
  // Once reject has agreed to close, the event goes to QDialog. Otherwise it is ignored and routed
  // through reject, so closing the window also asks about unsaved edits.
  if (closing_) return QDialog::closeEvent(event);
  event->ignore();
  reject();
}

}  // namespace kq
