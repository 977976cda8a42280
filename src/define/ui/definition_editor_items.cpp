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
  itemDialogs_.consolidationItems(db_, params_.number, book(), view_, this);
}

void DefinitionEditor::EliminationItemsClick() {
  itemDialogs_.eliminationItems(db_, params_.number, book(), view_, this);
}

void DefinitionEditor::FrameDialogClick(ItemDialogs::FrameDialog ItemDialogs::*dialog) {
  if (view_->isEditing()) view_->commitEdit();
  (itemDialogs_.*dialog)(db_, params_.number, book(), this);
  view_->refresh();
}

}  // namespace kq
