/*
 * Keeps copies of the formulas on the report face (sheet 1) in a scratch sheet inserted at
 * position 4, and later writes the fetch-free ones back. Inserting the scratch sheet shifts any
 * sheet at position 4 or above up by one, so KeepFormulas corrects the current sheet index
 * afterwards. ReapplyCalculationFormulas reads the sheet named by kSheetCalculationFormulas, skips
 * every formula with a fetch call, and recalculates once at the end.
 */
#include "calc/calc_formulas.h"

#include "calc/formula_syntax.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

constexpr int kScratchPosition = 4;

// Writes a formula; one the book rejects leaves the cell as it was.
bool TryWriteFormula(Workbook& book, int sheet, int row, int col, const QString& formula) {
  try {
    book.setFormula(sheet, row, col, formula);
    return true;
  } catch (const FormulaError&) {
    return false;
  }
}

}  // namespace

int InsertScratchSheet(Workbook& book, const QString& name) {
  // findSheet gives 0 for a missing name. Deleting the old sheet first leaves only one sheet of
  // that name.
  if (const int existing = book.findSheet(name); existing != 0) book.deleteSheets(existing);
  // A book of 2 sheets gets 2 sheets appended at position 3, so the new sheet 4 is last. A book of
  // 5 sheets gets one sheet inserted at 4, and the old sheets 4 and 5 become 5 and 6.
  if (book.NumSheets() < kScratchPosition) {
    book.insertSheets(book.NumSheets() + 1, kScratchPosition - book.NumSheets());
  } else {
    book.insertSheets(kScratchPosition);
  }
  book.setSheetName(kScratchPosition, name);
  return kScratchPosition;
}

void KeepFormulas(const OperationContext& context, const QString& name, FormulaSelection selection) {
  Workbook& book = *context.book;
  const int current = book.Sheet();
  const int scratch = InsertScratchSheet(book, name);
  for (int row = 1; row <= context.rowCount; ++row) {
    for (int col = 1; col <= context.colCount; ++col) {
      const QString formula = book.formula(kFaceSheet, row, col);
      if (formula.isEmpty()) continue;
      // In CalculationOnly mode, formulas containing a fetch call are not kept.
      if (selection == FormulaSelection::CalculationOnly && ContainsFetchCall(formula)) continue;
      // A formula the book rejects is simply missing from the scratch sheet.
      TryWriteFormula(book, scratch, row, col, formula);
    }
  }
  // A current sheet at position 4 or above was pushed up by the insert, so its index is one higher
  // now.
  book.setSheet(current >= kScratchPosition ? current + 1 : current);
}

int ReapplyCalculationFormulas(const OperationContext& context) {
  Workbook& book = *context.book;
  const int kept = book.findSheet(QString::fromLatin1(kSheetCalculationFormulas));
  if (kept == 0) return 0;
  int written = 0;
  for (int row = 1; row <= context.rowCount; ++row) {
    for (int col = 1; col <= context.colCount; ++col) {
      const QString formula = book.formula(kept, row, col);
      if (formula.isEmpty() || ContainsFetchCall(formula)) continue;
      // Only formulas the book accepts are counted.
      if (TryWriteFormula(book, kFaceSheet, row, col, formula)) ++written;
    }
  }
  // Recalculates once after all the writes, even when none succeeded. It is skipped only when the
  // kept sheet is missing.
  book.recalc();
  return written;
}

}  // namespace kq
