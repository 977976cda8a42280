// Token access, tree building and the parse entries of DictParser.

#include "fetch/expr_grammar.h"

namespace kq {

ExprGrammar::ExprGrammar(DictParser& parser, const QString& text, Mode mode)
    : parser_(parser), text_(text), mode_(mode) {}

// Tokens are cached by their start offset, so a backtracking production that comes back to a
// position reuses the scanned token and its end offset instead of scanning again. The returned
// reference stays valid as later tokens are added, because an unordered_map does not move its
// elements on insert.
const ExprGrammar::Lexed& ExprGrammar::LexAt(int position) {
  const auto found = lexed_.find(position);
  if (found != lexed_.end()) return found->second;
  Lexed lexed;
  int next = position;
  parser_.ScanToken(text_, next, lexed.token);
  lexed.next = next;
  return lexed_.emplace(position, std::move(lexed)).first->second;
}

const DictToken& ExprGrammar::Peek() { return LexAt(pos_).token; }

// Looks two tokens ahead without moving pos_: the cached end of the current token is used as the
// start of the next one.
const DictToken& ExprGrammar::PeekSecond() { return LexAt(LexAt(pos_).next).token; }

const DictToken& ExprGrammar::Take() {
  const Lexed& lexed = LexAt(pos_);
  // An error token or the end is never stepped over.
  if (lexed.token.kind != tk::kEnd && lexed.token.kind != tk::kError) pos_ = lexed.next;
  return lexed.token;
}

bool ExprGrammar::Accept(int kind) {
  if (Peek().kind != kind) return false;
  Take();
  return true;
}

void ExprGrammar::Error(const DictToken& at, const QString& message) {
  parser_.RecordError(0, at.position, message, false);
}

ExprGrammar::ErrorState ExprGrammar::SavedErrors() const {
  return {parser_.errorCode_, parser_.errorPos_, parser_.errorText_, parser_.errorLexical_};
}

// Only a production that succeeded rolls back to saved. A null tree keeps the errors its
// alternatives recorded, so the caller can still report them.
TokenPtr ExprGrammar::Forgetting(const ErrorState& saved, TokenPtr tree) {
  if (!tree) return tree;
  parser_.errorCode_ = saved.code;
  parser_.errorPos_ = saved.position;
  parser_.errorText_ = saved.text;
  parser_.errorLexical_ = saved.lexical;
  return tree;
}

// Setting pos_ back to start is what lets a caller try another alternative from the same token.
// Error state is left as it is.
TokenPtr ExprGrammar::Fail(int start) {
  pos_ = start;
  return nullptr;
}

TokenPtr ExprGrammar::Fail(int start, const DictToken& at, const QString& message) {
  Error(at, message);
  return Fail(start);
}

// On a mismatch the token is not consumed. The message quotes both the expected text and the text
// actually found.
bool ExprGrammar::Expect(int kind, const char* shown) {
  if (Accept(kind)) return true;
  Error(Peek(), QStringLiteral("需要“") + QString::fromUtf8(shown) + QStringLiteral("”的地方却输入了“") +
                    Peek().text + QStringLiteral("”！"));
  return false;
}

TokenPtr ExprGrammar::Leaf(const DictToken& token, QChar type) {
  auto leaf = std::make_unique<DictToken>();
  leaf->text = token.text;
  leaf->kind = token.kind;
  leaf->dataType = type;
  leaf->position = token.position;
  return leaf;
}

TokenPtr ExprGrammar::Node(const DictToken& op, int kind, QChar type, TokenPtr left, TokenPtr right,
                           TokenPtr third) {
  auto node = Leaf(op, type);
  node->kind = kind;
  node->left = std::move(left);
  node->right = std::move(right);
  node->third = std::move(third);
  return node;
}

// The function token is taken before the parenthesis. At most three argument productions fit in
// parsed, and they become left, right and third of the node. Example: with two productions and
// lastOptional, "f(a)" reaches index 1 with ')' ahead, stops before any comma is expected, and
// leaves right null.
TokenPtr ExprGrammar::Call(std::initializer_list<Production> arguments, QChar type, bool lastOptional) {
  const int start = pos_;
  const DictToken& function = Take();
  if (!Expect(tk::kLeftParen, "(")) return Fail(start);
  TokenPtr parsed[3];
  int index = 0;
  for (const Production argument : arguments) {
    if (index > 0) {
      const bool last = index + 1 == static_cast<int>(arguments.size());
      if (last && lastOptional && Peek().kind == tk::kRightParen) break;
      if (!Expect(tk::kComma, ",")) return Fail(start);
    }
    parsed[index] = (this->*argument)();
    if (!parsed[index]) return Fail(start);
    ++index;
  }
  if (!Expect(tk::kRightParen, ")")) return Fail(start);
  return Node(function, function.kind, type, std::move(parsed[0]), std::move(parsed[1]), std::move(parsed[2]));
}

// The counter always goes up, so the destructor's decrement balances it. Only the first step past
// kMaxNesting records a position, and deeper levels leave tooDeepAt_ as it is.
ExprGrammar::Nesting::Nesting(ExprGrammar& grammar) : grammar_(grammar) {
  if (++grammar_.nesting_ > kMaxNesting && !grammar_.tooDeep_) {
    grammar_.tooDeep_ = true;
    grammar_.tooDeepAt_ = grammar_.Peek().position;
  }
}

// The one error of a refused nesting, whatever the productions recorded while unwinding.
TokenPtr ExprGrammar::RefuseNesting() {
  // Errors recorded by productions while they unwind from the refused nesting are cleared, so the
  // nesting message is the only one reported.
  parser_.ClearError();
  parser_.RecordError(0, tooDeepAt_, QStringLiteral("表达式嵌套层数太多!"), false);
  return nullptr;
}

// Results are keyed by start position. A cached success moves pos_ to the stored end and returns a
// clone, because the caller takes ownership of the tree. A cached failure replays its error only
// if the first attempt changed the error state, so a repeat leaves the errors as the first call
// left them.
TokenPtr ExprGrammar::Memoized(std::unordered_map<int, CallResult>& results, Production parse) {
  const int start = pos_;
  if (const auto known = results.find(start); known != results.end()) {
    const CallResult& result = known->second;
    if (result.tree) {
      pos_ = result.end;
      return CloneTree(*result.tree);
    }
    if (result.errorChanged)
      parser_.RecordError(result.errorCode, result.errorPosition, result.errorText, result.errorLexical);
    return Fail(start);
  }
  // Error state is compared before and after the parse to learn whether this attempt recorded
  // anything.
  const ErrorState before = SavedErrors();
  TokenPtr tree = (this->*parse)();
  CallResult result;
  result.end = pos_;
  if (tree) {
    result.tree = CloneTree(*tree);
  } else {
    const ErrorState after = SavedErrors();
    result.errorChanged = after.code != before.code || after.position != before.position ||
                          after.text != before.text || after.lexical != before.lexical;
    result.errorCode = after.code;
    result.errorPosition = after.position;
    result.errorText = after.text;
    result.errorLexical = after.lexical;
  }
  results.emplace(start, std::move(result));
  return tree;
}

TokenPtr ExprGrammar::IfCall() { return Memoized(ifCalls_, &ExprGrammar::ParseIfCall); }

TokenPtr ExprGrammar::CaseCall() { return Memoized(caseCalls_, &ExprGrammar::ParseCaseCall); }

// pos_ is reset but the token cache and memo tables are kept, so several productions tried over
// the same text reuse them. Once tooDeep_ is set, every later call gives the nesting error without
// parsing.
TokenPtr ExprGrammar::Whole(Production production) {
  pos_ = 0;
  TokenPtr tree = tooDeep_ ? nullptr : (this->*production)();
  // The depth of the built tree is checked apart from the nesting count, since a tree can go past
  // kMaxTreeDepth while no nesting level passed kMaxNesting.
  if (tree && TreeDepth(*tree) > kMaxTreeDepth) {
    tooDeep_ = true;
    tooDeepAt_ = tree->position;
  }
  if (tooDeep_) return RefuseNesting();
  if (!tree) return nullptr;
  const DictToken& rest = Peek();
  if (rest.kind == tk::kEnd) return tree;
  // Left-over text is the least telling reason: it never hides an error at the same place.
  const bool explained = !parser_.errorText_.isEmpty() && parser_.errorPos_ >= rest.position;
  if (rest.kind != tk::kError && !explained) {
    Error(rest, QStringLiteral("错误的符号：“") + rest.text + QStringLiteral("”!"));
  }
  return nullptr;
}

bool ExprGrammar::AcceptsIntegerVariable(int kind) const {
  // In Condition mode kPPreYear is not taken as an integer variable. Other modes take every
  // integer variable.
  return tk::IsIntegerVariable(kind) && !(mode_ == Mode::Condition && kind == tk::kPPreYear);
}

TokenPtr DictParser::ParseStringExpr(const QString& text) {
  // The error is cleared first so an earlier call's error does not carry over. It is cleared again
  // after success, so errors from alternatives that were tried and failed do not outlive the
  // parse.
  ClearError();
  ExprGrammar grammar(*this, text, ExprGrammar::Mode::Name);
  TokenPtr tree = grammar.Whole(&ExprGrammar::StrExpr);
  if (tree) ClearError();
  return tree;
}

TokenPtr DictParser::ParseGeneralExpr(const QString& text) {
  ClearError();
  ExprGrammar grammar(*this, text, ExprGrammar::Mode::General);
  // All four alternatives share one grammar, and so one token cache and one pair of memo tables.
  // The first one that consumes the whole text wins. If none does, the error left is whatever the
  // attempts recorded.
  for (const ExprGrammar::Production alternative :
       {&ExprGrammar::LogExpr, &ExprGrammar::NumExpr, &ExprGrammar::StrExpr, &ExprGrammar::DateExpr}) {
    if (TokenPtr tree = grammar.Whole(alternative)) {
      ClearError();
      return tree;
    }
  }
  return nullptr;
}

TokenPtr DictParser::ParseCondition(const QString& text) {
  ClearError();
  ExprGrammar grammar(*this, text, ExprGrammar::Mode::Condition);
  TokenPtr tree = grammar.Whole(&ExprGrammar::LogExpr);
  if (tree) ClearError();
  return tree;
}

}  // namespace kq
