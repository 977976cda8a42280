#pragma once
// Hands the definition editor the dialogs of this library (see define/ui/item_dialogs.h).

namespace kq {

void InstallItemDialogsOfThisLibrary();

}  // namespace kq
