#pragma once
// Cell storage of one sheet (engine internal): per column a dense vector of compact entries
// indexed by row; texts live in a per-sheet pool so a slot stays small for range scans.

#include "sheet/cell_value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kq {

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;
inline constexpr int kRowBlockShift = 8;  // range listeners are indexed by blocks of 256 rows

struct CellSlot {
  double number = 0;               // number, or 1/0 of a logical
  std::uint32_t formula = kNone;   // formula id in the book's engine
  std::uint32_t format = 0;        // format id (0 = the default format)
  std::uint32_t listeners = kNone; // head of the list of formulas reading this cell
  std::uint32_t text = kNone;      // text pool index of a text value
  ValueType type = ValueType::Empty;
  ErrorCode error = ErrorCode::Value;

  bool hasContent() const { return type != ValueType::Empty || formula != kNone; }
  bool isUsed() const { return hasContent() || format != 0; }
};

struct SheetColumn {
  std::vector<CellSlot> entries;                       // entries[row - 1]
  std::uint32_t formulaCount = 0;                    // formulas in this column
  std::vector<std::vector<std::uint32_t>> rangeBlocks;  // range listener ids per row block
  std::vector<std::uint32_t> wholeColumnRanges;  // range listeners spanning every row
};

struct SheetCells {
  std::vector<SheetColumn> columns;  // columns[col - 1]
  std::vector<QString> texts;
  std::vector<std::uint32_t> freeTexts;
  std::vector<std::uint32_t> wideRanges;  // range listeners too big to index by block

  const CellSlot* find(int row, int col) const {
    if (col < 1 || col > static_cast<int>(columns.size())) return nullptr;
    const auto& entries = columns[col - 1].entries;
    if (row < 1 || row > static_cast<int>(entries.size())) return nullptr;
    return &entries[row - 1];
  }
  CellSlot* find(int row, int col) {
    return const_cast<CellSlot*>(static_cast<const SheetCells*>(this)->find(row, col));
  }
  SheetColumn& column(int col) {
    if (col > static_cast<int>(columns.size())) columns.resize(col);
    return columns[col - 1];
  }
  CellSlot& slot(int row, int col) {
    auto& entries = column(col).entries;
    if (row > static_cast<int>(entries.size())) entries.resize(row);
    return entries[row - 1];
  }

  CellValue valueOf(const CellSlot& slot) const;
  const QString& textOf(const CellSlot& slot) const;
  // Stores a value in a slot (its formula is left alone); releases a text no longer used.
  void setSlotValue(CellSlot& slot, const CellValue& value);
  void setSlotText(CellSlot& slot, const QString& text);
  void releaseText(CellSlot& slot);
};

}  // namespace kq
