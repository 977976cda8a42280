/*
 * Evaluates parsed expression trees of DictToken nodes into QVariant values. Eval dispatches on
 * the token kind. Variables, fields and parameters resolve through the DictParser. Literals,
 * concatenation, LIKE, null tests and date work on non-date values become text from the
 * SourceDialect. Arithmetic, comparisons, date parts and string functions are computed directly
 * when the operand values allow it. Holds turns a value into a truth value for IF, CASE, NOT, AND
 * and OR. ValueText gives the common text form wherever a value is compared as text, joined or
 * handed to the dialect.
 */
#include "fetch/value_evaluator.h"

#include <algorithm>
#include <cmath>

namespace kq {

namespace {

// Codes 1 to 32 count as blank and NUL does not, so trimming stops at a NUL character.
bool IsBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

QString TrimLeft(const QString& text) {
  qsizetype begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  return text.mid(begin);
}

QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  return text.left(end);
}

bool IsDateValue(const QVariant& value) {
  return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

}  // namespace

// A null QVariant gives an empty string, and a double is written with 15 significant digits, so
// 0.1 gives "0.1".
QString ValueText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    default: return value.toString();
  }
}

// The literal kinds are decided without evaluation. A bool value is used directly; any other value
// holds only when its text is "TRUE" in any case, so "1" does not hold.
bool ValueEvaluator::Holds(const DictToken& condition) {
  if (condition.kind == tk::kTrue) return true;
  if (condition.kind == tk::kFalse) return false;
  const QVariant value = Eval(condition);
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  return ValueText(value).toUpper() == QLatin1String("TRUE");
}

QVariant ValueEvaluator::Eval(const DictToken& node) {
  using namespace tk;
  // Variables, relations and date parts are matched by kind group before the switch.
  if (IsVariable(node.kind)) return parser_.VariableValue(node.kind);
  if (IsRelation(node.kind)) return Compare(node);
  if (IsDatePart(node.kind)) return DatePartOf(node);
  switch (node.kind) {
    case kPlus:
    case kMinus:
    case kTimes:
    case kDivide: return Arithmetic(node);
    // Integer and real operands are negated as numbers; anything else gets a leading "-", so text
    // AMT gives "-AMT".
    case kNegate: {
      const QVariant operand = Eval(*node.left);
      if (node.left->HasType(dt::kInteger)) return -operand.toLongLong();
      if (node.left->HasType(dt::kReal)) return -operand.toDouble();
      return QLatin1Char('-') + ValueText(operand);
    }
    case kNot: return !Holds(*node.left);
    // C++ && and || leave the right side unevaluated once the left decides.
    case kAnd: return Holds(*node.left) && Holds(*node.right);
    case kOr: return Holds(*node.left) || Holds(*node.right);
    case kLeftParen: return Eval(*node.left);
    case kConcat: return dialect_.ConcatStrings(ValueText(Eval(*node.left)), ValueText(Eval(*node.right)));
    case kLike: return ValueText(Eval(*node.left)) + QStringLiteral(" LIKE ") + ValueText(Eval(*node.right));
    case kTrue: return dialect_.TrueLiteral();
    case kFalse: return dialect_.FalseLiteral();
    // Numbers stay as their token text; Arithmetic and Compare convert them.
    case kInteger:
    case kReal: return node.text;
    case kDoubleQuoted:
    case kSingleQuoted: return dialect_.Unquote(node.text);
    case kDate: return dialect_.DateLiteral(node.text);
    // The first character of the token text is dropped and the rest uppercased before the lookup.
    case kField: return parser_.FieldColumnName(node.text.mid(1).toUpper());
    case kParameter: return parser_.GetVariable(node.text.mid(1).toUpper());
    case kObject: return node.text;
    default: return Function(node);
  }
}

// Date minus date counts days from right to left, so the 10th minus the 3rd gives 7. A date-typed
// operand whose values are not both dates goes to the dialect's DateDiffDays. Integer-typed +, -
// and * use 64-bit integers. Division always uses doubles, so 7/2 gives 3.5, and a zero divisor
// gives a null QVariant.
QVariant ValueEvaluator::Arithmetic(const DictToken& node) {
  const QVariant left = Eval(*node.left);
  const QVariant right = Eval(*node.right);
  if (node.kind == tk::kMinus && IsDateValue(left) && IsDateValue(right)) {
    return static_cast<qlonglong>(right.toDate().daysTo(left.toDate()));
  }
  if (node.left->HasType(dt::kDate) || node.right->HasType(dt::kDate)) {
    return dialect_.DateDiffDays(ValueText(left), ValueText(right));
  }
  if (node.kind != tk::kDivide && node.HasType(dt::kInteger)) {
    const qlonglong a = left.toLongLong();
    const qlonglong b = right.toLongLong();
    switch (node.kind) {
      case tk::kPlus: return a + b;
      case tk::kMinus: return a - b;
      default: return a * b;
    }
  }
  const double a = left.toDouble();
  const double b = right.toDouble();
  switch (node.kind) {
    case tk::kPlus: return a + b;
    case tk::kMinus: return a - b;
    case tk::kTimes: return a * b;
    default: return b == 0 ? QVariant() : QVariant(a / b);
  }
}

// Numeric operands compare as doubles; anything else compares as case-sensitive ordinal text,
// where "10" sorts before "9". Any relation kind not listed falls to >=.
bool ValueEvaluator::Compare(const DictToken& node) {
  const QVariant left = Eval(*node.left);
  const QVariant right = Eval(*node.right);
  int order = 0;
  if (node.left->IsNumeric() && node.right->IsNumeric()) {
    const double a = left.toDouble();
    const double b = right.toDouble();
    order = a < b ? -1 : (a > b ? 1 : 0);
  } else {
    order = ValueText(left).compare(ValueText(right));
  }
  switch (node.kind) {
    case tk::kGreater: return order > 0;
    case tk::kLess: return order < 0;
    case tk::kEqual: return order == 0;
    case tk::kNotEqual: return order != 0;
    case tk::kLessEqual: return order <= 0;
    default: return order >= 0;
  }
}

QVariant ValueEvaluator::DatePartOf(const DictToken& node) {
  const QVariant operand = Eval(*node.left);
  const QString text = ValueText(operand);
  // For a value that is not a date, the dialect builds the part from its text.
  if (!IsDateValue(operand)) {
    switch (node.kind) {
      case tk::kYear: return dialect_.YearOf(text);
      case tk::kMonth: return dialect_.MonthOf(text);
      case tk::kDay: return dialect_.DayOf(text);
      case tk::kHour: return dialect_.HourOf(text);
      case tk::kMinute: return dialect_.MinuteOf(text);
      default: return dialect_.SecondOf(text);
    }
  }
  // A QDate becomes a QDateTime at midnight, so hour, minute and second give 0.
  const QDateTime moment = operand.toDateTime();
  switch (node.kind) {
    case tk::kYear: return moment.date().year();
    case tk::kMonth: return moment.date().month();
    case tk::kDay: return moment.date().day();
    case tk::kHour: return moment.time().hour();
    case tk::kMinute: return moment.time().minute();
    default: return moment.time().second();
  }
}

QVariant ValueEvaluator::Function(const DictToken& node) {
  using namespace tk;
  const auto argument = [&](const TokenPtr& child) { return ValueText(Eval(*child)); };
  switch (node.kind) {
    // Only the chosen branch is evaluated.
    case kIf: return Holds(*node.left) ? Eval(*node.right) : Eval(*node.third);
    case kCase:
      // The condition/value pairs are chained through third. The first pair whose condition holds
      // gives the value; when none holds, the result is null.
      for (const DictToken* pair = node.left.get(); pair; pair = pair->third.get()) {
        if (Holds(*pair->left)) return Eval(*pair->right);
      }
      return {};
    case kTrim: return TrimLeft(TrimRight(argument(node.left)));
    case kLTrim: return TrimLeft(argument(node.left));
    case kRTrim: return TrimRight(argument(node.left));
    // A negative count is clamped to 0 and gives an empty string.
    case kRight: return argument(node.left).right(std::max<qlonglong>(0, Eval(*node.right).toLongLong()));
    case kLen: return static_cast<qlonglong>(argument(node.left).size());
    // The first argument is searched for in the second. The result is 1-based, so LPOS("B","ABC")
    // gives 2, and a miss gives 0.
    case kLPos: return static_cast<qlonglong>(argument(node.right).indexOf(argument(node.left)) + 1);
    case kRPos: return static_cast<qlonglong>(argument(node.right).lastIndexOf(argument(node.left)) + 1);
    // Text that is not an integer gives 0.
    case kInt: return argument(node.left).trimmed().toLongLong();
    // Truncates toward zero, so -2.7 gives -2.
    case kTrunc: return static_cast<qlonglong>(std::trunc(Eval(*node.left).toDouble()));
    case kStr: {
      const QString number = argument(node.left);
      if (!node.right) return number;
      const qlonglong width = std::max<qlonglong>(0, Eval(*node.right).toLongLong());
      // With width 5, "123" gives "00123"; with width 4, "123456" gives "1234".
      return number.size() > width ? number.left(width) : number.rightJustified(width, QLatin1Char('0'));
    }
    case kAliasDbName: return parser_.AliasDatabaseName(argument(node.left));
    case kSubStr: return dialect_.SubStr(argument(node.left), argument(node.right), argument(node.third));
    case kDateAdd: {
      const QVariant date = Eval(*node.left);
      // Date values move by whole days directly; other values become dialect text.
      if (IsDateValue(date)) return date.toDate().addDays(Eval(*node.right).toLongLong());
      return dialect_.DateAddDays(ValueText(date), argument(node.right));
    }
    case kIsNull: return dialect_.IsNullTest(argument(node.left));
    case kIsNotNull: return dialect_.IsNotNullTest(argument(node.left));
    default: return {};
  }
}

}  // namespace kq
