#pragma once
// "计算公式..." on several cells: which cells of the range hold formulas and which could take
// one, and the fetch calls of their formulas taken out and put back for a common change.

#include <QString>
#include <QStringList>
#include <vector>

#include "sheet/cell_range.h"

namespace kq {

class Workbook;

struct RangeFormulaCells {
  std::vector<CellPos> withFormula;     // row by row
  std::vector<CellPos> withoutFormula;  // cells of no kind or a formula kind, formula not set
};

// The cells of `range` inside the report area.
RangeFormulaCells FormulaCellsOf(const Workbook& book, const CellRange& range);

// The fetch calls N("...") and T("...") of a formula, in order.
QStringList FetchCallsOf(const QString& formula);
// The formula with its fetch calls replaced, in order, by the first of `calls`, which are
// taken from the list.
QString WithFetchCalls(const QString& formula, QStringList& calls);

}  // namespace kq
