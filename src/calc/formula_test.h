#pragma once
// The symbol check of the formula dialog: every cell a formula names must be a data or
// formula cell of the report, and the formula is rewritten into a test text of constants
// that the editor then classifies with FormulaKindOf.

#include <QString>

namespace kq {

class Workbook;

struct FormulaCheck {
  QString message;   // empty when the formula passed; else the text of the "提示:" box
  QString testText;  // the formula with its calls and cells replaced by constants

  bool ok() const { return message.isEmpty(); }
};

FormulaCheck TestFormula(const Workbook& book, const QString& formula);

}  // namespace kq
