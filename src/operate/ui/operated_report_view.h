#pragma once
// The report control of the operation window: the grid that refuses to edit labels and
// row numbers and remembers whether the current cell may be changed.

#include <optional>

#include "calc/cell_attribute.h"
#include "sheet/ui/workbook_view.h"

namespace kq {

class OperatedReportView : public WorkbookView {
  Q_OBJECT

 public:
  explicit OperatedReportView(QWidget* parent = nullptr);

  // Sets the defined names the report formulas expect and hides the edit bar and tabs; call
  // after the book has been handed over.
  void PrepareBook();

  // The kind of the cell at (row, col) of the face sheet; absent without a kind.
  std::optional<CellKind> kindAt(int row, int col) const;
  std::optional<CellKind> currentKind() const;
  bool editable() const { return editable_; }

 private:
  // Labels and row numbers are not edited; a click decides whether the current cell may change.
  void RefuseLockedCell(EditRequest& request);
  void FollowCurrentCell(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);

  bool editable_ = false;
};

}  // namespace kq
