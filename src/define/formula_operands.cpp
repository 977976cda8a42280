/*
 * Cuts formula text into operator-led pieces and peels grouping parentheses off an operand, for
 * the services that explain formulas operand by operand. Both functions track parentheses and
 * quotes in a single pass over the text.
 */
#include "define/formula_operands.h"

#include <algorithm>

namespace kq {

std::vector<FormulaPiece> SplitAtOperators(const QString& formula) {
  // A formula with no operators, or an empty one, still gives one piece with a null operator.
  std::vector<FormulaPiece> pieces{{QChar(), QString()}};
  std::vector<bool> openCalls;  // per open parenthesis: whether it opens a call
  bool inLiteral = false;
  for (qsizetype i = 0; i < formula.size(); ++i) {
    const QChar c = formula[i];
    QString& operand = pieces.back().operand;
    if (c == u'"') {
      inLiteral = !inLiteral;
    } else if (!inLiteral && c == u'(') {
      // A "(" opens a call when the operand so far ends in a name character: "SUM(" does, "(B3"
      // does not. An operator cuts only when no open call is on the stack.
      openCalls.push_back(!operand.isEmpty() && IsNameChar(operand.back()));
    } else if (!inLiteral && c == u')') {
      // An unmatched ")" is kept in the operand without popping anything.
      if (!openCalls.empty()) openCalls.pop_back();
    } else if (!inLiteral && IsOperator(c) && std::find(openCalls.begin(), openCalls.end(), true) == openCalls.end()) {
      pieces.push_back({c, QString()});
      continue;
    }
    operand += c;
  }
  return pieces;
}

BareOperand StripGrouping(const QString& operand) {
  qsizetype start = 0;
  while (start < operand.size() && (operand[start] == u'(' || operand[start].isSpace())) ++start;
  qsizetype end = operand.size();
  // A trailing ")" closes a call when the core still holds an unmatched "(".
  auto openCount = [&](qsizetype to) {
    int depth = 0;
    for (qsizetype i = start; i < to; ++i) {
      if (operand[i] == u'(') ++depth;
      if (operand[i] == u')') --depth;
    }
    return depth;
  };
  while (end > start && (operand[end - 1].isSpace() || (operand[end - 1] == u')' && openCount(end - 1) <= 0))) --end;
  return {operand.left(start), operand.mid(start, end - start), operand.mid(end)};
}

bool IsNumberText(const QString& text) {
  bool ok = false;
  text.trimmed().toDouble(&ok);
  return ok;
}

}  // namespace kq
