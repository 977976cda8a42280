/*
 * Stores a sheet's cells column by column. Each column's rows live in fixed-size pages of slots,
 * kept sorted by page index. Cell text sits in a shared table that the slot indexes, and freed
 * indices are reused. Row inserts and deletes rebuild a column's pages through a row-mapping
 * function, and setSlotValue keeps a slot's type, number, error and text index consistent with
 * each other.
 */
#include "sheet/internal/sheet_cells.h"

#include <cmath>

#include "sheet/cell_range.h"

namespace kq {

namespace {
const QString kEmptyText;
}

// Fast path: when the pages are dense from the top, page i sits at position i. Otherwise a binary
// search over the sorted indices finds it. Returns null for a negative index or a page never
// created.
const ColumnSlots::Page* ColumnSlots::pageOf(int index) const {
  if (index < 0) return nullptr;
  if (static_cast<std::size_t>(index) < pages_.size() && pages_[index].index == index) return &pages_[index];
  const auto page = std::lower_bound(pages_.begin(), pages_.end(), index,
                                     [](const Page& p, int wanted) { return p.index < wanted; });
  return page != pages_.end() && page->index == index ? &*page : nullptr;
}

// Rows are 1-based: row 1 is offset 0 of page 0. A missing page is created full of default slots
// and inserted in sorted order, so this non-const call can grow the column.
CellSlot& ColumnSlots::slot(int row) {
  const int index = (row - 1) >> kPageShift;
  const int offset = (row - 1) & (kPageRows - 1);
  // A column filled from the top holds page i at i: no search.
  if (static_cast<std::size_t>(index) < pages_.size() && pages_[index].index == index)
    return pages_[index].entries[offset];
  auto page = std::lower_bound(pages_.begin(), pages_.end(), index,
                               [](const Page& p, int wanted) { return p.index < wanted; });
  if (page == pages_.end() || page->index != index)
    page = pages_.insert(page, Page{index, std::vector<CellSlot>(kPageRows)});
  return page->entries[offset];
}

// Scans pages from the last one backwards, and each page from its bottom slot. Returns the 1-based
// row of the first used slot found, or 0 for an empty column.
int ColumnSlots::lastUsedRow() const {
  for (auto page = pages_.rbegin(); page != pages_.rend(); ++page) {
    for (int offset = kPageRows - 1; offset >= 0; --offset) {
      if (page->entries[offset].isUsed()) return (page->index << kPageShift) + offset + 1;
    }
  }
  return 0;
}

template <class Map>
void ColumnSlots::Rebuild(Map&& to) {
  // The old pages are moved out and every non-blank slot is placed again at its mapped row. A
  // mapped row outside 1..kMaxSheetRows drops the slot.
  std::vector<Page> old = std::move(pages_);
  pages_.clear();
  for (const Page& page : old) {
    for (int offset = 0; offset < kPageRows; ++offset) {
      const CellSlot& moved = page.entries[offset];
      if (moved.isBlank()) continue;
      const int row = to((page.index << kPageShift) + offset + 1);
      if (row >= 1 && row <= kMaxSheetRows) slot(row) = moved;
    }
  }
}

void ColumnSlots::insertRows(int at, int count) {
  Rebuild([&](int row) { return row < at ? row : row + count; });
}

void ColumnSlots::removeRows(int at, int count) {
  // Rows in [at, at+count) map to 0 and are dropped, and later rows move up by count. E.g. with at
  // 3 and count 2, row 4 is dropped and row 7 becomes row 5.
  Rebuild([&](int row) { return row < at ? row : row < at + count ? 0 : row - count; });
}

const QString& SheetCells::textOf(const CellSlot& slot) const {
  return slot.text == kNone ? kEmptyText : texts[slot.text];
}

CellValue SheetCells::valueOf(const CellSlot& slot) const {
  switch (slot.type) {
    case ValueType::Empty: return {};
    case ValueType::Number: return CellValue::number(slot.number);
    case ValueType::Text: return CellValue::text(textOf(slot));
    case ValueType::Logical: return CellValue::logical(slot.number != 0);
    case ValueType::Error: return CellValue::error(slot.error);
  }
  return {};
}

// The string is emptied and its index put on the free list. texts never shrinks, so the indices
// held by other slots stay valid.
void SheetCells::releaseText(CellSlot& slot) {
  if (slot.text == kNone) return;
  texts[slot.text] = QString();
  freeTexts.push_back(slot.text);
  slot.text = kNone;
}

// Reuses the slot's own text index first, then a freed one, and only then appends.
void SheetCells::setSlotText(CellSlot& slot, const QString& text) {
  slot.type = ValueType::Text;
  slot.number = 0;
  if (slot.text != kNone) {
    texts[slot.text] = text;
    return;
  }
  if (!freeTexts.empty()) {
    slot.text = freeTexts.back();
    freeTexts.pop_back();
    texts[slot.text] = text;
    return;
  }
  slot.text = static_cast<std::uint32_t>(texts.size());
  texts.push_back(text);
}

void SheetCells::setSlotValue(CellSlot& slot, const CellValue& value) {
  if (value.type() == ValueType::Text) {
    setSlotText(slot, value.asText());
    return;
  }
  releaseText(slot);
  // A number from a file or a caller may be infinite or NaN; the sheet holds #NUM! instead,
  // so that no function ever converts one.
  const bool number = value.type() == ValueType::Number || value.type() == ValueType::Logical;
  if (number && !std::isfinite(value.asNumber())) {
    slot.type = ValueType::Error;
    slot.number = 0;
    slot.error = ErrorCode::Num;
    return;
  }
  slot.type = value.type();
  // Logical keeps its number, which valueOf reads back as true when it is non-zero.
  slot.number = value.type() == ValueType::Error ? 0 : value.asNumber();
  slot.error = value.type() == ValueType::Error ? value.asError() : ErrorCode::Value;
}

}  // namespace kq
