#pragma once
// Cell kinds and formulas as the definition editor sets them: the attribute record, what the
// cell may keep, its colour and number format, and what may be typed into it.

#include <QColor>
#include <QString>
#include <optional>

#include "calc/cell_attribute.h"
#include "sheet/cell_range.h"

namespace kq {

class Workbook;

// The background a kind gives its cells on the face; an invalid colour for "1" (no pattern).
QColor KindColour(std::optional<CellKind> kind);

// Colour and number format of one face cell after its kind was set.
void ApplyKindLook(Workbook& book, int row, int column, std::optional<CellKind> kind);

// Writes `kind` into the record of every cell of `range` inside the report area (a cell
// without a record gets a new one), clears what the old kind held and the new one cannot
// keep, and sets the look. Returns the number of cells whose kind changed.
int SetCellKind(Workbook& book, const CellRange& range, CellKind kind);

// A finished edit of a cell of that kind: row numbers take digits, "-" and "_"; numeric
// inputs a number with an optional leading sign. Other kinds are not checked.
bool IsAcceptedDefinitionEntry(std::optional<CellKind> kind, const QString& text);
// A typed character, given the text the cell holds so far.
bool IsAcceptedDefinitionKey(std::optional<CellKind> kind, const QString& typed, const QString& sofar);

enum class FormulaWrite { Written, Cleared, TypeMismatch };

// A calculation formula for the cell: classified on its test text (TestFormula) and written
// as a numeric (kind B) or text (kind A) formula; an empty formula clears the cell.
FormulaWrite WriteCellFormula(Workbook& book, int row, int column, const QString& formula);

// The face cell's formula is removed from the per-unit sheets "SHEET_<unit>" (not from the
// balance formulas).
void ClearUnitFormulas(Workbook& book, int row, int column);

}  // namespace kq
