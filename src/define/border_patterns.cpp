/*
 * Applies one of the editor's twelve border patterns to a cell range. The pattern number picks a
 * row of six line styles. Each cell of the range, clipped to the sheet's extent, then gets its
 * four edges: the outer style where the edge lies on the range's boundary and the inner style
 * elsewhere.
 */
#include "define/border_patterns.h"

#include <algorithm>
#include <array>

#include "sheet/cell_format.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

// Styles of the positions in the palette's order 1, 0, 3, 2, -2, -1.
struct Pattern {
  int left, top, right, bottom, insideHorizontal, insideVertical;
};

// Row k-1 holds pattern k. For example, pattern 10 draws thin lines on every edge, and pattern 12
// draws a medium outline with no inner lines.
constexpr std::array<Pattern, kBorderPatternCount> kPatterns{{
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 0, 0},
    {1, 0, 0, 0, 0, 0},
    {1, 0, 1, 0, 0, 0},
    {0, 0, 0, 6, 0, 0},
    {0, 0, 0, 2, 0, 0},
    {0, 1, 0, 1, 0, 0},
    {0, 1, 0, 6, 0, 0},
    {0, 1, 0, 2, 0, 0},
    {1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 0, 0},
    {2, 2, 2, 2, 0, 0},
}};

// The control's style codes run in the order of BorderStyle.
BorderStyle StyleOf(int code) { return static_cast<BorderStyle>(code); }

}  // namespace

void ApplyBorderPattern(Workbook& book, int sheet, const CellRange& range, int pattern) {
  if (pattern < 1 || pattern > kBorderPatternCount) return;
  const Pattern& p = kPatterns[pattern - 1];
  const Worksheet& ws = book.worksheet(sheet);
  // Because the range is clipped, the outer bottom and right lines land on the sheet's last row or
  // column when the range reaches past it; a range starting beyond the extent changes nothing.
  const int bottom = std::min(range.bottom, ws.MaxRow());
  const int right = std::min(range.right, ws.MaxCol());
  for (int row = range.top; row <= bottom; ++row) {
    for (int column = range.left; column <= right; ++column) {
      CellFormat format = book.format(sheet, row, column);
      CellBorders& b = format.borders;
      // Every edge of every cell is overwritten, so a pattern without inner lines also erases
      // borders already inside the range. In a one-row range, the row gets both the outer top and
      // the outer bottom style.
      b.top.style = StyleOf(row == range.top ? p.top : p.insideHorizontal);
      b.bottom.style = StyleOf(row == bottom ? p.bottom : p.insideHorizontal);
      b.left.style = StyleOf(column == range.left ? p.left : p.insideVertical);
      b.right.style = StyleOf(column == right ? p.right : p.insideVertical);
      book.setFormat(sheet, row, column, format);
    }
  }
}

}  // namespace kq
