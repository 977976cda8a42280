/*
 * Finds where a consolidation worksheet's rows and columns lie in a consolidated frame, reading
 * cell kinds from the attribute sheet and texts from the face sheet. FrameCells limits every scan
 * to the attribute sheet's last row and column. AnalyseFrame first finds the span of rows that
 * hold number cells, then the heading row above them, then extends the data rows upward over rows
 * with text in column 1. For each item column it then picks the label column and the row-number
 * column to its left.
 */
#include "schema/frame_book.h"
#include "worksheet/frame_layout.h"

#include <QString>
#include <algorithm>

#include "calc/cell_attribute.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

constexpr int kUnitCaptionRows = 10;
constexpr int kRowsBelowUnitCaption = 5;
constexpr int kDefaultHeadingRow = 4;

class FrameCells {
 public:
  explicit FrameCells(const Workbook& frame)
      : frame_(frame),
        lastRow_(frame.NumSheets() < kAttributeSheet ? 0 : frame.worksheet(kAttributeSheet).LastRow()),
        lastCol_(frame.NumSheets() < kAttributeSheet ? 0 : frame.worksheet(kAttributeSheet).LastCol()) {}

  int lastRow() const { return lastRow_; }
  int lastCol() const { return lastCol_; }
  std::optional<CellKind> kind(int row, int col) const { return CellKindOf(CellAttributeAt(frame_, row, col)); }
  QString text(int row, int col) const { return frame_.value(kFaceSheet, row, col).toString(); }
  bool isLabel(int row, int col) const { return kind(row, col) == CellKind::Label; }
  bool isTextLabel(int row, int col) const { return isLabel(row, col) && !text(row, col).isEmpty(); }

 private:
  const Workbook& frame_;
  int lastRow_;
  int lastCol_;
};

bool IsDataKind(std::optional<CellKind> kind) {
  // Only these number kinds mark a row as holding figures.
  return kind == CellKind::NumberFormula || kind == CellKind::NumberInput || kind == CellKind::NumberFetch;
}

// The row under the unit caption ("编制单位", "单位: 元") that heads the report's columns.
std::optional<int> RowBelowUnitCaption(const FrameCells& cells) {
  // Only the first ten rows are searched for the caption, and the first caption row found decides
  // the result.
  for (int row = 1; row <= std::min(kUnitCaptionRows, cells.lastRow()); ++row) {
    bool caption = false;
    for (int col = 1; col <= cells.lastCol() && !caption; ++col) {
      const QString text = cells.text(row, col);
      caption = cells.isLabel(row, col) && (text.contains(u"编制单位") || text.contains(u"单位: 元"));
    }
    if (!caption) continue;
    // At most five rows below the caption are tried. The first choice is a label with text in
    // column 1, then a blank or text-input cell with text. Otherwise the row right under the
    // caption is used: a caption on row 2 with no match in rows 3 to 7 gives row 3.
    for (int below = row + 1; below <= row + kRowsBelowUnitCaption; ++below) {
      if (cells.isTextLabel(below, 1)) return below;
    }
    for (int below = row + 1; below <= row + kRowsBelowUnitCaption; ++below) {
      const std::optional<CellKind> kind = cells.kind(below, 1);
      const bool blankOrText = !kind || kind == CellKind::Unset || kind == CellKind::TextInput;
      if (blankOrText && !cells.text(below, 1).isEmpty()) return below;
    }
    return row + 1;
  }
  return std::nullopt;
}

int HeadingRow(const FrameCells& cells, int firstRow, int firstItemCol) {
  // The search runs upward in the first item column for a label with text. If none is found, the
  // caption rule is used, and without a caption the heading row is row 4.
  for (int row = firstRow; row >= 1; --row) {
    if (cells.isTextLabel(row, firstItemCol)) return row;
  }
  return RowBelowUnitCaption(cells).value_or(kDefaultHeadingRow);
}

int LabelColumnLeftOf(const FrameCells& cells, int row, int itemCol) {
  // Returns the nearest label to the left in the given row, or 0 when there is none.
  for (int col = itemCol - 1; col >= 1; --col) {
    if (cells.isLabel(row, col)) return col;
  }
  return 0;
}

// The row numbers nearest to the left of the item column: on a two-sided face the right
// side's numbers, not the left side's.
int RowNumberColumnLeftOf(const FrameCells& cells, int firstRow, int itemCol) {
  // Columns are the outer loop, so the nearest column to the left that has a row number on any row
  // from firstRow down is chosen.
  for (int col = itemCol - 1; col >= 1; --col) {
    for (int row = firstRow; row <= cells.lastRow(); ++row) {
      if (cells.kind(row, col) == CellKind::RowNumber) return col;
    }
  }
  return 0;
}

}  // namespace

std::optional<FrameLayout> AnalyseFrame(const Workbook& frame, const std::vector<int>& itemCols) {
  const FrameCells cells(frame);
  FrameLayout layout;
  for (int row = 1; row <= cells.lastRow(); ++row) {
    for (int col = 1; col <= cells.lastCol(); ++col) {
      if (!IsDataKind(cells.kind(row, col))) continue;
      // Records the first and last rows that hold any number cell.
      if (layout.firstRow == 0) layout.firstRow = row;
      layout.lastRow = row;
    }
  }
  // No layout is made when the frame has no number cells or no item columns were given.
  if (layout.firstRow == 0 || itemCols.empty()) return std::nullopt;
  // Label and row-number columns are looked for on the rows that hold figures: a section
  // line above them (taken into the data rows below) may carry only the left side's label.
  const int firstFigureRow = layout.firstRow;
  layout.headingRow = HeadingRow(cells, firstFigureRow, itemCols.front());
  while (layout.firstRow - 1 > layout.headingRow && !cells.text(layout.firstRow - 1, 1).isEmpty()) --layout.firstRow;

  for (const int itemCol : itemCols) {
    const int first = LabelColumnLeftOf(cells, firstFigureRow, itemCol);
    const int last = LabelColumnLeftOf(cells, layout.lastRow, itemCol);
    // Labels are looked for on the first and last figure rows. The smaller column wins when both
    // are found, otherwise whichever was found: 2 and 5 give 2, while 0 and 5 give 5.
    const int nameCol = first == 0 ? last : last == 0 ? first : std::min(first, last);
    layout.blocks.push_back({itemCol, nameCol, RowNumberColumnLeftOf(cells, firstFigureRow, itemCol)});
  }
  return layout;
}

}  // namespace kq
