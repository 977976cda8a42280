// "计算公式..." on several cells: the question "操作方式" when the range holds cells with
// formulas and cells without, then either the fetch calls of the formulas changed together
// by the data-fetch wizard, or one new fetch call set into every cell without a formula.

#include "define/definition_cells.h"
#include "define/formula_range.h"
#include "define/ui/definition_editor.h"
#include "define/ui/operation_mode_dialog.h"
#include "env/messages.h"
#include "fetch/ui/fetch_wizard.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"

namespace kq {

using namespace Qt::StringLiterals;

int DefinitionEditor::AskOperationMode(const QString& address, int withFormula, int withoutFormula) {
  OperationModeDialog dialog(address, withFormula, withoutFormula, this);
  dialog.exec();
  return dialog.mode();
}

std::optional<QStringList> DefinitionEditor::RunWizardOnCalls(const QStringList& calls) {
  return RunFetchWizardOnCalls(calls, params_.timeKind, params_.kinds.trimmed() == u"D"_s, fetchDatabase_, this);
}

// The mode question comes only when the range mixes cells with and without formulas. "SetMissing"
// fills the cells without one, "ChangeExisting" falls through, and any other answer ends the
// command. A range with formulas in every cell, or in none, goes straight to ChangeFetchCalls;
// with none it ends in the "nothing to change" message.
void DefinitionEditor::EditRangeFormulas(const CellRange& range) {
  const RangeFormulaCells cells = FormulaCellsOf(book(), range);
  if (!cells.withFormula.empty() && !cells.withoutFormula.empty()) {
    const int mode = AskOperationMode(u' ' + RangeAddress(range), static_cast<int>(cells.withFormula.size()),
                                      static_cast<int>(cells.withoutFormula.size()));
    if (mode == OperationModeDialog::SetMissing) return SetFetchCall(cells.withoutFormula);
    if (mode != OperationModeDialog::ChangeExisting) return;
  }
  ChangeFetchCalls(cells.withFormula);
}

void DefinitionEditor::ChangeFetchCalls(const std::vector<CellPos>& cells) {
  QStringList calls;
  // The fetch calls of all cells are gathered into one flat list, in cell order, for a single
  // wizard run.
  for (const CellPos& cell : cells) calls << FetchCallsOf(book().formula(kFaceSheet, cell.row, cell.col));
  if (calls.isEmpty()) {
    ShowInfo(kPromptCaption, u"选择区域内的公式设置无可供修改的部分.   "_s);
    return;
  }
  std::optional<QStringList> changed = RunWizardOnCalls(calls);
  // A cancelled wizard, or one returning a different number of calls, changes nothing.
  if (!changed || changed->size() != calls.size()) return;
  int written = 0;
  int failed = 0;
  for (const CellPos& cell : cells) {
    const QString formula = book().formula(kFaceSheet, cell.row, cell.col);
    // Cells whose formulas hold no fetch call are skipped and counted neither as written nor as
    // failed.
    if (FetchCallsOf(formula).isEmpty()) continue;
    // Only a type mismatch counts as a failure. Every other result of the write counts as written.
    if (WriteCellFormula(book(), cell.row, cell.col, WithFetchCalls(formula, *changed)) == FormulaWrite::TypeMismatch)
      ++failed;
    else
      ++written;
  }
  view_->refresh();
  UpdateKindPanel();
  if (failed > 0) {
    ShowInfo(kPromptCaption,
             QString::number(failed) + u" 个单元格的公式修改失败.   \n\r\n\r可能的失败原因: 类型不匹配.   "_s);
    return;
  }
  ShowInfo(kPromptCaption, QString::number(written) + u" 个单元格的公式修改成功.   "_s);
}

void DefinitionEditor::SetFetchCall(const std::vector<CellPos>& cells) {
  // The wizard starts from one empty call. A cancel, a list of any other length, or an empty call
  // ends the command.
  const std::optional<QStringList> call = RunWizardOnCalls({QString()});
  if (!call || call->size() != 1 || call->front().isEmpty()) return;
  int failed = 0;
  for (const CellPos& cell : cells)
    if (WriteCellFormula(book(), cell.row, cell.col, call->front()) == FormulaWrite::TypeMismatch) ++failed;
  view_->refresh();
  UpdateKindPanel();
  if (failed > 0) {
    ShowInfo(kPromptCaption,
             QString::number(failed) + u" 个单元格的公式设置失败.   \n\r\n\r可能的失败原因: 类型不匹配.   "_s);
    return;
  }
  // No write failed, so every cell of the list is counted as set.
  ShowInfo(kPromptCaption, QString::number(cells.size()) + u" 个单元格的公式设置成功.   "_s);
}

}  // namespace kq
