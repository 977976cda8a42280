// The definition editor's small dialogs: cell kind, cell name, formula explanation, print
// titles, cell insertion and the border palette.

#include <QAction>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

#include "define/ui/tf_border.h"
#include "define/ui/tf_cellname.h"
#include "define/ui/tf_celltype.h"
#include "define/ui/tf_edit_cells.h"
#include "define/ui/tf_formulaexp.h"
#include "define/ui/tf_merge_bbdy.h"
#include "define/ui/tf_settitle.h"
#include "sheet/f1book.h"
#include "sheet/ui/f1book_view.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

// The dialog gets the active cell's kind and its formatted text from sheet 1. With no result
// nothing changes. A Label result with text writes that text into every cell of every selected
// range, clipped to sheet 1's MaxRow and MaxCol.
void TF_MergeBBDY::CellTypeClick() {
  if (view_->isEditing()) view_->commitEdit();
  const int row = book().Row();
  const int column = book().Col();
  TF_CELLTYPE dialog(kindAt(row, column), book().formattedText(1, row, column), params_.timeKind, this);
  dialog.exec();
  if (!dialog.result()) return;
  SetSelectionKind(*dialog.result());
  if (*dialog.result() == CellKind::Label && !dialog.labelText().isEmpty()) {
    const Worksheet& face = book().worksheet(1);
    for (int i = 0; i < book().SelectionCount(); ++i) {
      const CellRange range = book().selection(i);
      for (int r = range.top; r <= std::min(range.bottom, face.MaxRow()); ++r)
        for (int c = range.left; c <= std::min(range.right, face.MaxCol()); ++c)
          book().setText(1, r, c, dialog.labelText());
    }
  }
  view_->refresh();
}

// panels_[1] is the cell-kind status panel, handed to the dialog.
void TF_MergeBBDY::CellNameClick() {
  if (view_->isEditing()) view_->commitEdit();
  TF_CELLNAME dialog(book(), panels_[1], this);
  dialog.exec();
  view_->refresh();
}

void TF_MergeBBDY::FormulaExplainClick() {
  // The first selected range's address is used, or the active cell's address when nothing is
  // selected.
  const QString selection =
      book().SelectionCount() > 0 ? RangeAddress(book().selection(0)) : CellAddress(book().Row(), book().Col());
  const ExplainContext context{book(), params_.number, params_.timeKind, params_.baseReport};
  TF_FORMULAEXP dialog(context, book().Row(), book().Col(), selection, this);
  dialog.exec();
}

void TF_MergeBBDY::PrintTitleClick() {
  // No category is passed, so the manual page-break part is not offered here.
  TF_SETTITLE dialog(book(), {}, this);
  dialog.exec();
  view_->refresh();
}

void TF_MergeBBDY::InsertCellsClick() {
  // A pending edit is cancelled rather than committed before the insert. AfterStructureChange runs
  // only when the insert dialog is accepted.
  if (view_->isEditing()) view_->CancelEdit();
  TF_EDITINSERT dialog(book(), this);
  if (dialog.exec() == QDialog::Accepted) AfterStructureChange();
}

void TF_MergeBBDY::BorderClick() {
  // The border palette is created once and reused. It is placed just below its toolbar button, or
  // at the window's top-left when no widget is found for the action.
  if (border_ == nullptr) border_ = new TF_BORDER(view_, this);
  QWidget* button = formatBar_->widgetForAction(borderButton_);
  const QPoint below = button != nullptr ? button->mapToGlobal(QPoint(0, button->height())) : mapToGlobal(QPoint());
  border_->move(below);
  border_->show();
  border_->raise();
}

}  // namespace kq
