/*
 * Lists the minority-interest cells marked in the frame book, with ids_ kept parallel to the list
 * entries by index. Each show reloads the list from the book and keeps the ids as
 * markedAtOpening_. Adding goes through the elimination cell chooser, and deleting removes the
 * selected entry from both lists. Changes reach the book only in done, where StoreMinorityMarks
 * gets the current ids and the opening ids once the user agrees.
 */
#include "items/ui/minority_items_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "env/messages.h"
#include "items/minority_marks.h"
#include "vouchers/ui/elimination_cell_chooser.h"

namespace kq {
namespace {

const QString kMinorityCaption = QStringLiteral("提示！");

}  // namespace

MinorityItemsDialog::MinorityItemsDialog(QSqlDatabase db, const QString& report, Workbook& frame, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), report_(report), frame_(frame), cellList_(new QListWidget(this)) {
  setWindowTitle(QStringLiteral("选择少数股东项目"));
  auto* addButton = new QPushButton(QStringLiteral("增 加"), this);
  auto* deleteButton = new QPushButton(QStringLiteral("删 除"), this);
  auto* exitButton = new QPushButton(QStringLiteral("退 出"), this);
  connect(addButton, &QPushButton::clicked, this, &MinorityItemsDialog::AddClick);
  connect(deleteButton, &QPushButton::clicked, this, &MinorityItemsDialog::DeleteClick);
  connect(exitButton, &QPushButton::clicked, this, &MinorityItemsDialog::ExitClick);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {addButton, deleteButton, exitButton}) {
    // Without auto-default a focused button does not become the dialog's default, so Enter does
    // not press add or delete.
    button->setAutoDefault(false);
    buttons->addWidget(button);
    buttons->addStretch();
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cellList_);
  layout->addLayout(buttons);
  resize(420, 300);
}

void MinorityItemsDialog::showEvent(QShowEvent* event) {
  // Listing on every show resets modified_ and the opening snapshot, so a dialog shown again
  // starts from the book's marks as they are then.
  ListMarkedCells();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Centred on the primary screen's available area; without a primary screen the position is
    // left as it is.
    move(screen->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

void MinorityItemsDialog::ListMarkedCells() {
  modified_ = false;
  ids_.clear();
  cellList_->clear();
  for (const MinorityCell& cell : MarkedMinorityCells(frame_)) {
    ids_ << cell.id;
    cellList_->addItem(cell.entry);
  }
  // The snapshot lets StoreMinorityMarks compare the edited ids against what was marked before
  // editing.
  markedAtOpening_ = ids_;
}

void MinorityItemsDialog::AddClick() {
  const std::optional<ItemPick> pick = EliminationCellChooser::Choose(db_, report_, 1, 1, this);
  // A cancelled choice changes nothing and leaves modified_ as it was.
  if (!pick) return;
  ids_ << pick->id;
  cellList_->addItem(pick->text);
  modified_ = true;
}

void MinorityItemsDialog::DeleteClick() {
  const QList<QListWidgetItem*> selected = cellList_->selectedItems();
  if (selected.isEmpty()) {
    ShowInfo(kMinorityCaption, QStringLiteral("请选择单元项！"));
    return;
  }
  // Only the first selected entry is removed; its row index is the same in ids_, which keeps both
  // lists aligned.
  const int row = cellList_->row(selected.front());
  delete cellList_->takeItem(row);
  ids_.removeAt(row);
  modified_ = true;
}

void MinorityItemsDialog::ExitClick() { reject(); }

void MinorityItemsDialog::done(int result) {
  // Exit, closing the window and Escape all arrive here; declining the question drops the changes,
  // and the next show rereads the book anyway.
  if (modified_ && ConfirmOkCancel(kMinorityCaption, QStringLiteral("是否保存当前设置？"))) {
    StoreMinorityMarks(db_, report_, frame_, ids_, markedAtOpening_);
  }
  // Cleared so that a second call of done does not ask again.
  modified_ = false;
  QDialog::done(result);
}

void EditMinorityItems(QSqlDatabase db, const QString& report, Workbook& frame, QWidget* parent) {
  MinorityItemsDialog dialog(std::move(db), report, frame, parent);
  dialog.exec();
}

}  // namespace kq
