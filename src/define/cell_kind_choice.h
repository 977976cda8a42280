#pragma once
// The choices of the cell-kind dialog: what a cell's kind preselects, which kind the choices
// make, the label text a label choice brings, and the question for an unfinished choice.

#include <QString>
#include <optional>

#include "calc/cell_attribute.h"

namespace kq {

enum class KindGroup { None, Label, RowNumber, Formula, Input };
enum class KindDetail { None, PlainLabel, UnitLabel, PeriodLabel, TextFormula, NumberFormula, TextInput, NumberInput };
enum class FormulaMode { None, Calculation, Fetch };

struct KindChoice {
  KindGroup group = KindGroup::None;
  KindDetail detail = KindDetail::None;
  FormulaMode mode = FormulaMode::None;
  friend bool operator==(const KindChoice&, const KindChoice&) = default;
};

// What a cell of `kind` showing `text` preselects.
KindChoice ChoiceForCell(std::optional<CellKind> kind, const QString& text);

// The question asked when a dependent choice is missing; empty when the choice is complete.
QString MissingChoiceQuestion(const KindChoice& choice);

// The kind of a complete choice.
CellKind KindOfChoice(const KindChoice& choice);

// The text a label choice writes into the cells: "编制单位:DW", the period pattern of the
// report's time kind, or empty for a plain label.
QString LabelTextOfChoice(const KindChoice& choice, const QString& timeKind);

}  // namespace kq
