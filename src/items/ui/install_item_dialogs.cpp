/*
 * Registers five entry functions through InstallItemDialogs. Unlike EditorItemDialogs, it leaves
 * the elimination settings slot at its default.
 */
#include "items/ui/install_item_dialogs.h"

#include "define/ui/item_dialogs.h"
#include "items/ui/check_list_dialog.h"
#include "items/ui/balance_formulas_dialog.h"
#include "items/ui/elimination_items_dialog.h"
#include "items/ui/minority_items_dialog.h"
#include "items/ui/consolidation_items_dialog.h"

namespace kq {

void InstallItemDialogsOfThisLibrary() {
  InstallItemDialogs({.consolidationItems = SetConsolidationItems,
                      .eliminationItems = SetEliminationItems,
                      .minorityItems = EditMinorityItems,
                      .balanceFormulas = EditBalanceFormulas,
                      .checkFormulas = ShowCheckFormulas});
}

}  // namespace kq
