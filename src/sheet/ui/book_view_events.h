#pragma once
// Arguments of the grid's events. Handlers receive them by reference and may change them:
// cancel an edit, reject an entered text, drop or replace a key.

#include <QString>
#include <Qt>

namespace kq {

// OnStartEdit: set `cancel` to keep the cell from being edited.
struct EditRequest {
  int row = 0;
  int col = 0;
  bool cancel = false;
};

// OnEndEdit: `text` is what will be stored (a handler may rewrite it); set `cancel` to reject
// it, the cell then keeps its old value.
struct EndEditRequest {
  int row = 0;
  int col = 0;
  QString text;
  bool cancel = false;
};

// OnKeyDown: the key code (Qt::Key); 0 drops the key, another code replaces it.
struct KeyDownRequest {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
};

// OnKeyPress: the typed text; empty drops it, another text replaces it.
struct KeyPressRequest {
  QString text;
};

}  // namespace kq
