#pragma once
// Expanding report references: every pseudo-call in the formula cells of the operated
// report is replaced, in the book's formulas, by its value in parentheses; the fetch calls
// left in the formulas are collected for the data-fetch engine.

#include <QString>
#include <QStringList>
#include <vector>

#include "calc/fetch_requests.h"
#include "calc/formula_calls.h"
#include "calc/operation_context.h"

namespace kq {

struct ReferenceExpansion {
  FetchRequestList requests;           // the quoted expression of every fetch call
  std::vector<BBFormula> fetchCalls;   // where they are, cell by cell
  int rewrittenCells = 0;
  QString error;  // a reference that failed as a whole; the run stopped at its cell
  QStringList queryErrors;  // references read as 0 or "" because their query failed
};

// Formula cells are those of kinds A, B, E and F in the report area; input cells (C, D) are
// never touched. A formula the book rejects keeps the cell's previous formula.
ReferenceExpansion ExpandReportReferences(const OperationContext& context);

// The formula with each pseudo-call replaced by its value: "(" number ")" or "(" quoted
// text ")". Sets `error` when a reference fails as a whole.
QString ExpandFormula(const OperationContext& context, const QString& formula, QString& error,
                      QStringList& queryErrors);

}  // namespace kq
