#pragma once
// Formula text <-> compiled code (engine internal).

#include "sheet/internal/formula_code.h"

#include <QString>
#include <QStringView>
#include <cstdint>

namespace kq {

class Worksheet;

// What the parser needs from the book: sheets and defined names by their spelling.
class FormulaSymbols {
 public:
  virtual ~FormulaSymbols() = default;
  virtual Worksheet* sheetByName(QStringView name) = 0;  // nullptr when absent
  virtual std::uint32_t nameId(QStringView name) = 0;    // creates an entry when new
  virtual QString nameText(std::uint32_t id) const = 0;
};

// Compiles a formula (without the leading "=") written on `sheet`. Throws FormulaError.
CompiledFormula CompileFormula(QStringView text, Worksheet* sheet, FormulaSymbols& symbols);

// The formula text of compiled code (without "="); sheet prefixes where they were written.
QString RenderFormula(const CompiledFormula& code, const FormulaSymbols& symbols);

// Sheet name as written in a reference: quoted when it is not a plain word.
QString QuoteSheetName(const QString& name);

}  // namespace kq
