/*
 * Keeps a sheet's layout bookkeeping. The report area is clamped on every set. Row heights and
 * column widths live in sparse maps. Hidden rows and columns are sets that a flag adds to or
 * removes from. LastRow and LastCol scan the column storage owned by cells_.
 */
#include "sheet/worksheet.h"

#include "sheet/internal/sheet_cells.h"

#include <algorithm>

namespace kq {

Worksheet::Worksheet(const QString& name) : name_(name), cells_(std::make_unique<SheetCells>()) {}

Worksheet::~Worksheet() = default;

// Clamping keeps at least one row: setMaxRow(0) gives 1, and a value past kMaxSheetRows gives that
// limit.
void Worksheet::setMaxRow(int rows) { maxRow_ = std::clamp(rows, 1, kMaxSheetRows); }
void Worksheet::setMaxCol(int cols) { maxCol_ = std::clamp(cols, 1, kMaxSheetCols); }

int Worksheet::LastRow() const {
  int last = 0;
  // The result is the largest last used row over all stored columns, so a sheet with no columns
  // gives 0.
  for (const SheetColumn& column : cells_->columns) last = std::max(last, column.rows.lastUsedRow());
  return last;
}

int Worksheet::LastCol() const {
  // Scans from the rightmost stored column leftwards and returns the 1-based column, the index
  // plus one; columns with no used row are passed over.
  for (int col = static_cast<int>(cells_->columns.size()); col > 0; --col) {
    if (cells_->columns[col - 1].rows.lastUsedRow() > 0) return col;
  }
  return 0;
}

int Worksheet::rowHeight(int row) const {
  const auto it = rowHeights_.find(row);
  return it == rowHeights_.end() ? defaultRowHeight_ : it->second;
}

int Worksheet::colWidth(int col) const {
  const auto it = colWidths_.find(col);
  return it == colWidths_.end() ? defaultColWidth_ : it->second;
}

void Worksheet::setRowHeight(int row, int twips) {
  // Setting the default erases the entry so the map stays sparse; any other value is stored with
  // negatives raised to 0.
  if (twips == defaultRowHeight_) rowHeights_.erase(row);
  else rowHeights_[row] = std::max(twips, 0);
}

void Worksheet::setColWidth(int col, int twips) {
  if (twips == defaultColWidth_) colWidths_.erase(col);
  else colWidths_[col] = std::max(twips, 0);
}

void Worksheet::setRowHidden(int row, bool hidden) {
  if (hidden) hiddenRows_.insert(row);
  else hiddenRows_.erase(row);
}

void Worksheet::setColHidden(int col, bool hidden) {
  if (hidden) hiddenCols_.insert(col);
  else hiddenCols_.erase(col);
}

}  // namespace kq
