// The definition editor's small dialogs: cell kind, cell name, formula explanation, print
// titles, cell insertion and the border palette.

#include <QAction>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

#include "define/ui/border_palette.h"
#include "define/ui/cell_name_dialog.h"
#include "define/ui/cell_kind_dialog.h"
#include "define/ui/cell_edit_dialogs.h"
#include "define/ui/formula_explanation_dialog.h"
#include "define/ui/definition_editor.h"
#include "define/ui/print_titles_dialog.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

// The dialog opens on the kind of the current cell and the formatted text of sheet 1 there. The
// chosen kind is applied to the whole selection, and a label with non-empty text also writes that
// text into every selected cell.
void DefinitionEditor::CellTypeClick() {
  // A cell still being typed is committed first, so the dialog and the kind change see its value.
  if (view_->isEditing()) view_->commitEdit();
  const int row = book().Row();
  const int column = book().Col();
  CellKindDialog dialog(kindAt(row, column), book().formattedText(1, row, column), params_.timeKind, this);
  dialog.exec();
  // An empty result means the dialog closed without a choice, and nothing changes.
  if (!dialog.result()) return;
  SetSelectionKind(*dialog.result());
  if (*dialog.result() == CellKind::Label && !dialog.labelText().isEmpty()) {
    const Worksheet& face = book().worksheet(1);
    for (int i = 0; i < book().SelectionCount(); ++i) {
      const CellRange range = book().selection(i);
      // Each range is clipped to the sheet's last row and column, so a selection of whole rows or
      // columns writes only cells that exist.
      for (int r = range.top; r <= std::min(range.bottom, face.MaxRow()); ++r)
        for (int c = range.left; c <= std::min(range.right, face.MaxCol()); ++c)
          book().setText(1, r, c, dialog.labelText());
    }
  }
  view_->refresh();
}

void DefinitionEditor::CellNameClick() {
  if (view_->isEditing()) view_->commitEdit();
  CellNameDialog dialog(book(), panels_[1], this);
  dialog.exec();
  view_->refresh();
}

void DefinitionEditor::FormulaExplainClick() {
  // The first selected range is explained, or the current cell when nothing is selected.
  const QString selection =
      book().SelectionCount() > 0 ? RangeAddress(book().selection(0)) : CellAddress(book().Row(), book().Col());
  const ExplainContext context{book(), params_.number, params_.timeKind, params_.baseReport};
  FormulaExplanationDialog dialog(context, book().Row(), book().Col(), selection, this);
  dialog.exec();
}

void DefinitionEditor::PrintTitleClick() {
  PrintTitlesDialog dialog(book(), {}, this);
  dialog.exec();
  view_->refresh();
}

void DefinitionEditor::InsertCellsClick() {
  // A typed entry is cancelled, not committed, before cells shift, and the view is refreshed only
  // when the insertion is accepted.
  if (view_->isEditing()) view_->CancelEdit();
  CellInsertDialog dialog(book(), this);
  if (dialog.exec() == QDialog::Accepted) AfterStructureChange();
}

void DefinitionEditor::BorderClick() {
  // The palette is created on first use and then reused. It opens just below the toolbar's border
  // button, or at the editor's top-left corner when the button has no widget.
  if (border_ == nullptr) border_ = new BorderPalette(view_, this);
  QWidget* button = formatBar_->widgetForAction(borderButton_);
  const QPoint below = button != nullptr ? button->mapToGlobal(QPoint(0, button->height())) : mapToGlobal(QPoint());
  border_->move(below);
  border_->show();
  border_->raise();
}

}  // namespace kq
