/*
 * Judges one check formula from its two expanded sides. A scalar side is evaluated once in a
 * scratch workbook, while vector sides are evaluated at each position, with every vector call
 * replaced by its value there. Judge turns both shown values into integers at a common number of
 * decimals, so the difference and the comparison are exact at the shown precision. A side without
 * a number fails the check and shows its own text as the difference.
 */
#include "calc/audit/check_comparison.h"

#include <algorithm>
#include <optional>
#include <set>

#include "calc/audit/check_numbers.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

// Vector positions are always judged at 3 decimals instead of at places derived from the values.
constexpr int kVectorDecimals = 3;

// The value of a side as the spreadsheet computes it: a number text, or the text of what
// the spreadsheet gave instead (an error such as "#NAME?").
struct SideValue {
  QString text;
  bool number = false;
};

SideValue Evaluate(Workbook& scratch, const QString& expression) {
  // A blank side, like an empty result, counts as the number 0.
  if (expression.trimmed().isEmpty()) return {QStringLiteral("0"), true};
  try {
    const CellValue value = scratch.evaluate(expression);
    if (value.isNumber()) return {CheckValueText(value.asNumber()), true};
    if (value.isEmpty()) return {QStringLiteral("0"), true};
    // An error keeps its own text, any other non-number result becomes "#VALUE!", and a formula
    // the workbook rejects becomes "#NAME?".
    if (value.isError()) return {value.toString(), false};
    return {QStringLiteral("#VALUE!"), false};
  } catch (const FormulaError&) {
    return {QStringLiteral("#NAME?"), false};
  }
}

// The shown value in whole units of the last decimal place; false for a side without a number.
bool Scaled(const SideValue& side, int places, qint64& scaled) {
  if (!side.number) return false;
  const std::optional<qint64> value = ScaledValue(side.text, places);
  scaled = value.value_or(0);
  return value.has_value();
}

CheckOutcome Judge(const SideValue& left, const QString& op, const SideValue& right, std::optional<int> decimals) {
  // Without a given count, the places come from CheckDecimals over both value texts.
  const int places = decimals.value_or(CheckDecimals(left.text, right.text));
  qint64 l = 0;
  qint64 r = 0;
  const bool leftNumber = Scaled(left, places, l);
  const bool rightNumber = Scaled(right, places, r);
  CheckOutcome outcome;
  outcome.leftValue = leftNumber ? FixedText(l, places) : left.text;
  outcome.rightValue = rightNumber ? FixedText(r, places) : right.text;
  if (!leftNumber || !rightNumber) {
    // The difference shows the text of the side that is not a number, preferring the left one. For
    // example, a left "#NAME?" beside a right "#DIV/0!" gives "#NAME?".
    outcome.difference = leftNumber ? right.text : left.text;
    return outcome;
  }
  outcome.difference = FixedText(l - r, places);
  // An operator for which CompareValues gives no answer counts as failed.
  outcome.passed = CompareValues(op, l, r).value_or(false);
  return outcome;
}

// The side at one position: every vector call replaced by its value there ("0" without one).
QString AtPosition(const ExpandedSide& side, int position) {
  QString text = side.text;
  for (const ExpandedSide::VectorCall& call : side.vectors) {
    const auto value = call.values.find(position);
    const QString number = value == call.values.end() ? QStringLiteral("0") : value->second;
    // Each value is wrapped in parentheses so a sign keeps its precedence: "-3" placed before "*2"
    // gives "(-3)*2". Every occurrence of the call text is replaced.
    text.replace(call.callText, u'(' + number + u')');
  }
  return text;
}

std::set<int> Positions(const ExpandedSide& side) {
  std::set<int> positions;
  for (const ExpandedSide::VectorCall& call : side.vectors) {
    for (const auto& entry : call.values) positions.insert(entry.first);
  }
  return positions;
}

CheckOutcome CompareVectors(Workbook& scratch, const ExpandedSide& left, const QString& op,
                            const ExpandedSide& right) {
  std::set<int> positions = Positions(left);
  positions.merge(Positions(right));
  // When no call has any values, position 1 alone is judged, with every call read as 0.
  if (positions.empty()) positions.insert(1);
  CheckOutcome outcome;
  for (const int position : positions) {
    outcome = Judge(Evaluate(scratch, AtPosition(left, position)), op, Evaluate(scratch, AtPosition(right, position)),
                    kVectorDecimals);
    // The outcome is that of the first failing position, or of the last position when all pass.
    if (!outcome.passed) break;
  }
  return outcome;
}

}  // namespace

CheckOutcome CompareSides(const ExpandedSide& left, const QString& op, const ExpandedSide& right) {
  Workbook scratch;
  // With no vector on either side, each side is evaluated once and the decimals are derived from
  // the values.
  if (!left.isVector() && !right.isVector()) {
    return Judge(Evaluate(scratch, left.text), op, Evaluate(scratch, right.text), std::nullopt);
  }
  const bool crossed = left.isVector() && right.isVector() && left.vectorKind() != right.vectorKind();
  const bool mixed = std::any_of(left.vectors.begin(), left.vectors.end(),
                                 [&](const auto& call) { return call.kind != left.vectorKind(); }) ||
                     std::any_of(right.vectors.begin(), right.vectors.end(),
                                 [&](const auto& call) { return call.kind != right.vectorKind(); });
  // Vector sides of different kinds, or one side mixing kinds, cannot be matched position by
  // position, so every shown value is "#VALUE!" and the check fails.
  if (crossed || mixed) {
    const QString error = QStringLiteral("#VALUE!");
    return {error, error, error, false};
  }
  return CompareVectors(scratch, left, op, right);
}

}  // namespace kq
