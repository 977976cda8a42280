/*
 * Edits one size, a row height or a column width, for the current selection. The spin box shows
 * points for rows and characters for columns, while the sheet stores twips; twips() and setTwips
 * convert through TwipsPerUnit. EditSelection seeds the box from the active cell's row or column.
 * applyToSelection then writes the same size to every row or column of every selected range.
 */
#include "sheet/ui/size_dialog.h"

#include "sheet/workbook.h"
#include "sheet/worksheet.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <cmath>

namespace kq {

namespace {

double TwipsPerUnit(SizeDialog::Kind kind) {
  // 20 twips per point for rows, kTwipsPerCharacter for columns. Example: a 300-twip row shows 15
  // points; a 1200-twip column shows 10 characters.
  return kind == SizeDialog::Kind::RowHeight ? 20.0 : SizeDialog::kTwipsPerCharacter;
}

}  // namespace

SizeDialog::SizeDialog(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
  const bool rows = kind == Kind::RowHeight;
  setWindowTitle(rows ? QStringLiteral("行高") : QStringLiteral("列宽"));
  size_ = new QDoubleSpinBox(this);
  size_->setDecimals(2);
  size_->setRange(0, rows ? 409 : 255);
  size_->setSuffix(rows ? QStringLiteral(" 磅") : QStringLiteral(" 字符"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow(rows ? QStringLiteral("行高:") : QStringLiteral("列宽:"), size_);
  form->addRow(buttons);
}

int SizeDialog::twips() const {
  // The value is rounded to the nearest twip: 12.34 characters is 1480.8 twips, stored as 1481.
  return static_cast<int>(std::lround(size_->value() * TwipsPerUnit(kind_)));
}

// The division is in floating point, so 250 twips shows as 12.5 points. A value past the box's
// range is clamped by setValue.
void SizeDialog::setTwips(int twips) { size_->setValue(twips / TwipsPerUnit(kind_)); }

void SizeDialog::applyToSelection(Workbook& book) const {
  Worksheet& sheet = book.worksheet(book.Sheet());
  const int size = twips();
  // Each range sets every row from top to bottom, or every column from left to right; overlapping
  // ranges repeat the same write.
  for (const CellRange& range : sheet.selection()) {
    if (kind_ == Kind::RowHeight) {
      for (int row = range.top; row <= range.bottom; ++row) sheet.setRowHeight(row, size);
    } else {
      for (int col = range.left; col <= range.right; ++col) sheet.setColWidth(col, size);
    }
  }
  // The book is marked modified even when the new size equals the old one.
  book.setModified(true);
}

bool SizeDialog::EditSelection(QWidget* parent, Workbook& book, Kind kind) {
  SizeDialog dialog(kind, parent);
  const Worksheet& sheet = book.worksheet(book.Sheet());
  // The box starts from the size of the active cell's row or column, not from every selected one.
  dialog.setTwips(kind == Kind::RowHeight ? sheet.rowHeight(book.Row())
                                          : sheet.colWidth(book.Col()));
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.applyToSelection(book);
  return true;
}

}  // namespace kq
