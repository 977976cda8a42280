/*
 * Keeps label and row-number cells of the sheet view from being edited. An edit that starts on
 * such a cell is cancelled, and each mouse release works out again whether the current cell may be
 * deleted.
 */
#include "operate/ui/bbb_book.h"

#include "operate/ui/cell_input_rules.h"
#include "sheet/f1book.h"

namespace kq {

TBBBook::TBBBook(QWidget* parent) : F1BookView(parent) {
  connect(this, &F1BookView::OnStartEdit, this, &TBBBook::BookStartEdit);
  connect(this, &F1BookView::OnMouseUp, this, &TBBBook::BookMouseUp);
}

void TBBBook::PrepareBook() {
  TF1Book& sheetBook = book();
  for (const char* name : {"业务数据", "它表数据", "其它单位"})
    sheetBook.setDefinedName(QString::fromUtf8(name), QStringLiteral("1"));
  BookView options = view();
  options.ShowEditBar = false;
  options.ShowTabs = false;
  setView(options);
}

std::optional<CellKind> TBBBook::kindAt(int row, int col) const {
  return CellKindOf(CellAttributeAt(book(), row, col));
}

std::optional<CellKind> TBBBook::currentKind() const {
  const TF1Book& sheetBook = book();
  return kindAt(sheetBook.Row(), sheetBook.Col());
}

void TBBBook::BookStartEdit(EditRequest& request) {
  // Cancelling here stops typing into a locked cell; the position comes from the request, not from
  // the current selection.
  if (IsLockedKind(kindAt(request.row, request.col))) request.cancel = true;
}

void TBBBook::BookMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  // editable_ and AllowDelete follow the cell that is current after the click, so deleting is
  // refused while a locked cell is selected.
  editable_ = !IsLockedKind(currentKind());
  BookView options = view();
  options.AllowDelete = editable_;
  setView(options);
}

}  // namespace kq
