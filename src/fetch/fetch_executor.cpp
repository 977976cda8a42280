/*
 * Runs each statement of the built fetch on its cached connection and reads one column of the
 * first row, chosen by the statement's kind letter. The values are gathered per reference name:
 * numbers are summed as whole ten-thousandths, and other kinds keep the last non-null read.
 * Without compounds, the result is the value of the first reference in key order. With compounds,
 * CompoundEvaluator walks the current source's expression tree over those values, and the result
 * is rounded to four decimals. Any failing step returns an empty value with an error text.
 */
#include "fetch/fetch_executor.h"

#include <QSqlError>
#include <cmath>
#include <map>

namespace kq {

namespace {

// The column of the five-column value row that holds a kind's value.
int ValueColumn(QChar kind) {
  // Kinds other than I, R, S and D, such as the logical kind, all read the last column.
  switch (kind.unicode()) {
    case 'I': return 0;
    case 'R': return 1;
    case 'S': return 2;
    case 'D': return 3;
    default: return 4;
  }
}

bool IsNumberKind(QChar kind) { return kind == QLatin1Char('I') || kind == QLatin1Char('R'); }

// Example: 2.123456 becomes 21234.56, rounds to 21235 and returns as 2.1235.
double Rounded(double value) { return std::round(value * 10000.0) / 10000.0; }

// The value of each reference, numbers kept in ten-thousandths so that summing years never drifts.
struct ReferenceValue {
  bool number = true;
  qint64 tenThousandths = 0;
  QVariant other;
  // Example: 12345 ten-thousandths come back as 1.2345. A non-number reference returns its last
  // read value unchanged.
  QVariant Value() const { return number ? QVariant(static_cast<double>(tenThousandths) / 10000.0) : other; }
};

class CompoundEvaluator {
 public:
  explicit CompoundEvaluator(const std::map<QString, ReferenceValue>& values) : values_(values) {}

  std::optional<double> Eval(const DictToken& node) {
    // A null child gives no value, so a missing operand makes the whole expression fail.
    const auto eval = [this](const TokenPtr& child) { return child ? Eval(*child) : std::nullopt; };
    switch (node.kind) {
      case tk::kInteger:
      case tk::kReal: return node.text.toDouble();
      case tk::kField:
      case tk::kObject: {
        // The first character of the token text is dropped and the rest is upper-cased behind "F"
        // or "O". That matches the upper-case reference keys in values_.
        const QString name = (node.kind == tk::kField ? QStringLiteral("F") : QStringLiteral("O")) + node.text.mid(1).toUpper();
        const auto found = values_.find(name);
        // A reference with no entry counts as zero instead of failing the evaluation.
        if (found == values_.end()) return 0.0;
        return found->second.Value().toDouble();
      }
      case tk::kLeftParen: return eval(node.left);
      case tk::kNegate: {
        const std::optional<double> operand = eval(node.left);
        if (!operand) return std::nullopt;
        return -*operand;
      }
      case tk::kPlus:
      case tk::kMinus:
      case tk::kTimes:
      case tk::kDivide: {
        const std::optional<double> left = eval(node.left);
        const std::optional<double> right = eval(node.right);
        if (!left || !right) return std::nullopt;
        if (node.kind == tk::kPlus) return *left + *right;
        if (node.kind == tk::kMinus) return *left - *right;
        if (node.kind == tk::kTimes) return *left * *right;
        // Only an exact zero divisor is caught. The error text is kept in error for RunFetch to
        // return.
        if (*right == 0) {
          error = QStringLiteral("取数公式的除数为零");
          return std::nullopt;
        }
        return *left / *right;
      }
      // Any token that is not a number, reference, bracket or arithmetic operator ends evaluation,
      // and the error names its text.
      default:
        error = QStringLiteral("取数来源的表达式不是算术式：") + node.text;
        return std::nullopt;
    }
  }

  QString error;

 private:
  const std::map<QString, ReferenceValue>& values_;
};

}  // namespace

FetchOutcome RunFetch(FetchEngine& engine) {
  if (engine.External()) return RunExternalFetch(*engine.External());
  std::map<QString, ReferenceValue> values;
  for (const FetchStatement& statement : engine.Statements()) {
    const std::optional<QSqlDatabase> connection = engine.CachedConnection(statement.connectionKey);
    // A missing connection ends the whole run, and values gathered so far are dropped.
    if (!connection) return {{}, QStringLiteral("没有到取数数据库的连接：") + statement.connectionKey};
    std::optional<QSqlQuery> query = engine.OpenOnConnection(*connection, statement.sql);
    if (!query) {
      // The statement is executed again on a plain query only to obtain the database's error text.
      QSqlQuery failed(*connection);
      failed.exec(statement.sql);
      return {{}, QStringLiteral("取数语句出错：") + statement.sql + QStringLiteral("\n") + failed.lastError().text()};
    }
    // operator[] creates the entry before any row is read, so a reference with no rows still
    // exists, with value zero or null. The kind of the last statement for a reference decides
    // whether it is a number.
    ReferenceValue& value = values[statement.reference];
    value.number = IsNumberKind(statement.kind);
    // Only the first row counts. An empty result leaves the reference as it was.
    if (!query->next()) continue;
    const QVariant read = query->value(ValueColumn(statement.kind));
    if (read.isNull()) continue;
    if (value.number) {
      // Each read is rounded to whole ten-thousandths before summing, so 0.1 plus 0.2 gives 1000 +
      // 2000 = 3000, which is exactly 0.3.
      value.tenThousandths += std::llround(read.toDouble() * 10000.0);
    } else {
      value.other = read;
    }
  }
  const DictSource* source = engine.CurrentSource();
  if (engine.Compounds().empty()) {
    // No statements means success with a null value.
    if (values.empty()) return {{}, {}};
    // The first reference is the one with the smallest name in std::map order, not the first
    // statement run.
    return {values.begin()->second.Value(), {}};
  }
  if (!source || !source->expression) return {{}, QStringLiteral("没有取数来源")};
  CompoundEvaluator evaluator(values);
  const std::optional<double> result = evaluator.Eval(*source->expression);
  if (!result) return {{}, evaluator.error};
  // Only compound results are rounded here. Plain numbers are already held in ten-thousandths.
  return {Rounded(*result), {}};
}

}  // namespace kq
