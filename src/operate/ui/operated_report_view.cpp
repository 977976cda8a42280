/*
 * Adds cell-kind rules to the workbook grid. Starting an edit on a locked kind is cancelled. Each
 * mouse release reads the current cell's kind again to set editable_ and whether deletion is
 * allowed.
 */
#include "operate/ui/operated_report_view.h"

#include "operate/ui/cell_input_rules.h"
#include "sheet/workbook.h"

namespace kq {

OperatedReportView::OperatedReportView(QWidget* parent) : WorkbookView(parent) {
  connect(this, &WorkbookView::OnStartEdit, this, &OperatedReportView::RefuseLockedCell);
  connect(this, &WorkbookView::OnMouseUp, this, &OperatedReportView::FollowCurrentCell);
}

void OperatedReportView::PrepareBook() {
  Workbook& sheetBook = book();
  // Each of these names is defined as "1" in the book.
  for (const char* name : {"业务数据", "它表数据", "其它单位"})
    sheetBook.setDefinedName(QString::fromUtf8(name), QStringLiteral("1"));
  BookView options = view();
  options.ShowEditBar = false;
  options.ShowTabs = false;
  setView(options);
}

std::optional<CellKind> OperatedReportView::kindAt(int row, int col) const {
  return CellKindOf(CellAttributeAt(book(), row, col));
}

std::optional<CellKind> OperatedReportView::currentKind() const {
  const Workbook& sheetBook = book();
  return kindAt(sheetBook.Row(), sheetBook.Col());
}

void OperatedReportView::RefuseLockedCell(EditRequest& request) {
  if (IsLockedKind(kindAt(request.row, request.col))) request.cancel = true;
}

void OperatedReportView::FollowCurrentCell(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  // Runs only on mouse release, so editable_ and AllowDelete follow the last clicked cell.
  editable_ = !IsLockedKind(currentKind());
  BookView options = view();
  options.AllowDelete = editable_;
  setView(options);
}

}  // namespace kq
