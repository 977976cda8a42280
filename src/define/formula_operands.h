#pragma once
// A formula cut into operands at its operators + - * /, for the services that explain or
// rewrite a formula operand by operand. Operators inside a call's parentheses or inside a
// text literal do not cut: "SUM(B3:B5)" and "CHOOSE(它表数据,...)" stay whole operands,
// while grouping parentheses stay with the operand they touch: "(B3" and "C4)".

#include <QChar>
#include <QString>
#include <vector>

#include "calc/formula_syntax.h"

namespace kq {

struct FormulaPiece {
  QChar op;        // the operator in front of the operand; null for the first
  QString operand;
};

std::vector<FormulaPiece> SplitAtOperators(const QString& formula);

// An operand's grouping parentheses: leading "(" and trailing ")" that are not part of a call.
struct BareOperand {
  QString before;  // leading "(" (and spaces)
  QString core;
  QString after;   // trailing ")" (and spaces)
};
BareOperand StripGrouping(const QString& operand);

// A number such as "12", "0.5" or "1E3".
bool IsNumberText(const QString& text);

}  // namespace kq
