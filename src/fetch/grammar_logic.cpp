// Logical, numeric and date expressions of sources and conditions.

#include "fetch/expr_grammar.h"

namespace kq {

using namespace node_type;

namespace {

// Division always gives a real result, and so does any real operand. For example, 7/2 is kR and
// 3+4 is kQ.
QChar ArithmeticType(int op, const DictToken& left, const DictToken& right) {
  const bool real = op == tk::kDivide || left.HasType(dt::kReal) || right.HasType(dt::kReal);
  return real ? kR : kQ;
}

}  // namespace

// OR binds more loosely than AND and groups from the left, so "a OR b OR c" becomes (a OR b) OR c.
TokenPtr ExprGrammar::LogExpr() {
  const int start = pos_;
  TokenPtr left = AndExpr();
  if (!left) return Fail(start);
  while (Peek().kind == tk::kOr) {
    const DictToken& op = Take();
    TokenPtr right = AndExpr();
    if (!right) return Fail(start);
    left = Node(op, tk::kOr, kP, std::move(left), std::move(right));
  }
  return left;
}

TokenPtr ExprGrammar::AndExpr() {
  const int start = pos_;
  TokenPtr left = LogFactor();
  if (!left) return Fail(start);
  while (Peek().kind == tk::kAnd) {
    const DictToken& op = Take();
    TokenPtr right = LogFactor();
    if (!right) return Fail(start);
    left = Node(op, tk::kAnd, kP, std::move(left), std::move(right));
  }
  return left;
}

// Nesting is checked before anything is taken, so too deep an input fails without consuming
// tokens.
TokenPtr ExprGrammar::LogFactor() {
  const int start = pos_;
  const Nesting nesting(*this);
  if (nesting.refused()) return Fail(start);
  const DictToken& token = Peek();
  switch (token.kind) {
    case tk::kIsNull:
    // ISNULL and ISNOTNULL are parsed as a call whose single operand can be of any type.
    case tk::kIsNotNull: return Call({&ExprGrammar::NullTestOperand}, kP);
    case tk::kNot: {
      Take();
      // NOT applies to a whole logical factor, so "NOT NOT a" nests two NOT nodes.
      TokenPtr operand = LogFactor();
      if (!operand) return Fail(start);
      return Node(token, tk::kNot, kP, std::move(operand));
    }
    case tk::kLeftParen: {
      Take();
      // A parenthesis is first tried as a logical group. A missing ")" records an error, but the
      // code still falls through to try the comparisons below.
      if (TokenPtr inner = LogExpr()) {
        if (Accept(tk::kRightParen)) return Node(token, tk::kLeftParen, kP, std::move(inner));
        Error(Peek(), Peek().text + QStringLiteral("不是一个可配对的右括号!"));
      }
      pos_ = start;  // perhaps a parenthesised operand of a comparison
      break;
    }
    case tk::kField:
      // A field is a logical leaf only when its own type is logical. Other fields go on to the
      // comparisons.
      if (token.HasType(dt::kLogical)) return Leaf(Take(), kP);
      break;
    case tk::kError: return Fail(start);
    default: break;
  }
  // The comparisons are tried numeric, then string, then date, all from the same position. The
  // first one that succeeds is returned through Forgetting, together with the error state saved
  // before the first attempt.
  const ErrorState saved = SavedErrors();
  if (TokenPtr numbers = Comparison(&ExprGrammar::NumExpr, false, "不是数值型")) return Forgetting(saved, std::move(numbers));
  if (TokenPtr strings = Comparison(&ExprGrammar::StrExpr, true, "不是字符型")) return Forgetting(saved, std::move(strings));
  if (TokenPtr dates = Comparison(&ExprGrammar::DateExpr, false, "不是日期型")) return Forgetting(saved, std::move(dates));
  // TRUE, FALSE or a parameter stands alone only when no relation follows it; otherwise it is a
  // comparison operand that failed.
  const bool logicalLeaf = token.kind == tk::kTrue || token.kind == tk::kFalse || token.kind == tk::kParameter;
  if (logicalLeaf && !tk::IsRelation(PeekSecond().kind)) return Forgetting(saved, Leaf(Take(), kP));
  return Fail(start, token, token.text + QStringLiteral("不是一个逻辑值"));
}

// side RelOp side (or LIKE between strings).
TokenPtr ExprGrammar::Comparison(Production side, bool allowLike, const char* rightSideError) {
  const int start = pos_;
  // Both sides are parsed by the same production, so a comparison never mixes, for example, a
  // number with a string.
  TokenPtr left = (this->*side)();
  if (!left) return Fail(start);
  const DictToken& op = Peek();
  if (!tk::IsRelation(op.kind) && !(allowLike && op.kind == tk::kLike)) {
    // A null rightSideError, as Condition passes, keeps this silent. An error token that follows
    // is not reported a second time.
    if (rightSideError && op.kind != tk::kError) Error(op, op.text + QStringLiteral("不是一个比较符号"));
    return Fail(start);
  }
  Take();
  const DictToken& rightStart = Peek();
  TokenPtr right = (this->*side)();
  if (!right) {
    if (rightSideError && rightStart.kind != tk::kError) {
      Error(rightStart, rightStart.text + QString::fromUtf8(rightSideError));
    }
    return Fail(start);
  }
  // The node takes the operator's own kind and is always logical.
  return Node(op, op.kind, kP, std::move(left), std::move(right));
}

// The operand of ISNULL and ISNOTNULL: numeric, string, date or logical, whichever reaches ")".
TokenPtr ExprGrammar::NullTestOperand() {
  const int start = pos_;
  const ErrorState saved = SavedErrors();
  for (const Production production :
       {&ExprGrammar::NumExpr, &ExprGrammar::StrExpr, &ExprGrammar::DateExpr, &ExprGrammar::LogExpr}) {
    // Each type is tried from the operand's start. It is accepted only if parsing stops right at
    // ")", so for "a+b)" a string parse that stops early is rejected.
    pos_ = start;
    TokenPtr operand = (this->*production)();
    if (operand && Peek().kind == tk::kRightParen) return Forgetting(saved, std::move(operand));
  }
  return Fail(start);
}

TokenPtr ExprGrammar::NumExpr() {
  const int start = pos_;
  const ErrorState saved = SavedErrors();
  // A plain sum is preferred. Only if it fails is the same span parsed again as a difference of
  // two dates.
  if (TokenPtr sum = NumSum()) return sum;
  pos_ = start;
  return Forgetting(saved, DateDifference());
}

// + and - group from the left over terms, and each node's type comes from ArithmeticType.
TokenPtr ExprGrammar::NumSum() {
  const int start = pos_;
  TokenPtr left = NumTerm();
  if (!left) return Fail(start);
  while (Peek().kind == tk::kPlus || Peek().kind == tk::kMinus) {
    const DictToken& op = Take();
    TokenPtr right = NumTerm();
    if (!right) return Fail(start);
    const QChar type = ArithmeticType(op.kind, *left, *right);
    left = Node(op, op.kind, type, std::move(left), std::move(right));
  }
  return left;
}

// DateExpr "-" DateExpr { ("+" | "-") NumTerm }: a number of days.
TokenPtr ExprGrammar::DateDifference() {
  // A difference of two dates is an integer count of days. For example, "D1 - D2 + 3" becomes (D1
  // - D2) + 3.
  const int start = pos_;
  TokenPtr left = DateExpr();
  if (!left) return Fail(start);
  const DictToken& minus = Peek();
  if (minus.kind != tk::kMinus) {
    // When the token after the first date is an error token, no extra message about the minus is
    // added.
    if (minus.kind == tk::kError) return Fail(start);
    return Fail(start, minus, minus.text + QStringLiteral("的位置需要一个减号"));
  }
  Take();
  TokenPtr right = DateExpr();
  if (!right) return Fail(start);
  TokenPtr difference = Node(minus, tk::kMinus, kQ, std::move(left), std::move(right));
  while (Peek().kind == tk::kPlus || Peek().kind == tk::kMinus) {
    const DictToken& op = Take();
    TokenPtr term = NumTerm();
    if (!term) return Fail(start);
    const QChar type = ArithmeticType(op.kind, *difference, *term);
    difference = Node(op, op.kind, type, std::move(difference), std::move(term));
  }
  return difference;
}

// * and / bind more tightly than + and -, because the sum is built from these terms.
TokenPtr ExprGrammar::NumTerm() {
  const int start = pos_;
  TokenPtr left = NumFactor();
  if (!left) return Fail(start);
  while (Peek().kind == tk::kTimes || Peek().kind == tk::kDivide) {
    const DictToken& op = Take();
    TokenPtr right = NumFactor();
    if (!right) return Fail(start);
    const QChar type = ArithmeticType(op.kind, *left, *right);
    left = Node(op, op.kind, type, std::move(left), std::move(right));
  }
  return left;
}

TokenPtr ExprGrammar::NumFactor() {
  const int start = pos_;
  const Nesting nesting(*this);
  if (nesting.refused()) return Fail(start);
  const DictToken& token = Peek();
  switch (token.kind) {
    // Unary plus builds no node; only the operand is returned.
    case tk::kPlus: {
      Take();
      TokenPtr operand = NumFactor();
      return operand ? std::move(operand) : Fail(start);
    }
    case tk::kMinus: {
      Take();
      TokenPtr operand = NumFactor();
      if (!operand) return Fail(start);
      const QChar type = operand->dataType;
      // Negation keeps its operand's type, so -x stays real if x is real.
      return Node(token, tk::kNegate, type, std::move(operand));
    }
    case tk::kLeftParen: {
      Take();
      TokenPtr inner = NumExpr();
      if (!inner) return Fail(start);
      if (!Accept(tk::kRightParen)) return Fail(start, Peek(), QStringLiteral("算术式右边需要一个右括号配对!"));
      const QChar type = inner->dataType;
      return Node(token, tk::kLeftParen, type, std::move(inner));
    }
    case tk::kInteger: return Leaf(Take(), kQ);
    case tk::kReal: return Leaf(Take(), kR);
    // An object counts as a numeric field except in a condition, where it falls through to the
    // final error.
    case tk::kObject:
      if (mode_ == Mode::Condition) break;
      [[fallthrough]];
    case tk::kField:
      if (token.IsNumeric()) return Leaf(Take(), token.dataType);
      return Fail(start, token, token.text + QStringLiteral("不是数字类型的字段!"));
    case tk::kParameter:
      // In a condition a parameter is accepted only if it is real; outside a condition any
      // parameter is taken with its own type.
      if (mode_ != Mode::Condition || token.HasType(dt::kReal)) return Leaf(Take(), token.dataType);
      return Fail(start, token, token.text + QStringLiteral("不是数字类型的字段!"));
    case tk::kError: return Fail(start);
    default:
      // Date-part functions and integer variables give integer leaves or nodes.
      if (tk::IsDatePart(token.kind)) return DatePart();
      if (AcceptsIntegerVariable(token.kind)) return Leaf(Take(), kQ);
      break;
  }
  return Fail(start, token, QStringLiteral("这里需要一个数字值，即需要一个数字的常量、变量、字段、函数!"));
}

// YEAR … SECOND of a date field or a date variable.
TokenPtr ExprGrammar::DatePart() {
  const int start = pos_;
  const DictToken& function = Take();
  if (!Expect(tk::kLeftParen, "(")) return Fail(start);
  const DictToken& argument = Peek();
  // The argument must be a single date field or date variable. Expressions are not accepted.
  const bool dateField = argument.kind == tk::kField && argument.HasType(dt::kDate);
  if (!dateField && !tk::IsDateVariable(argument.kind)) {
    if (argument.kind == tk::kError) return Fail(start);
    return Fail(start, argument,
                argument.text + (argument.kind == tk::kField ? QStringLiteral("不是一个日期型字段！")
                                                             : QStringLiteral("不是一个日期型字段，参数！")));
  }
  TokenPtr operand = Leaf(Take(), kT);
  if (!Expect(tk::kRightParen, ")")) return Fail(start);
  // The node takes the function's kind and is typed as an integer, while its operand leaf is typed
  // as a date.
  return Node(function, function.kind, kQ, std::move(operand));
}

// The integer-only numeric expression of SUBSTR's position and length.
TokenPtr ExprGrammar::IntNumExpr() {
  // Only + and - are allowed here, and every node is typed integer.
  const int start = pos_;
  TokenPtr left = IntNumFactor();
  if (!left) return Fail(start);
  while (Peek().kind == tk::kPlus || Peek().kind == tk::kMinus) {
    const DictToken& op = Take();
    TokenPtr right = IntNumFactor();
    if (!right) return Fail(start);
    left = Node(op, op.kind, kQ, std::move(left), std::move(right));
  }
  return left;
}

TokenPtr ExprGrammar::IntNumFactor() {
  const int start = pos_;
  const Nesting nesting(*this);
  if (nesting.refused()) return Fail(start);
  const DictToken& token = Peek();
  switch (token.kind) {
    case tk::kPlus: {
      Take();
      TokenPtr operand = IntNumFactor();
      return operand ? std::move(operand) : Fail(start);
    }
    case tk::kMinus: {
      Take();
      TokenPtr operand = IntNumFactor();
      if (!operand) return Fail(start);
      return Node(token, tk::kNegate, kQ, std::move(operand));
    }
    case tk::kLeftParen: {
      Take();
      TokenPtr inner = IntNumExpr();
      if (!inner) return Fail(start);
      if (!Accept(tk::kRightParen)) return Fail(start, Peek(), Peek().text + QStringLiteral("不是一个右括号!"));
      return Node(token, tk::kLeftParen, kQ, std::move(inner));
    }
    case tk::kInteger: return Leaf(Take(), kQ);
    // Outside a condition the parameter leaf keeps its own data type and is not forced to integer.
    case tk::kParameter:
      // A parameter is real or text, never an integer, so a condition refuses it here.
      if (mode_ != Mode::Condition) return Leaf(Take(), token.dataType);
      return Fail(start, token, token.text + QStringLiteral("不是整数类型的字段!"));
    case tk::kField:
      // Only fields whose type is integer are accepted.
      if (token.HasType(dt::kInteger)) return Leaf(Take(), kQ);
      return Fail(start, token, token.text + QStringLiteral("不是整数类型的字段!"));
    case tk::kError: return Fail(start);
    default:
      if (AcceptsIntegerVariable(token.kind)) return Leaf(Take(), kQ);
      break;
  }
  return Fail(start, token, QStringLiteral("这里需要一个整数值，即需要一个整数的常量、变量、字段、函数!"));
}

TokenPtr ExprGrammar::DateExpr() {
  const int start = pos_;
  const Nesting nesting(*this);
  if (nesting.refused()) return Fail(start);
  const DictToken& token = Peek();
  switch (token.kind) {
    case tk::kLeftParen: {
      Take();
      TokenPtr inner = DateExpr();
      if (!inner) return Fail(start);
      if (!Accept(tk::kRightParen)) return Fail(start, Peek(), QStringLiteral("日期表达式的右边需要一个右括号配对!"));
      return Node(token, tk::kLeftParen, kT, std::move(inner));
    }
    // The DATEADD call takes a date and then a number, and its result is a date.
    case tk::kDateAdd: return Call({&ExprGrammar::DateExpr, &ExprGrammar::NumExpr}, kT);
    case tk::kDate: return Leaf(Take(), kT);
    // A parameter is taken with its own data type, without a type check.
    case tk::kParameter: return Leaf(Take(), token.dataType);
    // An object is a date source except in a condition, where it breaks out to the final error.
    case tk::kObject:
      if (mode_ == Mode::Condition) break;
      [[fallthrough]];
    case tk::kField:
      if (token.HasType(dt::kDate)) return Leaf(Take(), kT);
      return Fail(start, token, token.text + QStringLiteral("不是日期类型的字段!"));
    case tk::kError: return Fail(start);
    default:
      if (tk::IsDateVariable(token.kind)) return Leaf(Take(), kT);
      break;
  }
  return Fail(start, token, QStringLiteral("这里需要一个日期值，即需要一个日期型的常量、字段、参数、函数!"));
}

}  // namespace kq
