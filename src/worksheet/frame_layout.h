#pragma once
// Where a consolidation worksheet takes its rows and columns from in the consolidated frame
// (sheet 1 the face, sheet 2 the cell attribute records): the data rows, the heading row,
// and for every item column the label and row-number columns beside it.

#include <optional>
#include <vector>

namespace kq {

class Workbook;

struct FrameBlock {
  int itemCol = 0;
  int nameCol = 0;       // 0 when no label stands left of the item column
  int rowNumberCol = 0;  // 0 when no row number stands left of the item column
};

struct FrameLayout {
  int headingRow = 0;
  int firstRow = 0;
  int lastRow = 0;
  std::vector<FrameBlock> blocks;  // one per item column, left to right

  int dataRows() const { return lastRow - firstRow + 1; }
};

// The layout for the given item columns (ascending); std::nullopt when no cell of the frame
// is of kind B, C or F.
std::optional<FrameLayout> AnalyseFrame(const Workbook& frame, const std::vector<int>& itemCols);

}  // namespace kq
