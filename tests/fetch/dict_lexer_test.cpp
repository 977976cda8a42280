/*
 * Exercises the token scanner of DictParser on a FakeDictionary that carries the ledger
 * dictionary, so that field, object and parameter codes resolve to their data types. NextToken
 * reads one token starting at the given position and moves the position past it, and Tokens calls
 * it repeatedly until the end token or a failure. The tests compare each token's kind, start
 * offset, text and data type. They also check the error code, position and message the parser
 * keeps after a failing call, which a later successful call clears.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fake_dictionary.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// Copies the four token fields the tests compare. dataType is a null QChar for every token that is
// not a dictionary reference.
struct Lexeme {
  int kind;
  int position;
  QString text;
  QChar dataType;
};

// Returns every token, including the last one, so the final element is either the kEnd token or
// the token that failed. The loop relies on NextToken advancing position; a call that neither
// advances nor returns false or kEnd would never stop.
std::vector<Lexeme> Tokens(DictParser& parser, const QString& text) {
  std::vector<Lexeme> tokens;
  int position = 0;
  for (;;) {
    DictToken token;
    const bool ok = parser.NextToken(text, position, token);
    tokens.push_back({token.kind, token.position, token.text, token.dataType});
    if (!ok || token.kind == tk::kEnd) return tokens;
  }
}

class DictLexerTest : public ::testing::Test {
 protected:
  // Loads the ledger dictionary before every test, so codes such as FKMDM, OYE, EJE and EKMDM are
  // known.
  void SetUp() override { test::AddLedgerDictionary(parser_); }
  test::FakeDictionary parser_;
};

TEST_F(DictLexerTest, KindsPositionsAndTexts) {
  // Positions are 0-based offsets of each token's start. The leading space puts fkmdm at 1, and
  // the date token starts at its brace (26) but its text omits the braces. "<><=<>=" splits
  // greedily into <>, <=, <> and =. The expected list shows a leading F, O or E, in either case,
  // selecting field, object or parameter, with the stored type of the named entry.
  const QString text = QStringLiteral(" fkmdm>=12.5e-3 AND'x' \"y\"{2002/3/1}<><=<>=OYE,EJE eKMDM(pcurmm)-*+/=[]真_1");
  const std::vector<Lexeme> expected = {
      {tk::kField, 1, QStringLiteral("fkmdm"), QChar(u'S')},
      {tk::kGreaterEqual, 6, QStringLiteral(">="), {}},
      {tk::kReal, 8, QStringLiteral("12.5e-3"), {}},
      {tk::kAnd, 16, QStringLiteral("AND"), {}},
      {tk::kSingleQuoted, 19, QStringLiteral("'x'"), {}},
      {tk::kDoubleQuoted, 23, QStringLiteral("\"y\""), {}},
      {tk::kDate, 26, QStringLiteral("2002/3/1"), {}},
      {tk::kNotEqual, 36, QStringLiteral("<>"), {}},
      {tk::kLessEqual, 38, QStringLiteral("<="), {}},
      {tk::kNotEqual, 40, QStringLiteral("<>"), {}},
      {tk::kEqual, 42, QStringLiteral("="), {}},
      {tk::kObject, 43, QStringLiteral("OYE"), QChar(u'R')},
      {tk::kComma, 46, QStringLiteral(","), {}},
      {tk::kParameter, 47, QStringLiteral("EJE"), QChar(u'R')},
      {tk::kParameter, 51, QStringLiteral("eKMDM"), QChar(u'S')},
      {tk::kLeftParen, 56, QStringLiteral("("), {}},
      {tk::kPCurMM, 57, QStringLiteral("pcurmm"), {}},
      {tk::kRightParen, 63, QStringLiteral(")"), {}},
      {tk::kMinus, 64, QStringLiteral("-"), {}},
      {tk::kTimes, 65, QStringLiteral("*"), {}},
      {tk::kPlus, 66, QStringLiteral("+"), {}},
      {tk::kDivide, 67, QStringLiteral("/"), {}},
      {tk::kEqual, 68, QStringLiteral("="), {}},
      {tk::kLeftBracket, 69, QStringLiteral("["), {}},
      {tk::kRightBracket, 70, QStringLiteral("]"), {}},
      {tk::kError, 71, QStringLiteral("真_1"), {}},  // a Chinese identifier is one token, unknown here
  };
  // Checks the size first so the indexed comparisons below cannot run past either vector.
  const std::vector<Lexeme> actual = Tokens(parser_, text);
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].text.toStdString());
    EXPECT_EQ(actual[i].kind, expected[i].kind);
    EXPECT_EQ(actual[i].position, expected[i].position);
    EXPECT_EQ(actual[i].text, expected[i].text);
    EXPECT_EQ(actual[i].dataType, expected[i].dataType);
  }
}

// next is the position after the token. For example, "1.5E10+" stops at 6, just before the plus;
// whitespace only yields kEnd at the text's length, 5; and empty text yields kEnd at 0.
TEST_F(DictLexerTest, NumbersAndTheEnd) {
  struct Case {
    const char* text;
    int kind;
    const char* tokenText;
    int next;
  };
  for (const Case& c : std::initializer_list<Case>{{"42", tk::kInteger, "42", 2},
                                                  {"12.", tk::kReal, "12.", 3},
                                                  {"1.5E10+", tk::kReal, "1.5E10", 6},
                                                  {"7e2", tk::kInteger, "7", 1},  // an exponent only after a fraction
                                                  {"  \t\r\n", tk::kEnd, "", 5},
                                                  {"", tk::kEnd, "", 0}}) {
    SCOPED_TRACE(c.text);
    int position = 0;
    DictToken token;
    EXPECT_TRUE(parser_.NextToken(QString::fromUtf8(c.text), position, token));
    EXPECT_EQ(token.kind, c.kind);
    EXPECT_EQ(token.text, QString::fromUtf8(c.tokenText));
    EXPECT_EQ(position, c.next);
  }
}

TEST_F(DictLexerTest, KeywordsWinOverReferences) {
  // FALSE is the constant even though ALSE could be a field code.
  parser_.AddField(QStringLiteral("ALSE"), QLatin1Char('S'), QLatin1Char('0'), QStringLiteral("'a'"), QStringLiteral("'t'"));
  int position = 0;
  DictToken token;
  // Lower-case "false" is still the keyword, so the keyword match ignores case and is tried before
  // F plus the rest is looked up as a field.
  ASSERT_TRUE(parser_.NextToken(QStringLiteral("false"), position, token));
  EXPECT_EQ(token.kind, tk::kFalse);
}

// The reported position is where the failing token starts, not where the bad character lies. For
// example, "1+1.5E+x" fails at 2, the start of the number, and " \"abc" fails at 1, the opening
// quote. An unknown P-name gets the same code 7 as an unknown field.
TEST_F(DictLexerTest, ErrorsWithCodesPositionsAndTexts) {
  struct Case {
    const char* text;
    int code;
    int position;
    const char* message;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"1+1.5E+x", 1, 2, "表达式中不能输入字母：“x”！"},
           {"1.5Ex", 0, 0, "表达式中不能输入字母：“x”！"},
           {" \"abc", 3, 1, "字符串常量需要一个右边的双引号！"},
           {"'abc", 4, 0, "字符串常量需要一个右边的单引号！"},
           {"{2002a3}", 5, 0, "表达式中不能输入字母：“a”！"},
           {"{2002/3", 6, 0, "表达式中不能输入字母：“”！"},
           {"FXYZ", 7, 0, "错误的符号：“FXYZ”!"},
           {"1 # 2", 8, 2, "表达式中不能输入字符：“#”！"},
           {"PNOSUCH", 7, 0, "错误的符号：“PNOSUCH”!"},
       }) {
    SCOPED_TRACE(c.text);
    const std::vector<Lexeme> tokens = Tokens(parser_, QString::fromUtf8(c.text));
    // The last token is the failing one because Tokens stops at the first call that returns false.
    EXPECT_EQ(tokens.back().kind, tk::kError);
    EXPECT_EQ(tokens.back().position, c.position);
    EXPECT_EQ(parser_.LastErrorCode(), c.code);
    EXPECT_EQ(parser_.LastErrorPos(), c.position);
    EXPECT_EQ(parser_.LastErrorText(), QString::fromUtf8(c.message));
  }
}

// The error state describes only the most recent call: the code 8 left by "#" is gone after a
// successful read of "1".
TEST_F(DictLexerTest, NextTokenClearsThePreviousError) {
  int position = 0;
  DictToken token;
  EXPECT_FALSE(parser_.NextToken(QStringLiteral("#"), position, token));
  EXPECT_EQ(parser_.LastErrorCode(), 8);
  position = 0;
  EXPECT_TRUE(parser_.NextToken(QStringLiteral("1"), position, token));
  EXPECT_EQ(parser_.LastErrorCode(), 0);
  EXPECT_TRUE(parser_.LastErrorText().isEmpty());
}

}  // namespace
}  // namespace kq
