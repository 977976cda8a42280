#pragma once
// Cell storage of one sheet (engine internal): per column the compact slots of the rows that
// were written; texts live in a per-sheet pool so a slot stays small for range scans.

#include "sheet/cell_value.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <map>
#include <type_traits>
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
  bool isBlank() const { return !isUsed() && listeners == kNone && text == kNone; }
};

// The slots of one column by row, in pages of 64 rows that exist only where a row has been
// written, kept in page order: a cell at the foot of the sheet costs one page, not a slot for
// every row above it. Rows of a column filled from the top are found by index.
class ColumnSlots {
 public:
  static constexpr int kPageShift = 6;
  static constexpr int kPageRows = 1 << kPageShift;

  const CellSlot* find(int row) const {
    const Page* page = pageOf((row - 1) >> kPageShift);
    return page ? &page->entries[(row - 1) & (kPageRows - 1)] : nullptr;
  }
  CellSlot* find(int row) { return const_cast<CellSlot*>(static_cast<const ColumnSlots*>(this)->find(row)); }
  CellSlot& slot(int row);  // made (empty) when absent

  // fn(row, slot) for the slots that exist in rows [first, last], top to bottom; a function
  // that returns bool stops the walk by returning false (and forEach then returns false).
  template <class F>
  bool forEach(int first, int last, F&& fn) const {
    return Walk(*this, first, last, fn);
  }
  template <class F>
  bool forEach(int first, int last, F&& fn) {
    return Walk(*this, first, last, fn);
  }

  int lastUsedRow() const;  // 0 when no slot is used
  // Rows from `at` down move down by `count`; rows pushed past the sheet's end are dropped.
  void insertRows(int at, int count);
  // Rows [at, at + count) are dropped and the rows below move up.
  void removeRows(int at, int count);

 private:
  struct Page {
    int index = 0;
    std::vector<CellSlot> entries;  // kPageRows of them
  };
  const Page* pageOf(int index) const;
  // Every slot that holds anything moved to the row `to` gives (0: dropped).
  template <class Map>
  void Rebuild(Map&& to);

  template <class Self, class F>
  static bool Walk(Self& self, int first, int last, F& fn) {
    first = std::max(first, 1);
    if (last < first) return true;
    const int firstPage = (first - 1) >> kPageShift;
    const int lastPage = (last - 1) >> kPageShift;
    // A column filled from the top holds page i at i: no search.
    const bool atIndex =
        static_cast<std::size_t>(firstPage) < self.pages_.size() && self.pages_[firstPage].index == firstPage;
    auto page = atIndex ? self.pages_.begin() + firstPage
                        : std::lower_bound(self.pages_.begin(), self.pages_.end(), firstPage,
                                           [](const Page& p, int index) { return p.index < index; });
    for (; page != self.pages_.end() && page->index <= lastPage; ++page) {
      const int base = page->index << kPageShift;
      const int from = std::max(first - 1 - base, 0);
      const int to = std::min(last - 1 - base, kPageRows - 1);
      for (int offset = from; offset <= to; ++offset) {
        auto& slot = page->entries[offset];
        if constexpr (std::is_same_v<decltype(fn(base + offset + 1, slot)), bool>) {
          if (!fn(base + offset + 1, slot)) return false;
        } else {
          fn(base + offset + 1, slot);
        }
      }
    }
    return true;
  }

  std::vector<Page> pages_;  // by index
};

struct SheetColumn {
  ColumnSlots rows;
  std::uint32_t formulaCount = 0;                           // formulas in this column
  std::map<int, std::vector<std::uint32_t>> rangeBlocks;  // range listener ids by row block
  std::vector<std::uint32_t> wholeColumnRanges;               // range listeners spanning every row
};

struct SheetCells {
  std::vector<SheetColumn> columns;  // columns[col - 1]
  std::vector<QString> texts;
  std::vector<std::uint32_t> freeTexts;
  std::vector<std::uint32_t> wideRanges;  // range listeners too big to index by block

  const CellSlot* find(int row, int col) const {
    if (col < 1 || col > static_cast<int>(columns.size()) || row < 1) return nullptr;
    return columns[col - 1].rows.find(row);
  }
  CellSlot* find(int row, int col) {
    return const_cast<CellSlot*>(static_cast<const SheetCells*>(this)->find(row, col));
  }
  SheetColumn& column(int col) {
    if (col > static_cast<int>(columns.size())) columns.resize(col);
    return columns[col - 1];
  }
  CellSlot& slot(int row, int col) { return column(col).rows.slot(row); }

  CellValue valueOf(const CellSlot& slot) const;
  const QString& textOf(const CellSlot& slot) const;
  // Stores a value in a slot (its formula is left alone); releases a text no longer used.
  void setSlotValue(CellSlot& slot, const CellValue& value);
  void setSlotText(CellSlot& slot, const QString& text);
  void releaseText(CellSlot& slot);
};

}  // namespace kq
