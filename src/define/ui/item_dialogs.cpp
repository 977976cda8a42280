/*
 * Keeps one process-wide ItemDialogs set: InstallItemDialogs replaces it, InstalledItemDialogs
 * reads it, and it is default-constructed until installed.
 */
#include "define/ui/item_dialogs.h"

namespace kq {
namespace {

ItemDialogs& Installed() {
  static ItemDialogs dialogs;
  return dialogs;
}

}  // namespace

void InstallItemDialogs(ItemDialogs dialogs) { Installed() = std::move(dialogs); }

const ItemDialogs& InstalledItemDialogs() { return Installed(); }

}  // namespace kq
