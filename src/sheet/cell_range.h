#pragma once
// Cell positions and rectangles, 1-based, and A1-style column letters.

#include <QString>
#include <QStringView>
#include <optional>

namespace kq {

// Limits of a worksheet's addressable grid.
inline constexpr int kMaxSheetRows = 1048576;
inline constexpr int kMaxSheetCols = 16384;

struct CellPos {
  int row = 0;
  int col = 0;
  bool operator==(const CellPos&) const = default;
};

// A rectangle of cells, bounds inclusive.
struct CellRange {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;

  static CellRange cell(int row, int col) { return {row, col, row, col}; }
  int rowCount() const { return bottom - top + 1; }
  int colCount() const { return right - left + 1; }
  bool isValid() const { return top >= 1 && left >= 1 && bottom >= top && right >= left; }
  bool contains(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
  bool operator==(const CellRange&) const = default;
};

QString ColumnName(int col);                         // 1 -> "A", 27 -> "AA"
QString CellAddress(int row, int col);               // "B3"
QString RangeAddress(const CellRange& range);        // "B3:D7", or "B3" for one cell
std::optional<CellPos> ParseCellAddress(QStringView text);     // "B3", "$B$3"
std::optional<CellRange> ParseRangeAddress(QStringView text);  // "B3:D7", "B3"

}  // namespace kq
