/*
 * Tracks every formula in the book, which cells and ranges each one reads, and recalculates them
 * in dependency order. Formulas live in a table indexed by id. Each cell slot holds the id of its
 * formula, and freed ids are reused. Re-registering or freeing a formula bumps its generation, so
 * older listener entries turn stale instead of being searched out and removed. A change reaches
 * its readers through per-cell listener lists, range listeners indexed by column and row block,
 * per-column whole-column lists and a per-sheet wide list, and every formula reached is marked
 * dirty. recalcDirty then computes each dirty formula after the dirty formulas it reads; while
 * loading is set, changes mark nothing.
 */
#include "sheet/internal/book_engine.h"

#include "sheet/internal/functions.h"
#include "sheet/internal/sheet_cells.h"
#include "sheet/workbook.h"

namespace kq {

namespace {
// Range listeners covering more column-blocks than this are kept in one list per sheet.
constexpr std::size_t kMaxIndexedBlocks = 4096;
// Stale registrations tolerated before the dependency index is rebuilt.
constexpr std::size_t kStaleLimit = 1u << 20;
}  // namespace

// Format id 0 is reserved for the default CellFormat before any other format is interned.
BookEngine::BookEngine(Workbook& owner) : book(owner), evaluator(*this) {
  formats.push_back(CellFormat{});
  formatIds.insert(CellFormat{}, 0);
}

BookEngine::~BookEngine() = default;

// Linear, case-insensitive scan; the first matching sheet wins, and nullptr means no sheet has
// that name.
Worksheet* BookEngine::sheetByName(QStringView name) {
  for (const auto& sheet : sheets) {
    if (name.compare(sheet->name(), Qt::CaseInsensitive) == 0) return sheet.get();
  }
  return nullptr;
}

// Names are keyed by their upper-cased text, so lookups ignore case. An unknown name gets a new,
// not yet defined entry that keeps the spelling first seen, so merely referring to a name creates
// it. Ids are indexes into names.
std::uint32_t BookEngine::nameId(QStringView name) {
  const QString key = name.toString().toUpper();
  const auto it = nameIds.constFind(key);
  if (it != nameIds.constEnd()) return *it;
  DefinedName entry;
  entry.name = name.toString();
  names.push_back(std::move(entry));
  const auto id = static_cast<std::uint32_t>(names.size() - 1);
  nameIds.insert(key, id);
  return id;
}

QString BookEngine::nameText(std::uint32_t id) const { return names[id].name; }

// Returns the 1-based sheet position, or 0 when the sheet is not in this book.
int BookEngine::sheetIndex(const Worksheet* sheet) const {
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    if (sheets[i].get() == sheet) return static_cast<int>(i + 1);
  }
  return 0;
}

// Equal formats share one id; a new format gets the next index in formats.
std::uint32_t BookEngine::internFormat(const CellFormat& format) {
  const auto it = formatIds.constFind(format);
  if (it != formatIds.constEnd()) return *it;
  formats.push_back(format);
  const auto id = static_cast<std::uint32_t>(formats.size() - 1);
  formatIds.insert(format, id);
  return id;
}

CompiledFormula BookEngine::compile(QStringView text, Worksheet* sheet) {
  CompiledFormula code = CompileFormula(text, sheet, *this);
  // The flag is sticky: once any reference waits for a sheet by name, it stays set until
  // resolvePendingSheets finds every such sheet.
  for (const RefData& ref : code.refs) pendingSheets = pendingSheets || ref.pendingSheet != 0;
  return code;
}

QString BookEngine::render(const CompiledFormula& code, const Worksheet*) const {
  return RenderFormula(code, *this);
}

// Keeps the cell's existing id, retiring its old registrations by generation. Otherwise it takes a
// freed id, or else appends a new one.
void BookEngine::setCellFormula(Worksheet* sheet, int row, int col, CompiledFormula code,
                                QString text) {
  CellSlot& slot = sheet->cells().slot(row, col);
  std::uint32_t id = slot.formula;
  if (id != kNone) {
    unregisterDependencies(id);
  } else if (!freeFormulas.empty()) {
    id = freeFormulas.back();
    freeFormulas.pop_back();
  } else {
    id = formulas.append();
  }
  FormulaCell& formula = formulas[id];
  // A fresh or recycled id has no sheet, so it is bound to the cell and counted in the column only
  // once; replacing a formula skips this block.
  if (!formula.sheet) {
    formula.sheet = sheet;
    formula.row = row;
    formula.col = col;
    slot.formula = id;
    ++sheet->cells().column(col).formulaCount;
  }
  formula.code = std::move(code);
  formula.text = std::move(text);
  formula.state = FormulaCell::State::Clean;
  registerDependencies(id);
  // Stale entries are not removed one by one; past the limit, the whole index is rebuilt from the
  // live formulas.
  if (staleRegistrations > kStaleLimit) rebuildDependencies();
  if (loading) return;
  // Marking the (clean) formula dirty reaches every formula that reads its cell.
  markDirty(id);
}

// Strips one leading '=' for compiling but stores the text as given. Blank input, such as "= ",
// leaves the cell untouched and returns false, so the caller decides what a blank formula does.
bool BookEngine::loadFormula(Worksheet* sheet, int row, int col, const QString& text) {
  const QStringView written = QStringView(text).mid(text.startsWith(u'=') ? 1 : 0);
  if (written.trimmed().isEmpty()) return false;
  setCellFormula(sheet, row, col, compile(written, sheet), text);
  return true;
}

// Any formula in the cell is dropped before the value is stored; no readers are notified here.
void BookEngine::loadValue(Worksheet* sheet, int row, int col, const CellValue& value) {
  SheetCells& cells = sheet->cells();
  CellSlot& slot = cells.slot(row, col);
  removeCellFormula(slot);
  cells.setSlotValue(slot, value);
}

void BookEngine::reserveFormulas(std::size_t count) {
  // Most formulas read at least one single cell; ranges are not guessed at.
  listenerNodes.reserve(listenerNodes.size() + count);
  dirty.reserve(formulas.size() + count);
}

// The generation survives the reset, so listener entries recorded for the old formula stay stale
// after the id is reused.
void BookEngine::removeCellFormula(CellSlot& slot) {
  const std::uint32_t id = slot.formula;
  if (id == kNone) return;
  unregisterDependencies(id);
  FormulaCell& formula = formulas[id];
  --formula.sheet->cells().column(formula.col).formulaCount;
  const std::uint32_t generation = formula.generation;
  formula = FormulaCell{};
  formula.generation = generation;
  freeFormulas.push_back(id);
  slot.formula = kNone;
}

const FormulaCell* BookEngine::formulaAt(const Worksheet* sheet, int row, int col) const {
  const CellSlot* slot = sheet->cells().find(row, col);
  if (!slot || slot->formula == kNone) return nullptr;
  return &formulas[slot->formula];
}

// Pushes a node onto the front of the cell's singly linked listener list, reusing a freed node
// when one exists. The node records the formula's generation so that reachFromCell can recognise
// it as stale later.
void BookEngine::addCellListener(Worksheet* sheet, int row, int col, std::uint32_t id) {
  CellSlot& slot = sheet->cells().slot(row, col);
  const ListenerNode node{id, formulas[id].generation, slot.listeners};
  std::uint32_t index;
  if (!freeListenerNodes.empty()) {
    index = freeListenerNodes.back();
    freeListenerNodes.pop_back();
    listenerNodes[index] = node;
  } else {
    index = static_cast<std::uint32_t>(listenerNodes.size());
    listenerNodes.push_back(node);
  }
  slot.listeners = index;
}

void BookEngine::addRangeListener(Worksheet* sheet, int row1, int col1, int row2, int col2,
                                  std::uint32_t id) {
  // The range is stored once; the column and block lists below only hold its index.
  const auto index = static_cast<std::uint32_t>(rangeListeners.size());
  rangeListeners.push_back({id, formulas[id].generation, sheet, row1, col1, row2, col2});
  SheetCells& cells = sheet->cells();
  if (row1 == 1 && row2 == kMaxSheetRows) {  // whole columns: one entry a column, not a block
    for (int col = col1; col <= col2; ++col) cells.column(col).wholeColumnRanges.push_back(index);
    return;
  }
  // Rows are 1-based, so row - 1 shifted by kRowBlockShift gives a 0-based block. A cell in a
  // block is checked against the exact bounds later.
  const int firstBlock = (row1 - 1) >> kRowBlockShift;
  const int lastBlock = (row2 - 1) >> kRowBlockShift;
  const std::size_t blocks =
      static_cast<std::size_t>(col2 - col1 + 1) * static_cast<std::size_t>(lastBlock - firstBlock + 1);
  // For example, a range 10 columns wide covering 500 row blocks would need 5000 entries, which is
  // above 4096. It goes into the sheet's wide list instead, and that list is scanned on every
  // change in the sheet.
  if (blocks > kMaxIndexedBlocks) {
    cells.wideRanges.push_back(index);
    return;
  }
  for (int col = col1; col <= col2; ++col) {
    auto& rangeBlocks = cells.column(col).rangeBlocks;
    for (int block = firstBlock; block <= lastBlock; ++block) rangeBlocks[block].push_back(index);
  }
}

namespace {

// Calls fn for each name instruction, then follows the code of defined names, so names reached
// through other names register too. The depth cap stops names that refer to themselves. fn may be
// called more than once for the same name.
template <class F>
void ForEachName(const std::vector<DefinedName>& names, const CompiledFormula& code, F&& fn,
                 int depth = 0) {
  for (const Instr& instr : code.code) {
    if (instr.op != OpCode::Name) continue;
    fn(instr.index);
    const DefinedName& name = names[instr.index];
    if (depth < 16 && name.defined && name.code) ForEachName(names, *name.code, fn, depth + 1);
  }
}

// Only looks at this code's own instructions; names are checked by the caller.
bool CallsToday(const CompiledFormula& code) {
  return std::any_of(code.code.begin(), code.code.end(), [](const Instr& instr) {
    return instr.op == OpCode::Call && instr.aux == static_cast<std::uint16_t>(Fn::Today);
  });
}

}  // namespace

// Single cells get a cell listener and anything wider gets a range listener. The formula also
// listens to every name it reaches. It becomes volatile if it or any of those names calls Today,
// and recalcDirty dirties volatile formulas on every pass.
void BookEngine::registerDependencies(std::uint32_t id) {
  const FormulaCell& formula = formulas[id];
  forEachReference(formula.code, [&](Worksheet* sheet, int row1, int col1, int row2, int col2) {
    if (row1 == row2 && col1 == col2) {
      addCellListener(sheet, row1, col1, id);
    } else {
      addRangeListener(sheet, row1, col1, row2, col2, id);
    }
  });
  const std::uint32_t generation = formula.generation;
  bool isVolatile = CallsToday(formula.code);
  ForEachName(names, formula.code, [&](std::uint32_t name) {
    names[name].listeners.emplace_back(id, generation);
    isVolatile = isVolatile || (names[name].code && CallsToday(*names[name].code));
  });
  if (isVolatile) volatileFormulas.emplace_back(id, generation);
}

// Nothing is unlinked here: the generation bump makes every earlier entry stale. Refs plus one is
// added to the stale count as an estimate toward kStaleLimit.
void BookEngine::unregisterDependencies(std::uint32_t id) {
  FormulaCell& formula = formulas[id];
  ++formula.generation;
  staleRegistrations += formula.code.refs.size() + 1;
}

// Clearing listenerNodes invalidates every slot's list head, so each head is reset in the same
// pass. formulaCount is recounted from the slots, then only formulas that have a sheet
// re-register.
void BookEngine::rebuildDependencies() {
  listenerNodes.clear();
  freeListenerNodes.clear();
  rangeListeners.clear();
  staleRegistrations = 0;
  for (const auto& sheet : sheets) {
    SheetCells& cells = sheet->cells();
    cells.wideRanges.clear();
    for (SheetColumn& column : cells.columns) {
      column.rangeBlocks.clear();
      column.wholeColumnRanges.clear();
      column.formulaCount = 0;
      column.rows.forEach(1, kMaxSheetRows, [&](int, CellSlot& slot) {
        slot.listeners = kNone;
        if (slot.formula != kNone) ++column.formulaCount;
      });
    }
  }
  for (DefinedName& name : names) name.listeners.clear();
  volatileFormulas.clear();
  for (std::uint32_t id = 0; id < formulas.size(); ++id) {
    if (formulas[id].sheet) registerDependencies(id);
  }
}

// Only a clean formula is queued, which keeps dirty free of duplicates and stops propagation at
// formulas already reached. The shared work_ buffer is reused.
void BookEngine::markDirty(std::uint32_t id) {
  FormulaCell& formula = formulas[id];
  if (formula.state != FormulaCell::State::Clean) return;
  formula.state = FormulaCell::State::Dirty;
  dirty.push_back(id);
  work_.clear();
  work_.push_back(id);
  propagate(work_);
}

// The cell's own formula is not dirtied, only the formulas that read the cell.
void BookEngine::cellChanged(Worksheet* sheet, int row, int col) {
  if (loading) return;
  work_.clear();
  reachFromCell(sheet, row, col, work_);
  propagate(work_);
}

void BookEngine::nameChanged(std::uint32_t nameId) {
  // The list is taken out first because registerDependencies appends the formula back to this same
  // list. Stale entries are simply dropped.
  auto listeners = std::move(names[nameId].listeners);
  names[nameId].listeners.clear();
  for (const auto& [id, generation] : listeners) {
    FormulaCell& formula = formulas[id];
    if (!formula.sheet || formula.generation != generation) continue;
    // Re-registering picks up the names the definition now reaches before the formula is dirtied.
    unregisterDependencies(id);
    registerDependencies(id);
    markDirty(id);
  }
}

// Each formula reached is treated as a changed cell in turn. reach only pushes clean formulas and
// makes them dirty, so each formula enters the work list at most once and the loop ends even with
// cycles.
void BookEngine::propagate(std::vector<std::uint32_t>& work) {
  while (!work.empty()) {
    const std::uint32_t id = work.back();
    work.pop_back();
    const FormulaCell& formula = formulas[id];
    reachFromCell(formula.sheet, formula.row, formula.col, work);
  }
}

// Collects the formulas that read a cell: its listener list, the range lists for its row block and
// column, and the sheet's wide list.
void BookEngine::reachFromCell(Worksheet* sheet, int row, int col,
                               std::vector<std::uint32_t>& work) {
  auto reach = [&](std::uint32_t id) {
    FormulaCell& formula = formulas[id];
    if (formula.state != FormulaCell::State::Clean) return;
    formula.state = FormulaCell::State::Dirty;
    dirty.push_back(id);
    work.push_back(id);
  };
  auto live = [&](std::uint32_t id, std::uint32_t generation) {
    const FormulaCell& formula = formulas[id];
    return formula.sheet && formula.generation == generation;
  };
  SheetCells& cells = sheet->cells();
  if (CellSlot* slot = cells.find(row, col)) {
    // Walking through a pointer to the link lets a stale node be unlinked and freed in place
    // without a previous-node variable.
    std::uint32_t* link = &slot->listeners;
    while (*link != kNone) {
      const std::uint32_t index = *link;
      const ListenerNode node = listenerNodes[index];
      if (!live(node.formula, node.generation)) {
        *link = node.next;  // drop the stale registration
        freeListenerNodes.push_back(index);
        continue;
      }
      reach(node.formula);
      link = &listenerNodes[index].next;
    }
  }
  auto reachRanges = [&](const std::vector<std::uint32_t>& indexes) {
    for (std::uint32_t index : indexes) {
      const RangeListener& range = rangeListeners[index];
      // Block and whole-column lists are coarse, so each range is checked again against the exact
      // sheet and bounds.
      if (range.sheet != sheet || row < range.row1 || row > range.row2 || col < range.col1 ||
          col > range.col2 || !live(range.formula, range.generation)) {
        continue;
      }
      reach(range.formula);
    }
  };
  // A column past the allocated ones has no block or column lists, but the wide list still
  // applies.
  if (col <= static_cast<int>(cells.columns.size())) {
    const auto& blocks = cells.columns[col - 1].rangeBlocks;
    if (const auto block = blocks.find((row - 1) >> kRowBlockShift); block != blocks.end()) reachRanges(block->second);
    reachRanges(cells.columns[col - 1].wholeColumnRanges);
  }
  reachRanges(cells.wideRanges);
}

void BookEngine::recalcDirty() {
  // Entries for freed or re-registered formulas are pruned here; markDirty skips the volatile
  // formulas that are already dirty.
  std::erase_if(volatileFormulas, [&](const auto& entry) {
    const FormulaCell& formula = formulas[entry.first];
    return !formula.sheet || formula.generation != entry.second;
  });
  for (const auto& entry : volatileFormulas) markDirty(entry.first);
  std::vector<std::uint32_t> pending;
  // Swapping dirty out means the loop below works on a fixed list. Entries computed earlier as
  // precedents are already clean and are skipped.
  pending.swap(dirty);
  std::vector<std::uint32_t> stack;
  for (std::uint32_t id : pending) {
    const FormulaCell& formula = formulas[id];
    if (formula.sheet && formula.state == FormulaCell::State::Dirty) evaluateOrdered(id, stack);
  }
}

void BookEngine::recalcAll() {
  dirty.clear();
  for (std::uint32_t id = 0; id < formulas.size(); ++id) {
    if (!formulas[id].sheet) continue;
    formulas[id].state = FormulaCell::State::Dirty;
    dirty.push_back(id);
  }
  recalcDirty();
}

// Depth-first over precedents with an explicit stack: a formula is computed after every
// dirty formula it reads. Meeting a formula still being expanded closes a cycle.
void BookEngine::evaluateOrdered(std::uint32_t root, std::vector<std::uint32_t>& stack) {
  using State = FormulaCell::State;
  stack.push_back(root);
  while (!stack.empty()) {
    const std::uint32_t id = stack.back();
    FormulaCell& formula = formulas[id];
    if (formula.state == State::Clean) {
      stack.pop_back();
      continue;
    }
    // Met again after its pushed precedents were popped, the formula can now be computed.
    if (formula.state == State::Visiting) {
      stack.pop_back();
      computeFormula(id);
      continue;
    }
    formula.state = State::Visiting;
    const std::size_t expanded = stack.size();
    auto visit = [&](std::uint32_t precedent) {
      const State state = formulas[precedent].state;
      if (state == State::Dirty) stack.push_back(precedent);
      else if (state == State::Visiting) formulas[id].circular = true;
    };
    forEachReference(formula.code, [&](Worksheet* sheet, int row1, int col1, int row2, int col2) {
      const SheetCells& cells = sheet->cells();
      if (row1 == row2 && col1 == col2) {
        const CellSlot* slot = cells.find(row1, col1);
        if (slot && slot->formula != kNone) visit(slot->formula);
        return;
      }
      // Columns past the allocated ones hold no formulas, and columns with a zero formulaCount are
      // skipped without walking their rows.
      const int lastCol = std::min<int>(col2, static_cast<int>(cells.columns.size()));
      for (int col = col1; col <= lastCol; ++col) {
        const SheetColumn& column = cells.columns[col - 1];
        if (column.formulaCount == 0) continue;
        column.rows.forEach(row1, row2, [&](int, const CellSlot& slot) {
          if (slot.formula != kNone) visit(slot.formula);
        });
      }
    });
    // Every precedent is computed already: no need to come back to it.
    if (stack.size() == expanded) {
      stack.pop_back();
      computeFormula(id);
    }
  }
}

// Computes one formula on demand and restores its state afterwards, so a dirty formula stays
// queued for the next recalc.
void BookEngine::computeNow(const Worksheet* sheet, int row, int col) {
  const CellSlot* slot = sheet->cells().find(row, col);
  if (!slot || slot->formula == kNone) return;
  const FormulaCell::State state = formulas[slot->formula].state;
  computeFormula(slot->formula);
  formulas[slot->formula].state = state;
}

void BookEngine::computeFormula(std::uint32_t id) {
  FormulaCell& formula = formulas[id];
  ++evaluationCount;
  // The circular flag lasts for one computation only; it is cleared so that the next recalc tests
  // the cycle again.
  const CellValue value = formula.circular
                              ? CellValue::error(ErrorCode::Circular)
                              : evaluator.run(formula.code, formula.sheet, formula.row, formula.col);
  formula.circular = false;
  formula.state = FormulaCell::State::Clean;
  SheetCells& cells = formula.sheet->cells();
  // The slot exists because the formula is bound to this cell.
  cells.setSlotValue(*cells.find(formula.row, formula.col), value);
}

}  // namespace kq

namespace kq {

// Same as recalcAll without computing, for when automatic recalculation is off.
void BookEngine::markAllDirty() {
  dirty.clear();
  for (std::uint32_t id = 0; id < formulas.size(); ++id) {
    if (!formulas[id].sheet) continue;
    formulas[id].state = FormulaCell::State::Dirty;
    dirty.push_back(id);
  }
}

void BookEngine::rewriteReferences(const std::function<bool(RefData&)>& change) {
  for (std::uint32_t id = 0; id < formulas.size(); ++id) {
    FormulaCell& formula = formulas[id];
    if (!formula.sheet) continue;
    bool changed = false;
    // change runs before the || so that it is applied to every reference, not just until the first
    // one changes.
    for (RefData& ref : formula.code.refs) changed = change(ref) || changed;
    if (changed) formula.text = render(formula.code, formula.sheet);
  }
  for (DefinedName& name : names) {
    if (!name.code) continue;
    bool changed = false;
    for (RefData& ref : name.code->refs) changed = change(ref) || changed;
    // Name definitions are rendered without a sheet.
    if (changed) name.definition = render(*name.code, nullptr);
  }
}

// References or cells have moved, so every listener is rebuilt, and every formula is then computed
// or left dirty.
void BookEngine::refreshAfterStructureChange() {
  rebuildDependencies();
  if (autoRecalc) recalcAll();
  else markAllDirty();
}

// After cells move inside the sheet, each formula's own row and column are copied from the
// position of the slot that holds it.
void BookEngine::relocateFormulas(Worksheet* sheet) {
  SheetCells& cells = sheet->cells();
  for (int col = 1; col <= static_cast<int>(cells.columns.size()); ++col) {
    cells.columns[col - 1].rows.forEach(1, kMaxSheetRows, [&](int row, const CellSlot& slot) {
      if (slot.formula == kNone) return;
      formulas[slot.formula].row = row;
      formulas[slot.formula].col = col;
    });
  }
}

void BookEngine::resolvePendingSheets() {
  if (!pendingSheets) return;
  bool resolved = false;
  bool waiting = false;
  auto resolve = [&](CompiledFormula& code) {
    for (RefData& ref : code.refs) {
      if (ref.sheet || !ref.pendingSheet) continue;
      // pendingSheet is a 1-based index into code.texts, and 0 means the reference waits for no
      // sheet.
      ref.sheet = sheetByName(code.texts[ref.pendingSheet - 1]);
      if (ref.sheet) {
        ref.pendingSheet = 0;
        resolved = true;
      } else {
        waiting = true;
      }
    }
  };
  for (std::uint32_t id = 0; id < formulas.size(); ++id) {
    if (formulas[id].sheet) resolve(formulas[id].code);
  }
  for (DefinedName& name : names) {
    if (name.code) resolve(*name.code);
  }
  pendingSheets = waiting;
  // Resolved references need listeners on their new sheet, so the dependency index is rebuilt.
  if (resolved) refreshAfterStructureChange();
}

}  // namespace kq
