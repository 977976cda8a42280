// Structural edits of a book: rows, columns and cell ranges inserted or deleted, sheets
// deleted or renamed. References everywhere follow the moved cells.

#include "sheet/internal/book_engine.h"
#include "sheet/internal/sheet_cells.h"
#include "sheet/workbook.h"

#include <algorithm>
#include <climits>
#include <set>

namespace kq {

namespace {

// One edit along an axis: `count` rows (or columns) inserted or deleted at `at`; only the
// cells whose other coordinate lies in [bandLow, bandHigh] move.
struct AxisEdit {
  // Only references to this sheet are moved.
  Worksheet* sheet = nullptr;
  // true: rows move and the band is columns. false: columns move and the band is rows.
  bool rows = true;
  bool insert = true;
  int at = 1;
  int count = 1;
  // The default band covers every line, which wholeLines detects.
  int bandLow = 1;
  int bandHigh = INT_MAX;

  int limit() const { return rows ? kMaxSheetRows : kMaxSheetCols; }
  bool wholeLines() const { return bandLow <= 1 && bandHigh == INT_MAX; }
};

// Returns true when ref changed. References on other sheets, whole columns under a row edit (and
// whole rows under a column edit), and references reaching outside the band are left alone. On
// insert, each end at or past at shifts by count. A start pushed past the limit invalidates the
// reference by nulling its sheet, and an end past the limit is clamped. E.g. inserting 2 rows at 5
// turns 3..8 into 3..10.
bool TransformRef(RefData& ref, const AxisEdit& edit) {
  if (!ref.sheet || ref.sheet != edit.sheet) return false;
  // Whole columns stay whole whatever happens to rows, and whole rows to columns.
  if ((ref.flags & (edit.rows ? kWholeCols : kWholeRows)) != 0) return false;
  int& a1 = edit.rows ? ref.row1 : ref.col1;
  int& a2 = edit.rows ? ref.row2 : ref.col2;
  const int o1 = edit.rows ? ref.col1 : ref.row1;
  const int o2 = edit.rows ? ref.col2 : ref.row2;
  if (o1 < edit.bandLow || o2 > edit.bandHigh) return false;
  int n1 = a1;
  int n2 = a2;
  if (edit.insert) {
    if (a1 >= edit.at) n1 += edit.count;
    if (a2 >= edit.at) n2 += edit.count;
    if (n1 > edit.limit()) {
      ref.sheet = nullptr;
      return true;
    }
    n2 = std::min(n2, edit.limit());
  } else {
    // On delete, a reference lying wholly inside the deleted lines is invalidated. Otherwise an
    // end past the span moves back by count, and an end inside it snaps to the edge. E.g. deleting
    // rows 5..7 turns 3..6 into 3..4 and 6..10 into 5..7.
    const int last = edit.at + edit.count - 1;
    if (a1 >= edit.at && a2 <= last) {
      ref.sheet = nullptr;
      return true;
    }
    n1 = a1 < edit.at ? a1 : (a1 > last ? a1 - edit.count : edit.at);
    n2 = a2 < edit.at ? a2 : (a2 > last ? a2 - edit.count : edit.at - 1);
  }
  if (n1 == a1 && n2 == a2) return false;
  a1 = n1;
  a2 = n2;
  return true;
}

// releaseText must run before the reset, because it reads the slot's text index, which the reset
// discards.
void ClearSlot(BookEngine& engine, SheetCells& cells, CellSlot& slot) {
  engine.removeCellFormula(slot);
  cells.releaseText(slot);
  slot = CellSlot{};
}

// Empties the cells [first, last] of the moving axis inside the band (deleted cells, or cells
// an insertion pushes off the sheet).
void ClearLines(BookEngine& engine, const AxisEdit& edit, int first, int last) {
  SheetCells& cells = edit.sheet->cells();
  if (edit.rows) {
    // Columns beyond those allocated hold no cells, so the loop stops at columns.size().
    const int lastCol = std::min<int>(edit.bandHigh, static_cast<int>(cells.columns.size()));
    for (int col = edit.bandLow; col <= lastCol; ++col) {
      cells.columns[col - 1].rows.forEach(first, last, [&](int, CellSlot& slot) { ClearSlot(engine, cells, slot); });
    }
    return;
  }
  const int stop = std::min<int>(last, static_cast<int>(cells.columns.size()));
  for (int col = first; col <= stop; ++col) {
    cells.columns[col - 1].rows.forEach(edit.bandLow, edit.bandHigh,
                                         [&](int, CellSlot& slot) { ClearSlot(engine, cells, slot); });
  }
}

// Row edits shift the pages of each column in the band. Column edits over whole lines insert or
// erase SheetColumn entries and truncate to kMaxSheetCols. A column edit within a band of rows
// moves slots one by one.
void MoveSlots(const AxisEdit& edit) {
  SheetCells& cells = edit.sheet->cells();
  if (edit.rows) {
    const int lastCol = std::min<int>(edit.bandHigh, static_cast<int>(cells.columns.size()));
    for (int col = edit.bandLow; col <= lastCol; ++col) {
      ColumnSlots& rows = cells.columns[col - 1].rows;
      if (edit.insert) rows.insertRows(edit.at, edit.count);
      else rows.removeRows(edit.at, edit.count);
    }
    return;
  }
  auto& columns = cells.columns;
  // An edit starting past the last allocated column moves nothing.
  if (static_cast<int>(columns.size()) < edit.at) return;
  if (edit.wholeLines()) {
    const auto at = columns.begin() + (edit.at - 1);
    if (edit.insert) {
      columns.insert(at, edit.count, SheetColumn{});
      if (static_cast<int>(columns.size()) > kMaxSheetCols) columns.resize(kMaxSheetCols);
    } else {
      columns.erase(at, at + std::min<int>(edit.count, static_cast<int>(columns.end() - at)));
    }
    return;
  }
  // Cells shifted left or right within a band of rows.
  const int lastCol = static_cast<int>(columns.size());
  for (int row = edit.bandLow; row <= edit.bandHigh; ++row) {
    if (edit.insert) {
      // Insert walks from the right so that no slot is overwritten before it has moved, and the
      // start is capped so that col + count stays within kMaxSheetCols. Delete walks from the left
      // for the same reason.
      for (int col = std::min(lastCol, kMaxSheetCols - edit.count); col >= edit.at; --col) {
        CellSlot* from = cells.find(row, col);
        if (!from) continue;
        const CellSlot moved = *from;
        *from = CellSlot{};
        cells.slot(row, col + edit.count) = moved;
      }
    } else {
      for (int col = edit.at + edit.count; col <= lastCol; ++col) {
        CellSlot* from = cells.find(row, col);
        if (!from) continue;
        const CellSlot moved = *from;
        *from = CellSlot{};
        cells.slot(row, col - edit.count) = moved;
      }
    }
  }
}

// Remaps sorted keys. On insert, keys at or after at shift up. On delete, keys inside the span are
// dropped and later ones shift down. Keys pushed past the limit are dropped. E.g. deleting 2 at 4
// turns {2, 4, 7} into {2, 5}.
template <class Container>
Container ShiftKeys(const Container& keys, const AxisEdit& edit) {
  Container shifted;
  for (const auto& entry : keys) {
    int key;
    if constexpr (std::is_same_v<Container, std::set<int>>) key = entry;
    else key = entry.first;
    if (edit.insert) {
      if (key >= edit.at) key += edit.count;
    } else if (key >= edit.at + edit.count) {
      key -= edit.count;
    } else if (key >= edit.at) {
      continue;
    }
    if (key > edit.limit()) continue;
    if constexpr (std::is_same_v<Container, std::set<int>>) shifted.insert(key);
    else shifted.emplace(key, entry.second);
  }
  return shifted;
}

// Goes through a set, so duplicate breaks collapse and the result comes back sorted.
std::vector<int> ShiftBreaks(const std::vector<int>& breaks, const AxisEdit& edit) {
  std::set<int> keys(breaks.begin(), breaks.end());
  keys = ShiftKeys(keys, edit);
  return {keys.begin(), keys.end()};
}

void ApplyAxisEdit(BookEngine& engine, Worksheet& sheet, const AxisEdit& edit,
                   std::map<int, int>& sizes, std::set<int>& hidden) {
  // A non-positive count, or an at outside 1..limit, does nothing.
  if (edit.count <= 0 || edit.at < 1 || edit.at > edit.limit()) return;
  // On insert, the cells that would be pushed past the last line are emptied first. On delete, the
  // deleted cells are.
  if (edit.insert) {
    ClearLines(engine, edit, edit.limit() - edit.count + 1, edit.limit());
  } else {
    ClearLines(engine, edit, edit.at, edit.at + edit.count - 1);
  }
  // Order: cells are cleared with their formulas, then references are rewritten, then slots move,
  // and formulas are relocated only once the slots sit at their new places.
  engine.rewriteReferences([&edit](RefData& ref) { return TransformRef(ref, edit); });
  MoveSlots(edit);
  engine.relocateFormulas(&sheet);
  // Sizes and hidden flags belong to whole lines, so a band edit leaves them untouched.
  if (edit.wholeLines()) {
    sizes = ShiftKeys(sizes, edit);
    hidden = ShiftKeys(hidden, edit);
  }
  engine.refreshAfterStructureChange();
}

}  // namespace

void Workbook::insertRows(int sheet, int row, int count) {
  Worksheet& ws = sheetAt(sheet);
  // The band stays at its defaults, so the edit covers whole rows.
  AxisEdit edit{&ws, true, true, row, count};
  ApplyAxisEdit(*engine_, ws, edit, ws.rowHeights_, ws.hiddenRows_);
  ws.print_.rowBreaks = ShiftBreaks(ws.print_.rowBreaks, edit);
  touch(sheet);
}

void Workbook::deleteRows(int sheet, int row, int count) {
  Worksheet& ws = sheetAt(sheet);
  AxisEdit edit{&ws, true, false, row, count};
  ApplyAxisEdit(*engine_, ws, edit, ws.rowHeights_, ws.hiddenRows_);
  ws.print_.rowBreaks = ShiftBreaks(ws.print_.rowBreaks, edit);
  touch(sheet);
}

void Workbook::insertCols(int sheet, int col, int count) {
  Worksheet& ws = sheetAt(sheet);
  AxisEdit edit{&ws, false, true, col, count};
  ApplyAxisEdit(*engine_, ws, edit, ws.colWidths_, ws.hiddenCols_);
  ws.print_.colBreaks = ShiftBreaks(ws.print_.colBreaks, edit);
  touch(sheet);
}

void Workbook::deleteCols(int sheet, int col, int count) {
  Worksheet& ws = sheetAt(sheet);
  AxisEdit edit{&ws, false, false, col, count};
  ApplyAxisEdit(*engine_, ws, edit, ws.colWidths_, ws.hiddenCols_);
  ws.print_.colBreaks = ShiftBreaks(ws.print_.colBreaks, edit);
  touch(sheet);
}

void Workbook::insertCells(int sheet, const CellRange& range, ShiftDirection direction) {
  Worksheet& ws = sheetAt(sheet);
  if (!range.isValid()) return;
  const bool down = direction == ShiftDirection::Down || direction == ShiftDirection::Up;
  // The band is the range's columns when cells move vertically and its rows when they move
  // sideways. The line count is the range's height or width.
  AxisEdit edit = down ? AxisEdit{&ws, true, true, range.top, range.rowCount(), range.left, range.right}
                       : AxisEdit{&ws, false, true, range.left, range.colCount(), range.top, range.bottom};
  // Throwaway containers: a band edit never changes line sizes or hidden flags.
  std::map<int, int> sizes;
  std::set<int> hidden;
  ApplyAxisEdit(*engine_, ws, edit, sizes, hidden);
  touch(sheet);
}

void Workbook::deleteCells(int sheet, const CellRange& range, ShiftDirection direction) {
  Worksheet& ws = sheetAt(sheet);
  if (!range.isValid()) return;
  const bool up = direction == ShiftDirection::Up || direction == ShiftDirection::Down;
  AxisEdit edit = up ? AxisEdit{&ws, true, false, range.top, range.rowCount(), range.left, range.right}
                     : AxisEdit{&ws, false, false, range.left, range.colCount(), range.top, range.bottom};
  std::map<int, int> sizes;
  std::set<int> hidden;
  ApplyAxisEdit(*engine_, ws, edit, sizes, hidden);
  touch(sheet);
}

void Workbook::deleteSheets(int position, int count) {
  const int total = NumSheets();
  if (position < 1 || position > total) return;
  // count is cut to the sheets that exist from position onwards, and so that one sheet always
  // remains. E.g. with 3 sheets, position 1 and count 5, count becomes 2.
  count = std::min({count, total - position + 1, total - 1});
  if (count <= 0) return;
  std::set<Worksheet*> doomed;
  for (int i = 0; i < count; ++i) doomed.insert(engine_->sheets[position - 1 + i].get());
  for (Worksheet* ws : doomed) {
    SheetCells& cells = ws->cells();
    // Formulas on the doomed sheets are unregistered before any reference is invalidated and
    // before the sheets are erased.
    for (SheetColumn& column : cells.columns) {
      column.rows.forEach(1, kMaxSheetRows, [&](int, CellSlot& slot) { engine_->removeCellFormula(slot); });
    }
  }
  // References into deleted sheets lose their sheet, which is the same null marker TransformRef
  // uses.
  engine_->rewriteReferences([&doomed](RefData& ref) {
    if (!ref.sheet || doomed.count(ref.sheet) == 0) return false;
    ref.sheet = nullptr;
    return true;
  });
  engine_->sheets.erase(engine_->sheets.begin() + (position - 1),
                        engine_->sheets.begin() + (position - 1 + count));
  // A current sheet after the deleted block shifts down by count. One inside the block becomes the
  // sheet now at position, or the last sheet.
  if (currentSheet_ >= position + count) currentSheet_ -= count;
  else if (currentSheet_ >= position) currentSheet_ = std::min(position, NumSheets());
  engine_->refreshAfterStructureChange();
  touch(0);
}

bool Workbook::setSheetName(int sheet, const QString& name) {
  Worksheet& ws = sheetAt(sheet);
  // Blank names and names used by another sheet are refused. Renaming a sheet to its own name is
  // allowed.
  if (name.trimmed().isEmpty()) return false;
  const int existing = findSheet(name);
  if (existing != 0 && existing != sheet) return false;
  ws.name_ = name;
  // Formulas keep their written text; those naming this sheet are written anew.
  engine_->rewriteReferences([&ws](RefData& ref) {
    // Only references that name this sheet explicitly are rewritten.
    return ref.sheet == &ws && (ref.flags & kExplicitSheet) != 0;
  });
  engine_->resolvePendingSheets();
  touch(0);
  return true;
}

}  // namespace kq
