/*
 * Supports "计算公式..." on a range of cells. FormulaCellsOf sorts the range's cells into those whose
 * face already holds a formula and those that could take one. FetchCallsOf lists a formula's
 * outermost N and T calls, and WithFetchCalls writes a replacement list back in the same order, so
 * the two pair up call for call.
 */
#include "define/formula_range.h"

#include <algorithm>

#include "calc/cell_attribute.h"
#include "calc/formula_syntax.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

bool IsFetchCall(const CallSpan& call) { return call.name == u"N" || call.name == u"T"; }

}  // namespace

RangeFormulaCells FormulaCellsOf(const Workbook& book, const CellRange& range) {
  RangeFormulaCells cells;
  const Worksheet& face = book.worksheet(kFaceSheet);
  // Only the bottom and right edges are clipped to the report area; top and left are used as
  // given.
  const int bottom = std::min(range.bottom, face.MaxRow());
  const int right = std::min(range.right, face.MaxCol());
  for (int row = range.top; row <= bottom; ++row) {
    for (int column = range.left; column <= right; ++column) {
      // Any formula on the face puts the cell in withFormula, whatever its kind.
      if (!book.formula(kFaceSheet, row, column).isEmpty()) {
        cells.withFormula.push_back({row, column});
        continue;
      }
      using enum CellKind;
      const CellKind kind = CellKindOf(CellAttributeAt(book, row, column)).value_or(Unset);
      // Labels, row numbers and input cells can take no formula. A cell with no attribute record
      // (Unset) can.
      if (kind != Label && kind != RowNumber && kind != NumberInput && kind != TextInput)
        cells.withoutFormula.push_back({row, column});
    }
  }
  return cells;
}

QStringList FetchCallsOf(const QString& formula) {
  QStringList calls;
  qsizetype after = 0;
  // Outermost calls only: a fetch call does not nest in another.
  for (const CallSpan& call : FindCalls(formula)) {
    // A call starting before the end of the last one taken lies inside it and is skipped.
    if (!IsFetchCall(call) || call.nameStart < after) continue;
    calls << formula.mid(call.nameStart, call.close - call.nameStart + 1);
    after = call.close + 1;
  }
  return calls;
}

QString WithFetchCalls(const QString& formula, QStringList& calls) {
  QString result;
  qsizetype copied = 0;
  for (const CallSpan& call : FindCalls(formula)) {
    // Nested calls are skipped the same way. Once `calls` runs out, any remaining fetch calls stay
    // as written.
    if (!IsFetchCall(call) || call.nameStart < copied || calls.isEmpty()) continue;
    result += formula.mid(copied, call.nameStart - copied) + calls.takeFirst();
    copied = call.close + 1;
  }
  // The text after the last replaced call is kept unchanged.
  return result + formula.mid(copied);
}

}  // namespace kq
