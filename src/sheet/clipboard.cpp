// Copy and paste of cell rectangles, within a book and between books, and the fills and the
// format painter built on them.

#include "sheet/internal/book_engine.h"
#include "sheet/internal/sheet_cells.h"
#include "sheet/number_format.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

// An absolute coordinate is returned unchanged; a relative one moves by `offset`. `outside` is
// only ever set, never cleared, so a single flag collects the result for all four coordinates of a
// reference.
int Shifted(int value, int offset, bool absolute, int limit, bool& outside) {
  if (absolute) return value;
  const int moved = value + offset;
  if (moved < 1 || moved > limit) outside = true;
  return moved;
}

// Moves the relative parts of every reference by (rows, cols); a reference pushed off the
// sheet becomes #REF!.
void OffsetRelative(CompiledFormula& code, int rows, int cols) {
  for (RefData& ref : code.refs) {
    // A reference with neither a sheet nor a pending sheet is already #REF! and stays as it is.
    if (!ref.sheet && !ref.pendingSheet) continue;
    bool outside = false;
    ref.row1 = Shifted(ref.row1, rows, ref.flags & kAbsRow1, kMaxSheetRows, outside);
    ref.row2 = Shifted(ref.row2, rows, ref.flags & kAbsRow2, kMaxSheetRows, outside);
    ref.col1 = Shifted(ref.col1, cols, ref.flags & kAbsCol1, kMaxSheetCols, outside);
    ref.col2 = Shifted(ref.col2, cols, ref.flags & kAbsCol2, kMaxSheetCols, outside);
    // Clearing both the sheet and the pending sheet is what makes the reference #REF!, because the
    // evaluator pushes #REF! for any reference without a sheet.
    if (outside) {
      ref.sheet = nullptr;
      ref.pendingSheet = 0;
    }
  }
}

}  // namespace

// Columns are separated by tabs and rows by newlines, and each value is shown through its own
// number format. Positions the block holds no cell for stay empty strings, so a 2×3 block always
// gives 2 lines of 3 fields.
QString CellBlock::toText() const {
  std::vector<QStringList> lines(rows, QStringList(cols, QString()));
  for (const CopiedCell& cell : cells) {
    lines[cell.rowOffset][cell.colOffset] = FormatValue(cell.value, cell.format.numberFormat);
  }
  QStringList out;
  for (const QStringList& line : lines) out << line.join(u'\t');
  return out.join(u'\n');
}

// Only used cells are kept, each with its offset from the top-left corner plus its entry, value
// and format. The source corner is recorded so that paste can work out how far relative references
// move.
CellBlock Workbook::copyRange(int sheet, const CellRange& range) const {
  CellBlock block;
  if (!range.isValid()) return block;
  block.sourceTop = range.top;
  block.sourceLeft = range.left;
  block.rows = range.rowCount();
  block.cols = range.colCount();
  const SheetCells& cells = sheetAt(sheet).cells();
  for (int row = range.top; row <= range.bottom; ++row) {
    for (int col = range.left; col <= range.right; ++col) {
      const CellSlot* slot = cells.find(row, col);
      if (!slot || !slot->isUsed()) continue;
      CopiedCell copied;
      copied.rowOffset = row - range.top;
      copied.colOffset = col - range.left;
      copied.entry = entry(sheet, row, col);
      copied.value = cells.valueOf(*slot);
      copied.format = engine_->formatOf(slot->format);
      block.cells.push_back(std::move(copied));
    }
  }
  return block;
}

void Workbook::paste(int sheet, int row, int col, const CellBlock& block) {
  Worksheet& ws = sheetAt(sheet);
  if (block.rows <= 0 || block.cols <= 0) return;
  // The target is cut at the sheet's last row and column and fully cleared first. A position the
  // block holds no cell for therefore ends up empty and unformatted.
  const CellRange target{row, col, std::min(row + block.rows - 1, kMaxSheetRows),
                         std::min(col + block.cols - 1, kMaxSheetCols)};
  clearRange(sheet, target, ClearMode::All);
  for (const CopiedCell& cell : block.cells) {
    const int toRow = row + cell.rowOffset;
    const int toCol = col + cell.colOffset;
    if (toRow > kMaxSheetRows || toCol > kMaxSheetCols) continue;
    // A text constant may start with "=" too: its value is then its entry.
    const bool isFormula = cell.entry.startsWith(u'=') &&
                           !(cell.value.isText() && cell.value.asText() == cell.entry);
    if (isFormula) {
      CompiledFormula code;
      try {
        code = engine_->compile(QStringView(cell.entry).mid(1), &ws);
      } catch (const FormulaError&) {
        // A formula that no longer compiles is skipped, which leaves its target cell cleared.
        continue;
      }
      // The offset is destination minus source. For example, a cell copied from row 3 and pasted
      // into row 10 moves its relative references 7 rows, so "=A1" becomes "=A8".
      OffsetRelative(code, toRow - (block.sourceTop + cell.rowOffset),
                     toCol - (block.sourceLeft + cell.colOffset));
      // The entry text is rebuilt from the moved references rather than copied from the source.
      QString text = engine_->render(code, &ws);
      engine_->setCellFormula(&ws, toRow, toCol, std::move(code), std::move(text));
    } else if (!cell.value.isEmpty()) {
      SheetCells& cells = ws.cells();
      cells.setSlotValue(cells.slot(toRow, toCol), cell.value);
      engine_->cellChanged(&ws, toRow, toCol);
    }
    // Only formats other than the default are written, since the clear above already reset every
    // other cell.
    if (cell.format != CellFormat()) ws.cells().slot(toRow, toCol).format = engine_->internFormat(cell.format);
  }
  // This runs once, after all cells are written, rather than once per cell.
  engine_->afterEdit();
  touch(sheet);
}

void Workbook::pasteFormats(int sheet, const CellRange& target, const CellBlock& block) {
  if (!target.isValid() || block.rows <= 0 || block.cols <= 0) return;
  // The formats are laid out row by row in the block's shape. A position with no copied cell keeps
  // a default CellFormat, so pasting resets the target's format there.
  std::vector<CellFormat> pattern(static_cast<size_t>(block.rows) * block.cols);
  for (const CopiedCell& cell : block.cells)
    pattern[static_cast<size_t>(cell.rowOffset) * block.cols + cell.colOffset] = cell.format;
  // The pattern is tiled over the target. For example, a 2-row block over 5 target rows uses block
  // rows 0, 1, 0, 1, 0.
  for (int row = target.top; row <= target.bottom; ++row)
    for (int col = target.left; col <= target.right; ++col)
      setFormat(sheet, row, col,
                pattern[static_cast<size_t>((row - target.top) % block.rows) * block.cols + (col - target.left) % block.cols]);
}

void Workbook::fillDown(int sheet, const CellRange& range) {
  if (!range.isValid()) return;
  // Only the top row is copied, and only once. Pasting it at each lower row shifts its relative
  // references by that row's distance from the top, so "=A1" in row 1 becomes "=A3" in row 3.
  const CellBlock first = copyRange(sheet, {range.top, range.left, range.top, range.right});
  for (int row = range.top + 1; row <= range.bottom; ++row) paste(sheet, row, range.left, first);
}

void Workbook::fillRight(int sheet, const CellRange& range) {
  if (!range.isValid()) return;
  // This works like fillDown, with the left column repeated across instead.
  const CellBlock first = copyRange(sheet, {range.top, range.left, range.bottom, range.left});
  for (int col = range.left + 1; col <= range.right; ++col) paste(sheet, range.top, col, first);
}

}  // namespace kq
