/*
 * Dialogs that insert or delete cells on the first selected range. CellEditDialog builds one radio
 * button per choice caption, with ids 0..3 in caption order, which matches the Choice enum. "确定"
 * passes the checked id to the subclass's Apply and then accepts. Shift choices go straight to the
 * cell-shift functions. Whole-row and whole-column choices first pass a refusal check and, for
 * deletion, a yes/no question. The dialog is accepted even when a refusal or a "no" left the book
 * unchanged.
 */
#include "define/ui/cell_edit_dialogs.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "define/cell_shift.h"
#include "define/definition_structure.h"
#include "env/messages.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// The values are the button ids, so the caption order in each subclass constructor must follow
// this enum.
enum Choice { kShiftAlongRow, kShiftAlongColumn, kWholeRows, kWholeColumns };

// With nothing selected, the single current cell serves as the range.
CellRange FirstRange(const Workbook& book) {
  if (book.SelectionCount() > 0) return book.selection(0);
  return {book.Row(), book.Col(), book.Row(), book.Col()};
}

void InsertBandOf(Workbook& book, DeletedBand band, const CellRange& range) {
  const bool rows = band == DeletedBand::Rows;
  // Example: rows 3 to 5 selected gives count 3, inserted at row 3.
  const int count = rows ? range.bottom - range.top + 1 : range.right - range.left + 1;
  // A refusal is shown as an information box and nothing is inserted.
  if (const auto refusal = InsertRefusal(book, band, count)) {
    ShowInfo(kPromptCaption, *refusal);
    return;
  }
  InsertBand(book, band, rows ? range.top : range.left, count);
}

void DeleteBandOf(Workbook& book, DeletedBand band, const CellRange& range) {
  const bool rows = band == DeletedBand::Rows;
  const int first = rows ? range.top : range.left;
  const int last = rows ? range.bottom : range.right;
  if (const auto refusal = DeleteRefusal(book, band, first, last)) {
    // The refusal itself decides between a warning box and an information box.
    refusal->warning ? ShowWarning(kPromptCaption, refusal->text) : ShowInfo(kPromptCaption, refusal->text);
    return;
  }
  // Rows or columns are deleted only after the user answers yes to the book-specific question.
  if (AskYesNo(kPromptCaption, DeleteQuestion(book, band))) DeleteBand(book, band, first, last);
}

}  // namespace

CellEditDialog::CellEditDialog(Workbook& book, const QString& caption, const QStringList& choices, QWidget* parent)
    : QDialog(parent), book_(book) {
  setWindowTitle(caption);
  choices_ = new QButtonGroup(this);
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < choices.size(); ++i) {
    auto* button = new QRadioButton(choices[i]);
    choices_->addButton(button, i);
    layout->addWidget(button);
  }
  // The first choice is preselected, so OK normally has a checked id. This needs at least one
  // choice caption.
  option(0)->setChecked(true);
  ok_ = new QPushButton(u"确定"_s);
  cancel_ = new QPushButton(u"取消"_s);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &CellEditDialog::OkClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
}

QRadioButton* CellEditDialog::option(int index) const { return qobject_cast<QRadioButton*>(choices_->button(index)); }

void CellEditDialog::OkClick() {
  // If no button is checked, OK does nothing and the dialog stays open.
  if (choices_->checkedId() < 0) return;
  Apply(choices_->checkedId());
  // The dialog is accepted after Apply whatever Apply did, including when it showed a refusal.
  accept();
}

CellInsertDialog::CellInsertDialog(Workbook& book, QWidget* parent)
    : CellEditDialog(book, u"插入"_s, {u"活动单元格右移"_s, u"活动单元格下移"_s, u"整行"_s, u"整列"_s}, parent) {
  setObjectName(u"CellInsertDialog"_s);
}

void CellInsertDialog::Apply(int choice) {
  const CellRange range = FirstRange(book_);
  switch (choice) {
    case kShiftAlongRow:
      InsertShiftedCells(book_, range, ShiftDirection::Right);
      return;
    case kShiftAlongColumn:
      InsertShiftedCells(book_, range, ShiftDirection::Down);
      return;
    case kWholeRows:
      return InsertBandOf(book_, DeletedBand::Rows, range);
    // The default case handles kWholeColumns and any other id.
    default:
      return InsertBandOf(book_, DeletedBand::Columns, range);
  }
}

CellDeleteDialog::CellDeleteDialog(Workbook& book, QWidget* parent)
    : CellEditDialog(book, u"删除"_s, {u"右侧单元格左移"_s, u"下侧单元格上移"_s, u"整行"_s, u"整列"_s}, parent) {
  setObjectName(u"CellDeleteDialog"_s);
}

void CellDeleteDialog::Apply(int choice) {
  const CellRange range = FirstRange(book_);
  switch (choice) {
    case kShiftAlongRow:
      DeleteShiftedCells(book_, range, ShiftDirection::Left);
      return;
    case kShiftAlongColumn:
      DeleteShiftedCells(book_, range, ShiftDirection::Up);
      return;
    case kWholeRows:
      return DeleteBandOf(book_, DeletedBand::Rows, range);
    default:
      return DeleteBandOf(book_, DeletedBand::Columns, range);
  }
}

}  // namespace kq
