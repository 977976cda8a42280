/*
 * A dialog that names cells one at a time, starting at the book's current cell. row_ and column_
 * track the cell shown, and loaded_ holds its name as loaded or last saved, so SaveName writes
 * only when the text has changed. The arrow buttons save first, then move within worksheet 1's
 * area, select the new cell and reload. "确定" saves and closes, and "退出" rejects without saving.
 */
#include "define/ui/cell_name_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "define/cell_names.h"
#include "env/messages.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

CellNameDialog::CellNameDialog(Workbook& book, QLabel* status, QWidget* parent)
    : QDialog(parent), book_(book), status_(status), row_(book.Row()), column_(book.Col()) {
  setObjectName(u"CellNameDialog"_s);
  setWindowTitle(u"单元格名称"_s);
  address_ = new QLabel;
  name_ = new QLineEdit;
  // The edit cannot take more than kCellNameLength characters.
  name_->setMaxLength(kCellNameLength);
  ask_ = new QCheckBox(u"保存名称设置前提示"_s);
  ask_->setChecked(true);
  up_ = new QPushButton(u"↑"_s);
  down_ = new QPushButton(u"↓"_s);
  left_ = new QPushButton(u"←"_s);
  right_ = new QPushButton(u"→"_s);
  ok_ = new QPushButton(u"确定"_s);
  exit_ = new QPushButton(u"退出"_s);

  auto* form = new QFormLayout;
  form->addRow(u"单元格缺省名称"_s, address_);
  form->addRow(u"单元格名称"_s, name_);
  auto* arrows = new QGridLayout;
  arrows->addWidget(up_, 0, 1);
  arrows->addWidget(left_, 1, 0);
  arrows->addWidget(right_, 1, 2);
  arrows->addWidget(down_, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addLayout(arrows);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(exit_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(ask_);
  layout->addLayout(buttons);

  connect(up_, &QPushButton::clicked, this, [this] { Move(-1, 0); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(1, 0); });
  connect(left_, &QPushButton::clicked, this, [this] { Move(0, -1); });
  connect(right_, &QPushButton::clicked, this, [this] { Move(0, 1); });
  connect(ok_, &QPushButton::clicked, this, [this] {
    if (SaveName()) accept();
  });
  connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
  LoadCell();
}

void CellNameDialog::LoadCell() {
  const Worksheet& face = book_.worksheet(1);
  address_->setText(CellAddress(row_, column_));
  loaded_ = CellNameAt(book_, row_, column_);
  name_->setText(loaded_);
  // Each arrow is disabled at the matching edge of worksheet 1's area.
  up_->setEnabled(row_ > 1);
  down_->setEnabled(row_ < face.MaxRow());
  left_->setEnabled(column_ > 1);
  right_->setEnabled(column_ < face.MaxCol());
}

bool CellNameDialog::SaveName() {
  const QString name = name_->text();
  // True means "go on": the caller may move or close. An unchanged name needs no write.
  if (name == loaded_) return true;
  // Declining the save also returns true: the edit is dropped, and loaded_ keeps the stored name.
  if (ask_->isChecked() && !ConfirmOkCancel(kPromptCaption, u"是否将名称设置保存到报表？   "_s)) return true;
  if (CellNameTaken(book_, row_, column_, name))
    return !ConfirmOkCancel(kPromptCaption, u"重复的单元格名称, 是否重新设置？   "_s);
  WriteCellName(book_, row_, column_, name);
  if (status_ != nullptr) status_->setText(u" 单元格名称: "_s + name.trimmed());
  // Updating loaded_ keeps a second OK or move from asking again about the same name.
  loaded_ = name;
  return true;
}

void CellNameDialog::Move(int rowStep, int columnStep) {
  if (!SaveName()) return;
  const Worksheet& face = book_.worksheet(1);
  // std::max(1, ...) keeps the clamp bounds valid when the sheet reports 0 rows or columns; for
  // example, MaxRow 0 clamps row_ to 1.
  row_ = std::clamp(row_ + rowStep, 1, std::max(1, face.MaxRow()));
  column_ = std::clamp(column_ + columnStep, 1, std::max(1, face.MaxCol()));
  // The book's selection follows the dialog, so the sheet shows which cell is being named.
  book_.selectRange(row_, column_, row_, column_);
  LoadCell();
}

}  // namespace kq
