#pragma once
// The scratch sheets that keep the formulas of the operated report while it is open, and
// "运算": putting the calculation formulas back after the figures were summed or read.

#include <QString>

#include "calc/operation_context.h"

namespace kq {

class Workbook;

inline constexpr const char* kSheetCalculationFormulas = "SHEET_JSFormula";  // formulas without fetch calls
inline constexpr const char* kSheetAllFormulas = "SHEET_ALLGS";              // every formula, at load
inline constexpr const char* kSheetLoadedFormulas = "SHEET_CALCF";           // every formula, after the data

// Inserts an empty sheet of that name at position 4 (a sheet of the same name is deleted
// first; a book of fewer than 4 sheets is filled up to 4). Returns its index.
int InsertScratchSheet(Workbook& book, const QString& name);

enum class FormulaSelection { CalculationOnly, All };

// Inserts the scratch sheet `name` and copies into it the formulas of the report area of
// sheet 1, each at its own row and column, exactly as written. The current sheet is kept.
void KeepFormulas(const OperationContext& context, const QString& name, FormulaSelection selection);

// "运算": every formula of "SHEET_JSFormula" in the report area that has no fetch call is
// written back into sheet 1 and the book is recalculated. Nothing happens when that sheet
// is absent. Returns the number of formulas written.
int ReapplyCalculationFormulas(const OperationContext& context);

}  // namespace kq
