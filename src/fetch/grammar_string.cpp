// String expressions and the integer expressions inside their functions.

#include <vector>

#include "fetch/expr_grammar.h"

namespace kq {

using namespace node_type;

namespace {

}  // namespace

// In string expressions "+" means concatenation, so its nodes take kConcat rather than the plus
// kind.
TokenPtr ExprGrammar::StrExpr() {
  const int start = pos_;
  TokenPtr left = StrFactor();
  if (!left) return Fail(start);
  while (Peek().kind == tk::kPlus) {
    const DictToken& op = Take();
    TokenPtr right = StrFactor();
    if (!right) return Fail(start);
    left = Node(op, tk::kConcat, kS, std::move(left), std::move(right));
  }
  return left;
}

TokenPtr ExprGrammar::StrFactor() {
  const int start = pos_;
  const Nesting nesting(*this);
  if (nesting.refused()) return Fail(start);
  const DictToken& token = Peek();
  // In name mode the error texts are worded differently; the grammar itself is the same.
  const bool names = mode_ == Mode::Name;
  switch (token.kind) {
    case tk::kLeftParen: {
      Take();
      TokenPtr inner = StrExpr();
      if (!inner) return Fail(start);
      if (!Accept(tk::kRightParen)) {
        return Fail(start, Peek(),
                    names ? QStringLiteral("字符串连接的右边需要一个右括号配对!")
                          : QLatin1Char('"') + Peek().text + QStringLiteral("\"不是一个右括号!"));
      }
      return Node(token, tk::kLeftParen, kS, std::move(inner));
    }
    case tk::kField:
    case tk::kParameter:
    case tk::kObject:
      // Objects are string references only in General mode. In other modes they break out to the
      // final error.
      if (token.kind == tk::kObject && mode_ != Mode::General) break;
      return StrReference(token);
    case tk::kDoubleQuoted:
    case tk::kSingleQuoted: return Leaf(Take(), kS);
    case tk::kIf: return StringIf();
    case tk::kCase: return StringCase();
    case tk::kTrim:
    case tk::kLTrim:
    case tk::kRTrim:
    // TRIM, LTRIM, RTRIM and the alias-name function each take one string argument.
    case tk::kAliasDbName: return Call({&ExprGrammar::StrExpr}, kS);
    // SUBSTR takes a string and two indices, which SubstrIndex parses according to the mode.
    case tk::kSubStr: return Call({&ExprGrammar::StrExpr, &ExprGrammar::SubstrIndex, &ExprGrammar::SubstrIndex}, kS);
    case tk::kRight: return Call({&ExprGrammar::StrExpr, &ExprGrammar::IntExpr}, kS);
    // STR takes two integer arguments and gives a string.
    case tk::kStr: return Call({&ExprGrammar::IntExpr, &ExprGrammar::IntExpr}, kS, true);
    default:
      if (tk::IsStringVariable(token.kind)) return Leaf(Take(), kS);
      break;
  }
  // An error token gets no new message.
  if (token.kind == tk::kError) return Fail(start);
  return Fail(start, token,
              names ? QStringLiteral("这里出现了一个非字符值，即一个非字符型的常量、变量、函数!")
                    : token.text + QStringLiteral("是一个非字符值"));
}

// A reference in a string place: fields and objects must be strings; parameter references
// are taken as they are except in names and conditions.
TokenPtr ExprGrammar::StrReference(const DictToken& token) {
  // In General mode a parameter is accepted whatever its type. Everything else must have a string
  // type.
  const bool anyType = token.kind == tk::kParameter && mode_ == Mode::General;
  if (!anyType && !token.HasType(dt::kString)) {
    Error(token, token.text + QStringLiteral("不是字符类型的字段!"));
    // Nothing has been taken at this point, so returning null leaves the position where it was.
    return nullptr;
  }
  return Leaf(Take(), token.dataType);
}

// Names allow the full integer expression, including functions, IF and CASE. Elsewhere only the
// plain arithmetic of IntNumExpr is allowed.
TokenPtr ExprGrammar::SubstrIndex() { return mode_ == Mode::Name ? IntExpr() : IntNumExpr(); }

// + and - group from the left over integer factors, and every node is typed integer.
TokenPtr ExprGrammar::IntExpr() {
  const int start = pos_;
  TokenPtr left = IntFactor();
  if (!left) return Fail(start);
  while (Peek().kind == tk::kPlus || Peek().kind == tk::kMinus) {
    const DictToken& op = Take();
    TokenPtr right = IntFactor();
    if (!right) return Fail(start);
    left = Node(op, op.kind, kQ, std::move(left), std::move(right));
  }
  return left;
}

TokenPtr ExprGrammar::IntFactor() {
  const int start = pos_;
  const Nesting nesting(*this);
  if (nesting.refused()) return Fail(start);
  const DictToken& token = Peek();
  switch (token.kind) {
    case tk::kPlus: {
      Take();
      TokenPtr operand = IntFactor();
      return operand ? std::move(operand) : Fail(start);
    }
    case tk::kMinus: {
      Take();
      TokenPtr operand = IntFactor();
      if (!operand) return Fail(start);
      return Node(token, tk::kNegate, kQ, std::move(operand));
    }
    case tk::kLeftParen: {
      Take();
      TokenPtr inner = IntExpr();
      if (!inner) return Fail(start);
      if (!Accept(tk::kRightParen)) return Fail(start, Peek(), QStringLiteral("右边需要一个右括号配对!"));
      return Node(token, tk::kLeftParen, kQ, std::move(inner));
    }
    case tk::kInteger: return Leaf(Take(), kQ);
    // IF and CASE here must give integers, which IntegerIf and IntegerCase check.
    case tk::kIf: return IntegerIf();
    case tk::kCase: return IntegerCase();
    case tk::kLPos:
    // LPOS and RPOS take two strings; LEN and INT below take one.
    case tk::kRPos: return Call({&ExprGrammar::StrExpr, &ExprGrammar::StrExpr}, kQ);
    case tk::kLen:
    case tk::kInt: return Call({&ExprGrammar::StrExpr}, kQ);
    case tk::kTrunc: return Call({&ExprGrammar::TruncArgument}, kQ);
    default:
      if (AcceptsIntegerVariable(token.kind)) return Leaf(Take(), kQ);
      break;
  }
  if (token.kind == tk::kError) return Fail(start);
  return Fail(start, token, QStringLiteral("这里出现了一个非整数值，即一个 非整数常量、变量、函数!"));
}

TokenPtr ExprGrammar::TruncArgument() {
  const DictToken& token = Peek();
  // Only a parameter of real type is accepted. Nothing is taken on failure, so Fail is given the
  // current position.
  if (token.kind == tk::kParameter && token.HasType(dt::kReal)) return Leaf(Take(), token.dataType);
  return Fail(pos_, token, QStringLiteral("这里出现了一个非整数值，即一个 非整数常量、变量、函数!"));
}

// IF(condition, a, b) with two strings or two integers.
TokenPtr ExprGrammar::ParseIfCall() {
  const int start = pos_;
  const DictToken& function = Take();
  if (!Expect(tk::kLeftParen, "(")) return Fail(start);
  // The condition comes first, followed by a comma and then the two branches.
  TokenPtr condition = Condition();
  if (!condition || !Expect(tk::kComma, ",")) return Fail(start);
  const int branches = pos_;
  const ErrorState saved = SavedErrors();
  // Both branches are parsed as strings first, then as integers, each time from the start of the
  // branches. So "IF(c, 1, 2)" ends up integer, and both branches always share one type.
  for (const auto& [production, type] : {std::pair{&ExprGrammar::StrExpr, kS}, std::pair{&ExprGrammar::IntExpr, kQ}}) {
    pos_ = branches;
    TokenPtr first = (this->*production)();
    // If one branch fails, the whole pair is retried with the next type rather than failing at
    // once.
    if (!first || !Expect(tk::kComma, ",")) continue;
    TokenPtr second = (this->*production)();
    if (!second || !Expect(tk::kRightParen, ")")) continue;
    return Forgetting(saved, Node(function, tk::kIf, type, std::move(condition), std::move(first), std::move(second)));
  }
  return Fail(start);
}

// CASE(condition, value {, condition, value}): the pairs hang from the node's left, each
// holding its condition (left), value (right) and the next pair (third).
TokenPtr ExprGrammar::ParseCaseCall() {
  const int start = pos_;
  const DictToken& function = Take();
  if (!Expect(tk::kLeftParen, "(")) return Fail(start);
  const ErrorState saved = SavedErrors();
  // The first pair's value fixes the production and type. Every later value is parsed with that
  // same production, so all values share one type.
  Production valueProduction = nullptr;
  QChar type;
  std::vector<TokenPtr> pairs;
  do {
    const DictToken& pairStart = Peek();
    TokenPtr condition = Condition();
    if (!condition || !Expect(tk::kComma, ",")) return Fail(start);
    TokenPtr value;
    if (valueProduction) {
      value = (this->*valueProduction)();
    } else {
      const int valueStart = pos_;
      for (const auto& [production, valueType] :
           {std::pair{&ExprGrammar::StrExpr, kS}, std::pair{&ExprGrammar::IntExpr, kQ}}) {
        pos_ = valueStart;
        value = (this->*production)();
        const int next = Peek().kind;
        // A value is accepted only when it ends at "," or ")", so a string parse that stops early
        // gives way to the integer parse.
        if (value && (next == tk::kComma || next == tk::kRightParen)) {
          valueProduction = production;
          type = valueType;
          break;
        }
        value.reset();
      }
    }
    if (!value) return Fail(start);
    // Each pair's node kind tells string pairs from integer pairs.
    const int pairKind = type == kS ? tk::kCaseStringPair : tk::kCaseIntegerPair;
    pairs.push_back(Node(pairStart, pairKind, type, std::move(condition), std::move(value)));
  } while (Accept(tk::kComma));
  if (!Expect(tk::kRightParen, ")")) return Fail(start);
  TokenPtr chain;
  // The pairs are linked from the last to the first, so for "CASE(c1,"x",c2,"y")" pair 1's third
  // is pair 2, and pair 2's third is empty.
  for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair) {
    (*pair)->third = std::move(chain);
    chain = std::move(*pair);
  }
  return Forgetting(saved, Node(function, tk::kCase, type, std::move(chain)));
}

TokenPtr ExprGrammar::StringIf() {
  const int start = pos_;
  const DictToken& function = Peek();
  TokenPtr call = IfCall();
  // If the call itself failed, no further message is added.
  if (!call) return nullptr;
  // The call is accepted only if its result type is string; an integer IF in a string place is
  // rejected here.
  if (call->HasType(dt::kString)) return call;
  return Fail(start, function, QStringLiteral("在需要字符数据的地方,没得到字符数据！"));
}

TokenPtr ExprGrammar::IntegerIf() {
  const int start = pos_;
  const DictToken& function = Peek();
  TokenPtr call = IfCall();
  if (!call) return nullptr;
  // The call is accepted only if its result type is integer.
  if (call->HasType(dt::kInteger)) return call;
  return Fail(start, function, QStringLiteral("在需要整型数据的地方，没得到整型数据！"));
}

TokenPtr ExprGrammar::StringCase() {
  const int start = pos_;
  const DictToken& function = Peek();
  TokenPtr call = CaseCall();
  if (!call) return nullptr;
  // The CASE result type is the type fixed by its first value, and here it must be string.
  if (call->HasType(dt::kString)) return call;
  return Fail(start, function, QStringLiteral("在需要字符数据的地方,没得到字符数据！"));
}

TokenPtr ExprGrammar::IntegerCase() {
  const int start = pos_;
  const DictToken& function = Peek();
  TokenPtr call = CaseCall();
  if (!call) return nullptr;
  // The CASE must have been typed integer by its first value.
  if (call->HasType(dt::kInteger)) return call;
  return Fail(start, function, QStringLiteral("在需要整型数据的地方，没得到整型数据！"));
}

// The condition of IF and CASE: a lone TRUE or FALSE, or a comparison of two integer or two
// string expressions.
TokenPtr ExprGrammar::Condition() {
  const DictToken& token = Peek();
  // TRUE or FALSE stands alone only when no relation follows it.
  if ((token.kind == tk::kTrue || token.kind == tk::kFalse) && !tk::IsRelation(PeekSecond().kind)) {
    return Leaf(Take(), kP);
  }
  const ErrorState saved = SavedErrors();
  // Integer comparisons are tried before string ones, both without messages. Real and date
  // comparisons are not accepted in these conditions.
  if (TokenPtr integers = Comparison(&ExprGrammar::IntExpr, false, nullptr)) return Forgetting(saved, std::move(integers));
  return Forgetting(saved, Comparison(&ExprGrammar::StrExpr, false, nullptr));
}

}  // namespace kq
