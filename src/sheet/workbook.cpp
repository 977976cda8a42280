/*
 * Implements the workbook's sheet, cell, format, selection and calculation calls over a BookEngine
 * that owns the worksheets and handles formulas, dependencies and interned formats. Readers return
 * an empty value, name or format for a sheet number out of range. Writers go through sheetAt and
 * CheckCell, which throw std::out_of_range before anything changes. A content edit changes the
 * cell slot, reports it to the engine, then calls touch, which sets the modified mark and emits
 * changed. Moving the active cell, selecting or switching sheets only emits changed and leaves the
 * book unmodified.
 */
#include "sheet/workbook.h"

#include "sheet/internal/book_engine.h"
#include "sheet/internal/sheet_cells.h"
#include "sheet/number_format.h"

#include <algorithm>

namespace kq {

namespace {

// Strips only one leading "=", so "==A1" still reaches the compiler with one "=". The view points
// into formula and must not outlive it.
QStringView WithoutEquals(const QString& formula) {
  QStringView text(formula);
  if (text.startsWith(u'=')) text = text.mid(1);
  return text;
}

void CheckCell(int row, int col) {
  if (row < 1 || row > kMaxSheetRows || col < 1 || col > kMaxSheetCols) {
    throw std::out_of_range("cell outside the sheet");
  }
}

}  // namespace

// Starting with one sheet keeps NumSheets() at least 1, so the initial currentSheet_ of 1 is
// valid.
Workbook::Workbook() : engine_(std::make_unique<BookEngine>(*this)) {
  engine_->sheets.push_back(std::make_unique<Worksheet>(QStringLiteral("Sheet1")));
}

Workbook::~Workbook() = default;

// A const method can return a mutable sheet because the sheets are reached through the engine
// pointer, not held by the book.
Worksheet& Workbook::sheetAt(int sheet) const {
  if (sheet < 1 || sheet > NumSheets()) throw std::out_of_range("no such sheet");
  return *engine_->sheets[sheet - 1];
}

void Workbook::touch(int sheet) {
  modified_ = true;
  emit changed(sheet);
}

// Sheets ---------------------------------------------------------------------------------

int Workbook::NumSheets() const { return static_cast<int>(engine_->sheets.size()); }

// sheetAt is called only to throw for a bad number before currentSheet_ changes; switching sheets
// emits changed but does not mark the book modified.
void Workbook::setSheet(int sheet) {
  sheetAt(sheet);
  currentSheet_ = sheet;
  emit changed(0);
}

// The position is clamped to 1..NumSheets()+1. With three sheets, 0 becomes 1 and 99 becomes 4,
// which appends.
void Workbook::insertSheets(int position, int count) {
  position = std::clamp(position, 1, NumSheets() + 1);
  for (int i = 0; i < count; ++i) {
    // The name number starts after the current count and skips names already used, without regard
    // to case. With "Sheet1" and "Sheet2" the next is "Sheet3"; if "sheet3" exists, "Sheet4" is
    // used instead.
    int number = NumSheets() + 1;
    while (findSheet(QStringLiteral("Sheet%1").arg(number)) != 0) ++number;
    engine_->sheets.insert(engine_->sheets.begin() + (position - 1 + i),
                           std::make_unique<Worksheet>(QStringLiteral("Sheet%1").arg(number)));
  }
  // Keeps the same worksheet current. With sheet 2 current, inserting two sheets at position 2
  // makes it sheet 4.
  if (currentSheet_ >= position) currentSheet_ += count;
  engine_->resolvePendingSheets();
  touch(0);
}

QString Workbook::sheetName(int sheet) const {
  if (sheet < 1 || sheet > NumSheets()) return {};
  return engine_->sheets[sheet - 1]->name();
}

int Workbook::findSheet(const QString& name) const {
  for (int i = 1; i <= NumSheets(); ++i) {
    if (engine_->sheets[i - 1]->name().compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return 0;
}

Worksheet& Workbook::worksheet(int sheet) { return sheetAt(sheet); }
const Worksheet& Workbook::worksheet(int sheet) const { return sheetAt(sheet); }

// Cells ----------------------------------------------------------------------------------

CellValue Workbook::value(int sheet, int row, int col) const {
  if (sheet < 1 || sheet > NumSheets()) return {};
  const SheetCells& cells = engine_->sheets[sheet - 1]->cells();
  const CellSlot* slot = cells.find(row, col);
  return slot ? cells.valueOf(*slot) : CellValue();
}

double Workbook::number(int sheet, int row, int col) const {
  const CellValue cell = value(sheet, row, col);
  return cell.isNumber() || cell.isLogical() ? cell.asNumber() : 0;
}

void Workbook::setNumber(int sheet, int row, int col, double number) {
  setValue(sheet, row, col, CellValue::number(number));
}

void Workbook::setText(int sheet, int row, int col, const QString& text) {
  setValue(sheet, row, col, text.isEmpty() ? CellValue() : CellValue::text(text));
}

void Workbook::setValue(int sheet, int row, int col, const CellValue& cellValue) {
  Worksheet& ws = sheetAt(sheet);
  CheckCell(row, col);
  SheetCells& cells = ws.cells();
  // Storing an empty value where no slot exists creates no slot, triggers no recalculation and
  // leaves the modified mark alone.
  if (cellValue.isEmpty() && !cells.find(row, col)) return;
  CellSlot& slot = cells.slot(row, col);
  // Any formula is removed before the constant is written, so the engine no longer computes this
  // cell. cellChanged runs before afterEdit so the dependants are known when the edit finishes.
  engine_->removeCellFormula(slot);
  cells.setSlotValue(slot, cellValue);
  engine_->cellChanged(&ws, row, col);
  engine_->afterEdit();
  touch(sheet);
}

QString Workbook::entry(int sheet, int row, int col) const {
  if (sheet < 1 || sheet > NumSheets()) return {};
  const Worksheet& ws = *engine_->sheets[sheet - 1];
  // A formula cell returns its entry text rather than its computed value.
  if (const FormulaCell* formula = engine_->formulaAt(&ws, row, col)) return formula->entryText();
  return value(sheet, row, col).toString();
}

void Workbook::setEntry(int sheet, int row, int col, const QString& text) {
  // Only the contents go; the cell's format stays.
  if (text.isEmpty()) {
    clearRange(sheet, CellRange::cell(row, col), ClearMode::Contents);
    return;
  }
  // A lone "=" is not a formula and falls through to the constant checks.
  if (text.size() > 1 && text.startsWith(u'=')) {
    setFormula(sheet, row, col, text);
    return;
  }
  // Numbers are tried first, then TRUE/FALSE, then error texts. Anything else is kept as text.
  if (const auto number = ParseNumberEntry(text)) {
    setNumber(sheet, row, col, *number);
  } else if (text.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
             text.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
    // The length tells the two apart: "TRUE" has four characters and "FALSE" has five.
    setValue(sheet, row, col, CellValue::logical(text.size() == 4));
  } else if (const auto error = ErrorFromText(text); error && error != ErrorCode::Circular) {
    setValue(sheet, row, col, CellValue::error(*error));
  } else {
    setText(sheet, row, col, text);
  }
}

QString Workbook::formula(int sheet, int row, int col) const {
  if (sheet < 1 || sheet > NumSheets()) return {};
  const FormulaCell* formula = engine_->formulaAt(engine_->sheets[sheet - 1].get(), row, col);
  return formula ? formula->formulaText() : QString();
}

void Workbook::setFormula(int sheet, int row, int col, const QString& formula) {
  Worksheet& ws = sheetAt(sheet);
  CheckCell(row, col);
  const QStringView text = WithoutEquals(formula);
  // A formula of only "=" or spaces clears the contents the same way an empty entry does.
  if (text.trimmed().isEmpty()) {
    clearRange(sheet, CellRange::cell(row, col), ClearMode::Contents);
    return;
  }
  // Compiling happens before anything is stored, so a text that does not parse leaves the cell as
  // it was.
  CompiledFormula code = engine_->compile(text, &ws);
  engine_->setCellFormula(&ws, row, col, std::move(code), formula);  // shared, not copied
  // With automatic recalculation, every dirty formula is recomputed. Otherwise, unless a load is
  // running, only this cell is computed so it still shows a value.
  if (engine_->autoRecalc) engine_->recalcDirty();
  else if (!engine_->loading) engine_->computeNow(&ws, row, col);
  touch(sheet);
}

bool Workbook::hasFormula(int sheet, int row, int col) const {
  if (sheet < 1 || sheet > NumSheets()) return false;
  return engine_->formulaAt(engine_->sheets[sheet - 1].get(), row, col) != nullptr;
}

QString Workbook::formattedText(int sheet, int row, int col) const {
  return FormatValue(value(sheet, row, col), format(sheet, row, col).numberFormat);
}

CellFormat Workbook::format(int sheet, int row, int col) const {
  if (sheet < 1 || sheet > NumSheets()) return {};
  const CellSlot* slot = engine_->sheets[sheet - 1]->cells().find(row, col);
  // Slots hold an interned format id; a cell without a slot has id 0 and gets the default
  // CellFormat.
  return slot ? engine_->formatOf(slot->format) : CellFormat();
}

void Workbook::setFormat(int sheet, int row, int col, const CellFormat& cellFormat) {
  setRangeFormat(sheet, CellRange::cell(row, col), cellFormat);
}

void Workbook::setRangeFormat(int sheet, const CellRange& range, const CellFormat& cellFormat) {
  modifyFormat(sheet, range, [&cellFormat](CellFormat& target) { target = cellFormat; });
}

void Workbook::modifyFormat(int sheet, const CellRange& range,
                           const std::function<void(CellFormat&)>& change) {
  Worksheet& ws = sheetAt(sheet);
  CellRange area = range;
  // Formats go to cells: a whole-sheet selection is held to the report area, and to the
  // used area when even that is huge.
  area.bottom = std::min(area.bottom, ws.MaxRow());
  area.right = std::min(area.right, ws.MaxCol());
  // The product is taken in long long so it cannot overflow. A 10000 x 200 area (2,000,000 cells)
  // exceeds the limit and is cut to the last used row and column. It is never cut above top or
  // left, so the area cannot invert.
  if (static_cast<long long>(area.rowCount()) * area.colCount() > 1'000'000) {
    area.bottom = std::min(area.bottom, std::max(ws.LastRow(), area.top));
    area.right = std::min(area.right, std::max(ws.LastCol(), area.left));
  }
  // An area that starts beyond the sheet's maximum row or column returns without marking the book
  // modified.
  if (!area.isValid()) return;
  SheetCells& cells = ws.cells();
  // The change is applied and interned once per run of cells sharing a format id, walking column
  // by column. A column of 1000 unformatted cells calls change once. kNone forces the first cell
  // to compute.
  std::uint32_t lastId = kNone;
  std::uint32_t lastResult = 0;
  for (int col = area.left; col <= area.right; ++col) {
    for (int row = area.top; row <= area.bottom; ++row) {
      const CellSlot* existing = cells.find(row, col);
      const std::uint32_t current = existing ? existing->format : 0;
      if (current != lastId) {
        CellFormat updated = engine_->formatOf(current);
        change(updated);
        lastId = current;
        lastResult = engine_->internFormat(updated);
      }
      // When the result equals the current id, nothing is written, so an empty cell whose format
      // stays 0 gets no slot.
      if (lastResult == current) continue;
      cells.slot(row, col).format = lastResult;
    }
  }
  touch(sheet);
}

void Workbook::clearRange(int sheet, const CellRange& range, ClearMode mode) {
  Worksheet& ws = sheetAt(sheet);
  SheetCells& cells = ws.cells();
  // Only columns that have storage are walked; a left edge below 1 is raised to 1.
  const int lastCol = std::min<int>(range.right, static_cast<int>(cells.columns.size()));
  std::vector<CellPos> changed;
  for (int col = std::max(range.left, 1); col <= lastCol; ++col) {
    cells.columns[col - 1].rows.forEach(range.top, range.bottom, [&](int row, CellSlot& slot) {
      // Formats mode keeps the value, Contents mode keeps the format, and All clears both. Slots
      // stay in place holding an empty value.
      if (mode != ClearMode::Formats && slot.hasContent()) {
        engine_->removeCellFormula(slot);
        cells.setSlotValue(slot, CellValue());
        changed.push_back({row, col});
      }
      if (mode != ClearMode::Contents) slot.format = 0;
    });
  }
  // Cleared positions are reported after every column has been walked, and afterEdit then runs
  // once for the whole range.
  for (const CellPos& cell : changed) engine_->cellChanged(&ws, cell.row, cell.col);
  engine_->afterEdit();
  touch(sheet);
}

std::vector<CellPos> Workbook::usedCells(int sheet) const {
  std::vector<CellPos> used;
  const SheetCells& cells = sheetAt(sheet).cells();
  for (int col = 1; col <= static_cast<int>(cells.columns.size()); ++col) {
    cells.columns[col - 1].rows.forEach(1, kMaxSheetRows, [&](int row, const CellSlot& slot) {
      if (slot.isUsed()) used.push_back({row, col});
    });
  }
  // The walk is column by column, so the result is re-sorted into row order: (2,1) and (1,3) come
  // out as (1,3), (2,1).
  std::sort(used.begin(), used.end(), [](const CellPos& a, const CellPos& b) {
    return a.row != b.row ? a.row < b.row : a.col < b.col;
  });
  return used;
}

// Current sheet ----------------------------------------------------------------------------

int Workbook::Row() const { return sheetAt(currentSheet_).activeCell().row; }
int Workbook::Col() const { return sheetAt(currentSheet_).activeCell().col; }

void Workbook::setActiveCell(int row, int col) {
  sheetAt(currentSheet_).setActiveCell({row, col});
  emit changed(currentSheet_);
}

// The corners are ordered, so a drag from (5,4) back to (2,1) gives rows 2..5 and columns 1..4,
// with (2,1) active.
void Workbook::selectRange(int top, int left, int bottom, int right) {
  const CellRange range{std::min(top, bottom), std::min(left, right), std::max(top, bottom),
                        std::max(left, right)};
  Worksheet& ws = sheetAt(currentSheet_);
  ws.setSelection({range});
  ws.setActiveCell({range.top, range.left});
  emit changed(currentSheet_);
}

// The range is appended as given, not reordered, and the active cell stays where it was.
void Workbook::addSelection(const CellRange& range) {
  Worksheet& ws = sheetAt(currentSheet_);
  std::vector<CellRange> ranges = ws.selection();
  ranges.push_back(range);
  ws.setSelection(ranges);
  emit changed(currentSheet_);
}

int Workbook::SelectionCount() const {
  return static_cast<int>(sheetAt(currentSheet_).selection().size());
}

CellRange Workbook::selection(int index) const {
  const auto& ranges = sheetAt(currentSheet_).selection();
  // An index out of range gives a default CellRange instead of throwing.
  if (index < 0 || index >= static_cast<int>(ranges.size())) return {};
  return ranges[index];
}

QString Workbook::NumberFormat() const {
  const CellPos active = sheetAt(currentSheet_).activeCell();
  return format(currentSheet_, active.row, active.col).numberFormat;
}

// Each selected range goes through modifyFormat separately, so each one marks the book modified
// and emits changed.
void Workbook::setNumberFormat(const QString& numberFormat) {
  for (const CellRange& range : sheetAt(currentSheet_).selection()) {
    modifyFormat(currentSheet_, range, [&](CellFormat& f) { f.numberFormat = numberFormat; });
  }
}

void Workbook::clearSelection(ClearMode mode) {
  for (const CellRange& range : sheetAt(currentSheet_).selection()) {
    clearRange(currentSheet_, range, mode);
  }
}

// Only the first selected range is copied; with no selection the block is empty.
CellBlock Workbook::copySelection() const {
  const auto& ranges = sheetAt(currentSheet_).selection();
  if (ranges.empty()) return {};
  return copyRange(currentSheet_, ranges.front());
}

void Workbook::pasteAtSelection(const CellBlock& block) {
  const auto& ranges = sheetAt(currentSheet_).selection();
  // The paste lands at the top-left of the first selected range, or at the active cell when
  // nothing is selected.
  const CellPos at = ranges.empty() ? sheetAt(currentSheet_).activeCell()
                                    : CellPos{ranges.front().top, ranges.front().left};
  paste(currentSheet_, at.row, at.col, block);
}

// Calculation and state --------------------------------------------------------------------

bool Workbook::AutoRecalc() const { return engine_->autoRecalc; }

// Turning calculation on recomputes the formulas left dirty while it was off. Turning it off
// recomputes nothing and emits nothing.
void Workbook::setAutoRecalc(bool on) {
  engine_->autoRecalc = on;
  if (on) {
    engine_->recalcDirty();
    emit changed(0);
  }
}

void Workbook::recalc() {
  engine_->recalcAll();
  emit changed(0);
}

// The formula is compiled and run against the sheet without storing a cell, so the book is neither
// marked modified nor signalled.
CellValue Workbook::evaluate(const QString& formula, int sheet, int row, int col) {
  Worksheet& ws = sheetAt(sheet);
  const CompiledFormula code = engine_->compile(WithoutEquals(formula), &ws);
  return engine_->evaluator.run(code, &ws, row, col);
}

std::uint64_t Workbook::formulasComputed() const { return engine_->evaluationCount; }

void Workbook::setView(const BookView& view) {
  view_ = view;
  // A scale of 5 becomes 10 and 500 becomes 400. touch marks the book modified, so a view change
  // counts as an edit.
  view_.ViewScale = std::clamp(view_.ViewScale, 10, 400);
  touch(0);
}

}  // namespace kq
