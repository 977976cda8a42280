#pragma once
// One sheet of a book: its name and its layout state (report area, sizes, hidden rows and
// columns, frozen panes, selection, print settings, drawings). Cell contents are read and
// written through the book (Workbook), which keeps formulas and their dependencies.

#include "sheet/cell_range.h"
#include "sheet/sheet_settings.h"

#include <QString>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace kq {

struct SheetCells;  // cell storage, private to the engine

class Worksheet {
 public:
  explicit Worksheet(const QString& name);
  ~Worksheet();
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  const QString& name() const { return name_; }

  // Report area: the rows and columns the grid shows.
  int MaxRow() const { return maxRow_; }
  int MaxCol() const { return maxCol_; }
  void setMaxRow(int rows);
  void setMaxCol(int cols);
  // Last row / column holding a value, a formula or a format (0 when the sheet is empty).
  int LastRow() const;
  int LastCol() const;

  // Sizes in twips. Only sizes different from the defaults are kept in the maps.
  int defaultRowHeight() const { return defaultRowHeight_; }
  int defaultColWidth() const { return defaultColWidth_; }
  void setDefaultRowHeight(int twips) { defaultRowHeight_ = twips; }
  void setDefaultColWidth(int twips) { defaultColWidth_ = twips; }
  int rowHeight(int row) const;
  int colWidth(int col) const;
  void setRowHeight(int row, int twips);
  void setColWidth(int col, int twips);
  const std::map<int, int>& rowHeights() const { return rowHeights_; }
  const std::map<int, int>& colWidths() const { return colWidths_; }

  bool isRowHidden(int row) const { return hiddenRows_.count(row) != 0; }
  bool isColHidden(int col) const { return hiddenCols_.count(col) != 0; }
  void setRowHidden(int row, bool hidden);
  void setColHidden(int col, bool hidden);
  const std::set<int>& hiddenRows() const { return hiddenRows_; }
  const std::set<int>& hiddenCols() const { return hiddenCols_; }

  const FrozenPanes& frozenPanes() const { return frozen_; }
  void setFrozenPanes(const FrozenPanes& panes) { frozen_ = panes; }

  // Selection: one or more ranges and the active cell (1,1 by default).
  const std::vector<CellRange>& selection() const { return selection_; }
  void setSelection(const std::vector<CellRange>& ranges) { selection_ = ranges; }
  CellPos activeCell() const { return active_; }
  void setActiveCell(CellPos cell) { active_ = cell; }
  // Top-left cell shown in the scrolled view.
  CellPos topLeftCell() const { return topLeft_; }
  void setTopLeftCell(CellPos cell) { topLeft_ = cell; }

  const PrintSettings& printSettings() const { return print_; }
  void setPrintSettings(const PrintSettings& settings) { print_ = settings; }

  const std::vector<DrawingObject>& drawings() const { return drawings_; }
  void setDrawings(const std::vector<DrawingObject>& drawings) { drawings_ = drawings; }

  // Engine access to the cells (not for callers: go through Workbook).
  SheetCells& cells() { return *cells_; }
  const SheetCells& cells() const { return *cells_; }

 private:
  friend class Workbook;
  QString name_;
  int maxRow_ = 65536;
  int maxCol_ = 256;
  int defaultRowHeight_ = 290;
  int defaultColWidth_ = 1080;
  std::map<int, int> rowHeights_;
  std::map<int, int> colWidths_;
  std::set<int> hiddenRows_;
  std::set<int> hiddenCols_;
  FrozenPanes frozen_;
  std::vector<CellRange> selection_{CellRange::cell(1, 1)};
  CellPos active_{1, 1};
  CellPos topLeft_{1, 1};
  PrintSettings print_;
  std::vector<DrawingObject> drawings_;
  std::unique_ptr<SheetCells> cells_;
};

}  // namespace kq
