#pragma once
// The engine behind a Workbook: sheets, formats, formulas, defined names, dependency
// tracking and recalculation.

#include "sheet/cell_format.h"
#include "sheet/internal/evaluator.h"
#include "sheet/internal/formula_code.h"
#include "sheet/internal/formula_parser.h"
#include "sheet/worksheet.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kq {

class Workbook;

struct FormulaCell {
  enum class State : std::uint8_t { Clean, Dirty, Visiting };
  Worksheet* sheet = nullptr;  // nullptr: a free entry
  int row = 0;
  int col = 0;
  std::uint32_t generation = 0;  // bumped when its dependency registrations go stale
  State state = State::Clean;
  bool circular = false;
  CompiledFormula code;
  QString text;  // the formula as written, with or without its leading "="

  QString formulaText() const { return text.startsWith(u'=') ? text.mid(1) : text; }
  QString entryText() const { return text.startsWith(u'=') ? text : u'=' + text; }
};

// Formula entries in fixed chunks: growing never moves an entry or copies the table.
class FormulaTable {
 public:
  FormulaCell& operator[](std::uint32_t id) { return chunks_[id >> kShift][id & kMask]; }
  const FormulaCell& operator[](std::uint32_t id) const { return chunks_[id >> kShift][id & kMask]; }
  std::uint32_t size() const { return size_; }
  std::uint32_t append() {
    if ((size_ & kMask) == 0) chunks_.push_back(std::make_unique<FormulaCell[]>(kMask + 1));
    return size_++;
  }

 private:
  static constexpr std::uint32_t kShift = 12;
  static constexpr std::uint32_t kMask = (1u << kShift) - 1;
  std::vector<std::unique_ptr<FormulaCell[]>> chunks_;
  std::uint32_t size_ = 0;
};

struct DefinedName {
  QString name;
  bool defined = false;  // an entry exists as soon as a formula mentions the name
  QString definition;
  std::optional<CompiledFormula> code;  // nullopt: the definition is kept as a text
  std::vector<std::pair<std::uint32_t, std::uint32_t>> listeners;  // formula, generation
};

struct ListenerNode {
  std::uint32_t formula;
  std::uint32_t generation;
  std::uint32_t next;
};

struct RangeListener {
  std::uint32_t formula;
  std::uint32_t generation;
  Worksheet* sheet;
  int row1, col1, row2, col2;
};

struct BookEngine final : FormulaSymbols {
  explicit BookEngine(Workbook& owner);
  ~BookEngine() override;

  // FormulaSymbols
  Worksheet* sheetByName(QStringView name) override;
  std::uint32_t nameId(QStringView name) override;
  QString nameText(std::uint32_t id) const override;

  int sheetIndex(const Worksheet* sheet) const;  // 1-based; 0 when not in the book
  Worksheet& sheetAt(int index) const { return *sheets[index - 1]; }
  std::uint32_t internFormat(const CellFormat& format);
  const CellFormat& formatOf(std::uint32_t id) const { return formats[id]; }

  CompiledFormula compile(QStringView text, Worksheet* sheet);  // throws FormulaError
  QString render(const CompiledFormula& code, const Worksheet* sheet) const;

  // Formulas in cells.
  void setCellFormula(Worksheet* sheet, int row, int col, CompiledFormula code, QString text);
  // A formula read from a file while the book is loading (text with or without its "="):
  // compiled once and registered; the recalculation ending the reading computes it. False,
  // and nothing done, for a blank formula (an entry clears its cell instead).
  bool loadFormula(Worksheet* sheet, int row, int col, const QString& text);
  // A value read from a file while the book is loading (it replaces a formula read before it).
  void loadValue(Worksheet* sheet, int row, int col, const CellValue& value);
  // Room for `count` more formulas about to be loaded.
  void reserveFormulas(std::size_t count);
  void removeCellFormula(CellSlot& slot);
  const FormulaCell* formulaAt(const Worksheet* sheet, int row, int col) const;

  // Dependencies.
  void registerDependencies(std::uint32_t id);
  void unregisterDependencies(std::uint32_t id);
  void rebuildDependencies();
  // Calls fn(sheet, row1, col1, row2, col2) for every reference of a formula, names expanded.
  template <class F>
  void forEachReference(const CompiledFormula& code, F&& fn, int depth = 0) const;

  // A cell's value or formula changed: mark the formulas it reaches dirty.
  void cellChanged(Worksheet* sheet, int row, int col);
  void nameChanged(std::uint32_t nameId);
  void markDirty(std::uint32_t id);
  void recalcDirty();  // computes the dirty formulas in dependency order
  void recalcAll();
  void markAllDirty();

  // Applies `change` to every reference of every formula and defined name; formulas and
  // names whose references changed get their text rendered anew.
  void rewriteReferences(const std::function<bool(RefData&)>& change);
  // After cells moved or sheets went away: rebuild the dependency index and recompute.
  void refreshAfterStructureChange();
  // Points every formula at the cell it now sits in, after cells of a sheet moved.
  void relocateFormulas(Worksheet* sheet);
  // Points references written to a sheet the book lacked at the sheet of that name, once
  // one exists (sheets inserted or renamed).
  void resolvePendingSheets();
  bool pendingSheets = false;  // some reference waits for its sheet
  void afterEdit() {
    if (autoRecalc) recalcDirty();
  }
  // Computes one formula from the values as they stand, leaving it due for recalculation
  // (a formula written while AutoRecalc is off still shows a value at once).
  void computeNow(const Worksheet* sheet, int row, int col);

  Workbook& book;
  std::vector<std::unique_ptr<Worksheet>> sheets;
  std::vector<CellFormat> formats;
  QHash<CellFormat, std::uint32_t> formatIds;
  FormulaTable formulas;
  std::vector<std::uint32_t> freeFormulas;
  std::vector<DefinedName> names;
  QHash<QString, std::uint32_t> nameIds;  // upper-cased name -> index
  std::vector<ListenerNode> listenerNodes;
  std::vector<std::uint32_t> freeListenerNodes;
  std::vector<RangeListener> rangeListeners;
  // Formulas computed at every recalculation, whatever changed (TODAY): formula, generation.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> volatileFormulas;
  std::size_t staleRegistrations = 0;
  std::vector<std::uint32_t> dirty;
  bool autoRecalc = true;
  // While a whole book is read in: formulas are registered, but nothing is marked dirty or
  // computed (the reading ends with recalcAll), so that a formula costs what its own
  // references cost, not what the listeners already registered around it cost.
  bool loading = false;
  std::vector<std::uint32_t> work_;  // scratch of the dirty propagation
  std::uint64_t evaluationCount = 0;  // formulas computed so far
  Evaluator evaluator;

 private:
  void propagate(std::vector<std::uint32_t>& work);
  void reachFromCell(Worksheet* sheet, int row, int col, std::vector<std::uint32_t>& work);
  void evaluateOrdered(std::uint32_t root, std::vector<std::uint32_t>& stack);
  void computeFormula(std::uint32_t id);
  void addCellListener(Worksheet* sheet, int row, int col, std::uint32_t id);
  void addRangeListener(Worksheet* sheet, int row1, int col1, int row2, int col2,
                        std::uint32_t id);
};

template <class F>
void BookEngine::forEachReference(const CompiledFormula& code, F&& fn, int depth) const {
  for (const Instr& instr : code.code) {
    if (instr.op == OpCode::Ref) {
      const RefData& ref = code.refs[instr.index];
      if (ref.sheet) fn(ref.sheet, ref.row1, ref.col1, ref.row2, ref.col2);
    } else if (instr.op == OpCode::Name && depth < 16) {
      const DefinedName& name = names[instr.index];
      if (name.defined && name.code) forEachReference(*name.code, fn, depth + 1);
    }
  }
}

}  // namespace kq
