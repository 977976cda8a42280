#include "items/ui/install_item_dialogs.h"

#include "define/ui/item_dialogs.h"
#include "items/ui/tf_checklist.h"
#include "items/ui/tf_setbalance.h"
#include "items/ui/tf_setdxxm.h"
#include "items/ui/tf_setfewcell.h"
#include "items/ui/tf_setmgxm.h"

namespace kq {

void InstallItemDialogsOfThisLibrary() {
  InstallItemDialogs({.consolidationItems = SetConsolidationItems,
                      .eliminationItems = SetEliminationItems,
                      .minorityItems = EditMinorityItems,
                      .balanceFormulas = EditBalanceFormulas,
                      .checkFormulas = ShowCheckFormulas});
}

}  // namespace kq
