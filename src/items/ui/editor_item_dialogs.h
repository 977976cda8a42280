#pragma once
// The dialogs of this library that the definition editor opens (see define/ui/item_dialogs.h).

#include "define/ui/item_dialogs.h"

namespace kq {

ItemDialogs EditorItemDialogs();

}  // namespace kq
