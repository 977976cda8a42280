#pragma once
// Recursive descent with backtracking over the dictionary expression language: every
// production remembers where it started and, failing, goes back there and gives no tree.
// IF and CASE calls are parsed once per position: a string place and an integer place both
// try them, which nested would double the work at every level. Nesting deeper than any real
// expression, and trees deeper than evaluation should recurse, are refused with an error.

#include <QString>
#include <initializer_list>
#include <unordered_map>

#include "fetch/dict_parser.h"

namespace kq {

class ExprGrammar {
 public:
  // Name: string expressions of names and paths. General: source values. Condition: row
  // filters, where parameter references must have the operand's type and objects are refused.
  enum class Mode { Name, General, Condition };
  using Production = TokenPtr (ExprGrammar::*)();

  ExprGrammar(DictParser& parser, const QString& text, Mode mode);

  // The production from the start of the text, which it must consume whole.
  TokenPtr Whole(Production production);

  TokenPtr StrExpr();
  TokenPtr LogExpr();
  TokenPtr NumExpr();
  TokenPtr DateExpr();

  static constexpr int kMaxNesting = 100;
  static constexpr int kMaxTreeDepth = 500;

 private:
  // Held by every production a nesting level passes through (parentheses, signs, NOT,
  // function calls); past kMaxNesting the whole parse fails at once.
  class Nesting {
   public:
    explicit Nesting(ExprGrammar& grammar);
    ~Nesting() { --grammar_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool refused() const { return grammar_.tooDeep_; }

   private:
    ExprGrammar& grammar_;
  };

  // What parsing a call at one position gave: a copy of its tree and where it ended, or
  // the error it left.
  struct CallResult {
    TokenPtr tree;
    int end = 0;
    bool errorChanged = false;
    int errorCode = 0;
    int errorPosition = 0;
    QString errorText;
    bool errorLexical = false;
  };
  TokenPtr Memoized(std::unordered_map<int, CallResult>& results, Production parse);
  TokenPtr RefuseNesting();
  struct Lexed {
    DictToken token;
    int next = 0;
  };

  // Errors of alternatives tried inside a production that then succeeds are forgotten.
  struct ErrorState {
    int code = 0;
    int position = 0;
    QString text;
    bool lexical = false;
  };
  ErrorState SavedErrors() const;
  TokenPtr Forgetting(const ErrorState& saved, TokenPtr tree);  // restores saved when tree exists

  // Tokens.
  const DictToken& Peek();
  const DictToken& PeekSecond();
  const DictToken& Take();
  bool Accept(int kind);
  const Lexed& LexAt(int position);
  TokenPtr Fail(int start);                                  // back to start, no tree
  TokenPtr Fail(int start, const DictToken& at, const QString& message);
  void Error(const DictToken& at, const QString& message);
  bool Expect(int kind, const char* shown);                  // "需要“x”的地方却输入了…"

  // Trees.
  static TokenPtr Leaf(const DictToken& token, QChar type);
  static TokenPtr Node(const DictToken& op, int kind, QChar type, TokenPtr left, TokenPtr right = {},
                       TokenPtr third = {});
  // fn "(" arg {"," arg} ")"; with lastOptional the last argument may be left out.
  TokenPtr Call(std::initializer_list<Production> arguments, QChar type, bool lastOptional = false);

  // String expressions, and the integer expressions inside their functions.
  TokenPtr StrFactor();
  TokenPtr StrReference(const DictToken& token);
  TokenPtr IntExpr();
  TokenPtr IntFactor();
  TokenPtr TruncArgument();
  TokenPtr SubstrIndex();
  TokenPtr IfCall();
  TokenPtr CaseCall();
  TokenPtr ParseIfCall();
  TokenPtr ParseCaseCall();
  TokenPtr Condition();  // the condition of IF and CASE
  TokenPtr IntegerIf();
  TokenPtr IntegerCase();
  TokenPtr StringIf();
  TokenPtr StringCase();

  // Logical, numeric and date expressions.
  TokenPtr AndExpr();
  TokenPtr LogFactor();
  TokenPtr Comparison(Production side, bool allowLike, const char* rightSideError);
  TokenPtr NullTestOperand();
  TokenPtr NumSum();
  TokenPtr DateDifference();
  TokenPtr NumTerm();
  TokenPtr NumFactor();
  TokenPtr DatePart();
  TokenPtr IntNumExpr();
  TokenPtr IntNumFactor();
  bool AcceptsIntegerVariable(int kind) const;

  DictParser& parser_;
  const QString& text_;
  Mode mode_;
  int pos_ = 0;
  std::unordered_map<int, Lexed> lexed_;
  std::unordered_map<int, CallResult> ifCalls_;
  std::unordered_map<int, CallResult> caseCalls_;
  int nesting_ = 0;
  bool tooDeep_ = false;
  int tooDeepAt_ = 0;
};

// The type letters the grammar gives its nodes.
namespace node_type {
inline const QChar kS(dt::kString);
inline const QChar kQ(dt::kInteger);
inline const QChar kP(dt::kLogical);
inline const QChar kR(dt::kReal);
inline const QChar kT(dt::kDate);
}  // namespace node_type

}  // namespace kq
