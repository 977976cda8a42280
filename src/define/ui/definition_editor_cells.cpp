// Cell kinds and formulas in the definition editor: what may be typed into a cell, the
// formula dialog for one cell, and kinds handed back by the cell-kind dialog.

#include <QLineEdit>
#include <algorithm>

#include "define/definition_cells.h"
#include "define/ui/formula_dialog.h"
#include "define/ui/definition_editor.h"
#include "env/messages.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// An absent kind matches nothing, so cells without a kind pass every check built on this.
bool IsOneOf(std::optional<CellKind> kind, std::initializer_list<CellKind> kinds) {
  return kind && std::find(kinds.begin(), kinds.end(), *kind) != kinds.end();
}

}  // namespace

// True only for exactly one selected range; the caller supplies both messages.
bool DefinitionEditor::SingleRangeSelected(const QString& noSelection, const QString& several) {
  if (book().SelectionCount() == 0) {
    ShowInfo(kPromptCaption, noSelection);
    return false;
  }
  if (book().SelectionCount() > 1) {
    ShowInfo(kPromptCaption, several);
    return false;
  }
  return true;
}

void DefinitionEditor::SetSelectionKind(CellKind kind) {
  if (book().SelectionCount() == 0) {
    ShowInfo(kPromptCaption, u"请首先选择欲设置类型的单元格, 再使用此命令.   "_s);
    return;
  }
  // Unlike the formula command, the kind goes to every range of a multiple selection.
  for (int i = 0; i < book().SelectionCount(); ++i) SetCellKind(book(), book().selection(i), kind);
  UpdateKindPanel();
}

// A cell without a kind can always be edited in place.
void DefinitionEditor::BookStartEdit(EditRequest& request) {
  using enum CellKind;
  // Formulas are set through the formula command, not typed.
  if (IsOneOf(kindAt(request.row, request.col), {TextFormula, NumberFormula, TextFetch, NumberFetch}))
    request.cancel = true;
}

void DefinitionEditor::BookEndEdit(EndEditRequest& request) {
  const std::optional<CellKind> kind = kindAt(request.row, request.col);
  // A rejected entry cancels the end of the edit. Row-number cells get the message about allowed
  // characters, and every other kind gets the numeric one.
  if (IsAcceptedDefinitionEntry(kind, request.text)) return;
  request.cancel = true;
  ShowInfo(kPromptCaption, kind == CellKind::RowNumber ? u"无效的输入, 您只能输入数字﹑下划线或中划线等字符.   "_s
                                                 : u"无效的输入, 必须输入数值型数据.   "_s);
}

void DefinitionEditor::BookKeyPress(KeyPressRequest& request) {
  // The check sees the text typed so far, which is empty when no editor is open; a refused key is
  // cleared so nothing is entered.
  const QString sofar = view_->isEditing() ? view_->cellEditor()->text() : QString();
  if (!IsAcceptedDefinitionKey(kindAt(book().Row(), book().Col()), request.text, sofar)) request.text.clear();
}

void DefinitionEditor::BookDblClick(int row, int column) {
  // FormulaClick works on the current selection, not on the clicked row and column.
  if (IsOneOf(kindAt(row, column), {CellKind::TextFormula, CellKind::NumberFormula})) FormulaClick();
}

void DefinitionEditor::FormulaClick() {
  // An open edit is discarded here, unlike on closing, where it is committed.
  if (view_->isEditing()) view_->CancelEdit();
  if (!SingleRangeSelected(u"请首先选择欲设置公式的单元格, 再使用此命令.   "_s,
                           u"不能在多重选定区域上使用此命令.   "_s))
    return;
  const CellRange range = book().selection(0);
  // A single cell is meant when the range's corners coincide, e.g. B3:B3; any larger single range
  // goes to EditRangeFormulas.
  if (range.top == range.bottom && range.left == range.right) return EditSingleFormula(range.top, range.left);
  EditRangeFormulas(range);
}

void DefinitionEditor::EditSingleFormula(int row, int column) {
  using enum CellKind;
  const std::optional<CellKind> kind = kindAt(row, column);
  if (IsOneOf(kind, {Label, RowNumber, NumberInput, TextInput})) {
    ShowInfo(kPromptCaption, u"不能对表样﹑行次或输入类型的单元格设置公式.   "_s);
    return;
  }
  if (IsOneOf(kind, {TextFetch, NumberFetch})) {
    if (!AskYesNo(kPromptCaption,
                  u"本单元已设为取数公式类型, 确定将其改为计算公式吗?   \r\n\r\n"
                  "若改为计算公式, 则将清除所有已设置的取数公式.   "_s))
      return;
    // The kind is reset and the unit formulas cleared before the dialog opens, so cancelling it
    // later leaves the cell without them.
    book().setText(kAttributeSheet, row, column, WithCellKind(CellAttributeAt(book(), row, column), Unset));
    ClearUnitFormulas(book(), row, column);
  }
  // The formula shown is read from sheet 1.
  const QString old = book().formula(1, row, column);
  FormulaDialog dialog(book(), CellAddress(row, column), old, this);
  dialog.setBaseReport(params_.baseReport);
  if (dialog.exec() != QDialog::Accepted) return;
  // The type-mismatch message says "set" when the cell had no formula before and "modified"
  // otherwise; the kind panel is refreshed either way.
  if (WriteCellFormula(book(), row, column, dialog.formula()) == FormulaWrite::TypeMismatch) {
    ShowInfo(kPromptCaption, old.isEmpty() ? u"公式设置失败.   \n\r\n\r可能的原因: 类型不匹配.   "_s
                                     : u"公式修改失败.   \n\r可能的原因: 类型不匹配.   "_s);
  }
  UpdateKindPanel();
}

}  // namespace kq
