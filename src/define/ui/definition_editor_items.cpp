// The definition editor's commands that open the dialogs of the consolidation items, the
// minority-interest items, the balance and the check formulas.

#include "define/definition_store.h"
#include "define/ui/definition_editor.h"
#include "env/messages.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"

namespace kq {

using namespace Qt::StringLiterals;

void DefinitionEditor::ConsolidationItemsClick() {
  // Items refer to the stored cells: a definition not found stored is saved first.
  if (!DefinitionStored(db_, params_.number).valueOr(false)) {
    if (!ConfirmOkCancel(u"提示:"_s, u"请先保存本张合并报表再为其设置合并项目！"_s) || !SaveClick()) return;
  }
  const bool unsaved = isModified();
  itemDialogs_.consolidationItems(db_, params_.number, book(), view_, this);
  AfterItemDialog(unsaved);
}

void DefinitionEditor::EliminationItemsClick() {
  const bool unsaved = isModified();
  itemDialogs_.eliminationItems(db_, params_.number, book(), view_, this);
  AfterItemDialog(unsaved);
}

void DefinitionEditor::FrameDialogClick(ItemDialogs::FrameDialog ItemDialogs::*dialog) {
  if (view_->isEditing()) view_->commitEdit();
  const bool unsaved = isModified();
  (itemDialogs_.*dialog)(db_, params_.number, book(), this);
  AfterItemDialog(unsaved);
  view_->refresh();
}

void DefinitionEditor::AfterItemDialog(bool unsaved) {
  // The item dialogs store what they change themselves: their result is where the history
  // starts again, and whether the definition needs saving is as it was before them.
  RestartHistory();
  unsaved_ = unsaved;
}

}  // namespace kq
