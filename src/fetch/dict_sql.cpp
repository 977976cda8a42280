// SQL text of filters and of object sources.

#include "fetch/dict_parser.h"
#include "fetch/value_evaluator.h"

namespace kq {

namespace {

// The default covers ">=" and also any other kind passed in.
QString RelationText(int kind) {
  switch (kind) {
    case tk::kGreater: return QStringLiteral(">");
    case tk::kLess: return QStringLiteral("<");
    case tk::kEqual: return QStringLiteral("=");
    case tk::kNotEqual: return QStringLiteral("<>");
    case tk::kLessEqual: return QStringLiteral("<=");
    default: return QStringLiteral(">=");
  }
}

QString DoubleQuoted(const QString& text) {
  // Embedded double quotes are doubled, so a"b is written as "a""b".
  return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Writes a tree as SQL by recursing over it, building each node's text from its children's. In
// condition mode, fields become table.column and parameters become their values; in source mode,
// both stay as written.
class SqlWriter {
 public:
  // source: an object's source, where references stay as written and comparisons have no spaces.
  SqlWriter(DictParser& parser, const SourceDialect& dialect, bool source)
      : parser_(parser), dialect_(dialect), source_(source) {}

  QString Write(const DictToken& node) {
    using namespace tk;
    const auto sql = [&](const TokenPtr& child) { return Write(*child); };
    if (IsVariable(node.kind)) return Variable(node.kind);
    if (IsRelation(node.kind)) {
      // In source mode, comparisons are written without surrounding spaces, so "a>b" stays "a>b".
      const QString op = source_ ? RelationText(node.kind) : QLatin1Char(' ') + RelationText(node.kind) + QLatin1Char(' ');
      return sql(node.left) + op + sql(node.right);
    }
    switch (node.kind) {
      case kNot: return QStringLiteral(" NOT ") + sql(node.left);
      case kAnd: return sql(node.left) + QStringLiteral(" AND ") + sql(node.right);
      case kOr: return sql(node.left) + QStringLiteral(" OR ") + sql(node.right);
      case kLeftParen: return QLatin1Char('(') + sql(node.left) + QLatin1Char(')');
      // In source mode, LIKE is written as AND.
      case kLike: return sql(node.left) + (source_ ? QStringLiteral(" AND ") : QStringLiteral(" LIKE ")) + sql(node.right);
      case kMinus:
        // Only a date minus a date becomes a day difference; any other minus falls through and is
        // written with the node's own operator text between its operands.
        if (node.left->HasType(dt::kDate) && node.right->HasType(dt::kDate)) {
          return dialect_.DateDiffDays(sql(node.left), sql(node.right));
        }
        [[fallthrough]];
      case kPlus:
      case kTimes:
      case kDivide: return sql(node.left) + node.text + sql(node.right);
      case kNegate: return QLatin1Char('-') + sql(node.left);
      case kConcat: return dialect_.ConcatStrings(sql(node.left), sql(node.right));
      case kDateAdd: return dialect_.DateAddDays(sql(node.left), sql(node.right));
      case kTrue: return dialect_.TrueLiteral();
      case kFalse: return dialect_.FalseLiteral();
      case kInteger:
      case kReal:
      case kDoubleQuoted:
      case kSingleQuoted:
      case kObject: return node.text;
      case kDate: return dialect_.DateLiteral(node.text);
      case kTrim: return dialect_.TrimStr(sql(node.left));
      case kSubStr: return dialect_.SubStr(sql(node.left), sql(node.right), sql(node.third));
      case kYear: return dialect_.YearOf(sql(node.left));
      case kMonth: return dialect_.MonthOf(sql(node.left));
      case kDay: return dialect_.DayOf(sql(node.left));
      case kHour: return dialect_.HourOf(sql(node.left));
      case kMinute: return dialect_.MinuteOf(sql(node.left));
      case kSecond: return dialect_.SecondOf(sql(node.left));
      case kIsNull: return dialect_.IsNullTest(sql(node.left));
      case kIsNotNull: return dialect_.IsNotNullTest(sql(node.left));
      // The code is the text after the "F", upper-cased, so "fab" becomes the table name of AB, a
      // dot and the column name of AB.
      case kField: return source_ ? node.text : FieldSql(node.text.mid(1).toUpper());
      case kParameter: return source_ ? node.text : ParameterSql(parser_.GetVariable(node.text.mid(1).toUpper()));
      default: return ComputedValue(node);
    }
  }

 private:
  QString FieldSql(const QString& code) {
    return parser_.FieldTableName(code) + QLatin1Char('.') + parser_.FieldColumnName(code);
  }

  // A parameter without a value compares as LIKE, which the caller turns into a match of every row.
  QString ParameterSql(const QVariant& value) {
    // Combined with the spaced "=" of a comparison, this yields "x = LIKE", which ConditionSql
    // rewrites to "x LIKE '%'".
    if (!value.isValid() || value.isNull()) return QStringLiteral("LIKE");
    switch (value.typeId()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      // Numeric values are written bare; all other types are quoted by the dialect.
      case QMetaType::Double: return ValueText(value);
      default: return dialect_.QuoteString(ValueText(value));
    }
  }

  QString Variable(int kind) {
    const QVariant value = parser_.VariableValue(kind);
    if (tk::IsIntegerVariable(kind)) return ValueText(value);
    // Date variables are quoted by the dialect only in condition mode.
    if (tk::IsDateVariable(kind)) return source_ ? ValueText(value) : dialect_.QuoteString(ValueText(value));
    // String variables are double-quoted here, not through the dialect.
    return DoubleQuoted(ValueText(value));
  }

  // Functions that have no SQL of their own are computed and written as a literal.
  QString ComputedValue(const DictToken& node) {
    // The subtree is evaluated to a value, and the result is quoted only when the node is typed as
    // a string.
    const QString value = ValueText(ValueEvaluator(parser_, dialect_).Eval(node));
    return node.HasType(dt::kString) ? dialect_.QuoteString(value) : value;
  }

  DictParser& parser_;
  const SourceDialect& dialect_;
  bool source_;
};

}  // namespace

QString DictParser::ConditionSql(const DictToken* tree) {
  if (!tree || !dialect_) return {};
  // The replacement runs over the whole text, so it turns every comparison with a valueless
  // parameter into a match of every row.
  return SqlWriter(*this, *dialect_, false).Write(*tree).replace(QLatin1String("= LIKE"), QLatin1String("LIKE '%'"));
}

QString DictParser::SourceSql(const DictToken* tree) {
  if (!tree || !dialect_) return {};
  return SqlWriter(*this, *dialect_, true).Write(*tree);
}

}  // namespace kq
