#pragma once
// Running the fetch calls N("...") and T("...") of the operated book: each call is replaced in
// its cell's formula by the value its expression fetches from the ledger, so that the formulas
// using the cell calculate with it and a save stores it like any figure.

#include <QString>
#include <vector>

#include "calc/formula_calls.h"
#include "calc/period.h"

namespace kq {

class Workbook;

// A fetch call that could not run; its cell keeps 0 or "" in the call's place.
struct FetchCellFailure {
  int row = 0;
  int col = 0;
  QString expression;
  QString message;
};

struct FetchCellsRun {
  int cells = 0;        // cells whose calls were replaced
  int expressions = 0;  // distinct expressions run
  std::vector<FetchCellFailure> failures;
};

// Every distinct expression runs once, on one engine, so that each source database is reached
// once however many cells name it; a database that does not answer is not tried again in the
// run. Tokens such as BN in the expressions are relative to the operated period. A number is
// written as "(" value ")", a text as "(" quoted text ")".
FetchCellsRun RunFetchCalls(Workbook& book, const std::vector<BBFormula>& calls, const OperatedPeriod& period);

// "单元格 B3 取数失败：<message>" lines, one per failure.
QString FetchFailureText(const std::vector<FetchCellFailure>& failures);

}  // namespace kq
