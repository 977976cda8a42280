#pragma once
// Check formula sides composed from picked cells: terms "JH(" report "," cell ")" or, for
// another unit or period, "DZJH(" report "," unit "," token "," cell ")", whole columns
// ("B1L") and rows ("HA5"), operators and coefficients "XS(...)"; the side check before a
// formula is saved; and the report's calculation formulas turned into check formulas.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "define/formula_services.h"
#include "items/check_formulas.h"
#include "sheet/cell_range.h"

namespace kq {

class Workbook;

// "JH(" report "," for the own report and period; "DZJH(" report "," unit "," token ","
// for any other unit ("11" is this unit) or period ("TQ" is this period).
QString CheckTermPrefix(const QString& report, const QString& unit = QStringLiteral("11"),
                        const QString& token = QStringLiteral("TQ"));

// Kinds "B", "F" and "C" of the frame's attribute records.
bool IsNumericCell(const Workbook& frame, int row, int column);

enum class RangeShape { WholeSheet, WholeColumns, WholeRows, SingleCell, Block };
RangeShape ShapeOf(const Workbook& frame, const CellRange& range);

// Letters and row of the numeric cells of the range, column by column, each top to bottom.
QStringList NumericCellsOf(const Workbook& frame, const CellRange& range);

// The term a picked range adds: a whole column or row holding a cell of kind "B" or "C"
// ("B1L", "HA5" from its first column or row) or a block of numeric cells joined by " + ";
// empty when the range adds nothing (a single cell, the whole sheet, no fitting cell).
QString PickedTerm(const Workbook& frame, const QString& prefix, const CellRange& range);
QString CellTerm(const QString& prefix, int row, int column);

// The side after an operator button: "+", "-", "*", "/" and ")" only after a term; "(" always.
QString WithOperator(const QString& side, QChar sign);
// The side times a coefficient: a trailing operator is dropped; an empty side stays empty.
QString WithCoefficient(const QString& side, const QString& coefficient);

// Empty when the side is a valid expression, else the erroneous position.
QString ValidateCheckExpression(const QString& text);

// Where a base report's cell stands; 0, 0 when the id is unknown.
using CellLocator = std::function<CellPlace(const QString& cellId, const QString& report)>;
CellPlace BaseCellPosition(const QString& cellId, const QString& report);

// A spreadsheet calculation formula in check notation, cells written with `prefix`.
QString ConvertCalculationFormula(const QString& formula, const QString& prefix,
                                  const CellLocator& locate = BaseCellPosition);

// Appends one check formula per calculation cell (kind "B" with a formula on sheet 1), named
// by its address, row by row; stops at the first cell whose name is already a formula's.
// Returns the appended formulas.
std::vector<CheckFormula> ImportCalculationFormulas(Workbook& frame, const QString& prefix,
                                                    const CellLocator& locate = BaseCellPosition);

}  // namespace kq
