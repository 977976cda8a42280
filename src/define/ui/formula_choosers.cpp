/*
 * Two list dialogs build text for the formula dialog to insert. SystemParameterChooser offers the
 * codes YY, MM and DD, and call() wraps the current one in a CHOOSE pseudo-call. ReportCellChooser
 * lists each face cell whose kind a formula may use, and addresses() turns the selected lines into
 * an address sum or a SumOfCells text. A double-click accepts either dialog, and both share the
 * buttons added by AddButtons.
 */
#include "define/ui/formula_choosers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "calc/cell_attribute.h"
#include "define/cell_sum.h"
#include "define/formula_services.h"
#include "schema/frame_book.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

void AddButtons(QDialog& dialog, QVBoxLayout& layout) {
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout.addWidget(buttons);
}

// A cell with no kind is left out, as well as unset, label and row-number cells.
bool CanBeUsedInFormula(std::optional<CellKind> kind) {
  return kind && *kind != CellKind::Unset && *kind != CellKind::Label && *kind != CellKind::RowNumber;
}

}  // namespace

SystemParameterChooser::SystemParameterChooser(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("系统参数"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  const std::pair<const char*, const char*> parameters[] = {{"YY", "年"}, {"MM", "月"}, {"DD", "日"}};
  for (const auto& [code, name] : parameters) {
    // The line shows code and name, such as "MM  月", but only the code is kept for call().
    auto* item = new QListWidgetItem(QString::fromUtf8(code) + u"  "_s + QString::fromUtf8(name), list_);
    item->setData(Qt::UserRole, QString::fromUtf8(code));
  }
  list_->setCurrentRow(0);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(list_);
  AddButtons(*this, *layout);
}

QString SystemParameterChooser::call() const {
  const QListWidgetItem* item = list_->currentItem();
  // With no current item the result is empty, and the caller then inserts nothing.
  if (!item) return {};
  return u"CHOOSE(系统参数,0,\""_s + item->data(Qt::UserRole).toString() + u"\")"_s;
}

ReportCellChooser::ReportCellChooser(const Workbook& book, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("表内运算数据"));
  auto* layout = new QVBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  const Worksheet& face = book.worksheet(kFaceSheet);
  for (int row = 1; row <= face.MaxRow(); ++row) {
    for (int column = 1; column <= face.MaxCol(); ++column) {
      if (!CanBeUsedInFormula(CellKindOf(CellAttributeAt(book, row, column)))) continue;
      const QString address = CellAddress(row, column);
      auto* item = new QListWidgetItem(address + u"  "_s + DescribeCell(book, row, column), list_);
      // The point holds the column as x and the row as y; addresses() reads them back in that
      // order.
      item->setData(Qt::UserRole, QPoint(column, row));
    }
  }
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(list_);
  sumCheck_ = new QCheckBox(u"区域求和"_s, this);
  layout->addWidget(sumCheck_);
  AddButtons(*this, *layout);
  resize(360, 320);
}

QString ReportCellChooser::addresses() const {
  std::vector<CellPos> chosen;
  // The chosen cells follow the list's order, row by row, not the order in which they were
  // clicked.
  for (int line = 0; line < list_->count(); ++line) {
    if (!list_->item(line)->isSelected()) continue;
    const QPoint cell = list_->item(line)->data(Qt::UserRole).toPoint();
    chosen.push_back({cell.y(), cell.x()});
  }
  if (sumCheck_->isChecked()) return SumOfCells(chosen);
  QStringList addresses;
  for (const CellPos& cell : chosen) addresses << CellAddress(cell.row, cell.col);
  // Cells A1 and B2 give "A1+B2", and no chosen cell gives an empty string.
  return addresses.join(u'+');
}

}  // namespace kq
