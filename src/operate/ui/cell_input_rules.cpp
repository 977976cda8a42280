/*
 * Filters and parses what an operator types or pastes into a cell, according to the cell's kind.
 */
#include "operate/ui/cell_input_rules.h"

#include "sheet/cell_value.h"

namespace kq {

QString AcceptedTypedText(std::optional<CellKind> kind, const QString& typed) {
  if (!kind) return {};
  if (IsTextKind(*kind)) return typed;
  if (!IsNumericKind(*kind)) return {};
  QString kept;
  for (const QChar c : typed) {
    // Characters are kept one by one, so "12a3" gives "123"; whether the result reads as a number
    // is left to IsAcceptedNumericEntry.
    if (c.isDigit() || QStringLiteral("*+-./").contains(c)) kept += c;
  }
  return kept;
}

bool IsLockedKind(std::optional<CellKind> kind) {
  return kind == CellKind::Label || kind == CellKind::RowNumber;
}

bool IsStoredOnEndEdit(std::optional<CellKind> kind) {
  return kind && (IsNumericKind(*kind) || *kind == CellKind::TextInput);
}

bool IsAcceptedNumericEntry(const QString& text) { return ParseNumberEntry(text.trimmed()).has_value(); }

std::optional<double> PastedNumber(const QString& text) {
  QString digits = text.trimmed();
  // Only commas are removed, so "1,264.50" is parsed as "1264.50"; a blank text gives std::nullopt
  // without parsing.
  digits.remove(u',');
  if (digits.isEmpty()) return std::nullopt;
  return ParseNumberEntry(digits);
}

}  // namespace kq
