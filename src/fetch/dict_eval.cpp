// Values of names and paths.

#include <algorithm>

#include "fetch/dict_parser.h"
#include "fetch/value_evaluator.h"

namespace kq {

namespace {

bool AllDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A view name ending in a month and year the wrong way round (VIEW1203) is written year
// first (VIEW0312).
QString YearFirstView(const QString& name) {
  // The last four characters must be digits, and names shorter than four characters are left
  // alone.
  if (!name.contains(QLatin1String("VIEW")) || name.size() < 4) return name;
  const QString digits = name.right(4);
  if (!AllDigits(digits)) return name;
  const QString ab = digits.left(2);
  const QString cd = digits.right(2);
  // Swapped only when the last two digits are smaller than the two before them, so equal pairs
  // stay as written.
  if (cd.toInt() >= ab.toInt()) return name;
  return name.left(name.size() - 4) + cd + ab;
}

bool IsSingleLiteral(const DictToken& tree) {
  return tree.kind == tk::kDoubleQuoted || tree.kind == tk::kSingleQuoted;
}

}  // namespace

QString DictParser::EvalValue(const DictToken* tree) {
  if (!tree || !dialect_) return {};
  ValueEvaluator evaluator(*this, *dialect_);
  // The name is upper-cased before the view rule runs, so a lower-case "view" in the value is also
  // rewritten.
  return YearFirstView(ValueText(evaluator.Eval(*tree)).toUpper());
}

QString DictParser::FieldColumnName(const QString& code) {
  const std::optional<FieldNaming> naming = FieldNames(code);
  if (!naming || !naming->nameExpression) return code;
  const DictToken& name = *naming->nameExpression;
  // A literal name of type '0' is used with its quotes stripped and is not evaluated, so it keeps
  // its case and skips the view rule.
  if (naming->nameType == QLatin1Char('0') && IsSingleLiteral(name)) return name.text.mid(1, name.text.size() - 2);
  // If the evaluation reaches this same field again, the bare code is returned, which ends the
  // cycle instead of recursing forever.
  if (fieldsBeingNamed_.contains(code)) return code;
  fieldsBeingNamed_.append(code);
  const QString column = EvalValue(&name);
  // The code is popped after evaluating, so a later lookup of the same field is evaluated
  // normally.
  fieldsBeingNamed_.removeLast();
  return column;
}

QString DictParser::FieldTableName(const QString& code) {
  const std::optional<FieldNaming> naming = FieldNames(code);
  return naming ? EvalValue(naming->tableNameExpression) : QString();
}

}  // namespace kq
