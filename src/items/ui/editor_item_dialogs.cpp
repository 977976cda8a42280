/*
 * Returns an ItemDialogs table with six slots set to entry functions. One of them, the elimination
 * settings editor, comes from the vouchers library; the others come from this library.
 */
#include "items/ui/editor_item_dialogs.h"

#include "items/ui/balance_formulas_dialog.h"
#include "items/ui/check_list_dialog.h"
#include "items/ui/consolidation_items_dialog.h"
#include "items/ui/elimination_items_dialog.h"
#include "items/ui/minority_items_dialog.h"
#include "vouchers/ui/elimination_settings_dialog.h"

namespace kq {

ItemDialogs EditorItemDialogs() {
  return {.consolidationItems = SetConsolidationItems,
          .eliminationItems = SetEliminationItems,
          .minorityItems = EditMinorityItems,
          .balanceFormulas = EditBalanceFormulas,
          .checkFormulas = ShowCheckFormulas,
          .eliminationSettings = EditEliminationSettings};
}

}  // namespace kq
