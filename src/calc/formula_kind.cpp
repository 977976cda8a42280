/*
 * Classifies a formula by evaluating TYPE() of it through the book's own evaluator, after fetch
 * calls are replaced by constants of their type, then maps the TYPE code to the editor's kind
 * letter.
 */
#include "calc/formula_kind.h"

#include "calc/formula_syntax.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

// Where the reduced formula is taken to stand: relative references resolve from there.
constexpr int kProbeRow = 100;
constexpr int kProbeCol = 1;

// Results of TYPE().
constexpr int kTypeNumber = 1;
constexpr int kTypeText = 2;
constexpr int kTypeLogical = 4;
constexpr int kTypeError = 16;

}  // namespace

QString ReduceFetchCalls(const QString& formula) {
  const QString numbers = ReplaceCalls(formula, QStringLiteral("N"), [](const CallSpan&) { return QStringLiteral("1"); });
  // N calls go first, so a T nested inside an N has already vanished with it.
  return ReplaceCalls(numbers, QStringLiteral("T"), [](const CallSpan&) { return QStringLiteral("\"\""); });
}

QChar FormulaKindOf(Workbook& book, const QString& formula) {
  QString body = formula.trimmed();
  if (body.startsWith(u'=')) body.remove(0, 1);
  CellValue type;
  try {
    // Wrapping the body in TYPE( ) makes the evaluator return the type code instead of the value.
    type = book.evaluate(QStringLiteral("TYPE(") + ReduceFetchCalls(body) + u')', book.Sheet(), kProbeRow,
                         kProbeCol);
  } catch (const FormulaError&) {
    return u'W';
  }
  if (!type.isNumber()) return u' ';
  switch (static_cast<int>(type.asNumber())) {
    case kTypeNumber: return u'B';
    case kTypeText: return u'A';
    case kTypeLogical:
    case kTypeError: return u'W';
    default: return u' ';
  }
}

}  // namespace kq
