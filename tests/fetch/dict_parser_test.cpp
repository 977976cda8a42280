/*
 * Tests the three parse entry points of DictParser, for string expressions, general expressions
 * and conditions, on a FakeDictionary holding the ledger dictionary. Each returns a token tree, or
 * null with LastErrorText and LastErrorPos set. Shape flattens a tree into one string, so that
 * operator precedence, associativity and the data type given to every node can be compared at
 * once. Other tests cover error messages and their positions, conditions that are stricter than
 * general expressions, refusal of trailing text, nested IF and CASE parsing in bounded time, and a
 * fixed error for excessive nesting.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "fake_dictionary.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// A tree as "(text:type child child)"; a leaf as text:type.
QString Shape(const DictToken* node) {
  // A null tree prints as an empty string. For example, "FSL-1-2" prints as "(-:Q (-:Q FSL:Q 1:Q)
  // 2:Q)", showing that subtraction groups to the left.
  if (!node) return QString();
  QString shape = node->text + QLatin1Char(':') + node->dataType;
  // Only the left child decides between leaf and subtree; a node with no left child prints as a
  // leaf even if right or third is set.
  if (!node->left) return shape;
  shape = QLatin1Char('(') + shape;
  // Children print in the order left, right, third, and null ones are skipped, so unary nodes show
  // one child and IF or SUBSTR show three.
  for (const DictToken* child : {node->left.get(), node->right.get(), node->third.get()}) {
    if (child) shape += QLatin1Char(' ') + Shape(child);
  }
  return shape + QLatin1Char(')');
}

enum class Entry { String, General, Condition };

// Any value other than String or General parses as a condition.
TokenPtr Parse(DictParser& parser, Entry entry, const QString& text) {
  switch (entry) {
    case Entry::String: return parser.ParseStringExpr(text);
    case Entry::General: return parser.ParseGeneralExpr(text);
    default: return parser.ParseCondition(text);
  }
}

class DictParserTest : public ::testing::Test {
 protected:
  void SetUp() override { test::AddLedgerDictionary(parser_); }
  test::FakeDictionary parser_;
};

TEST_F(DictParserTest, TreesFollowPrecedence) {
  struct Case {
    Entry entry;
    const char* text;
    const char* shape;
  };
  // Some points the expected shapes show: AND binds tighter than OR, and arithmetic binds tighter
  // than comparison. A parenthesis stays in the tree as a "(" node over its contents. FSL/2 is
  // typed R while FSL-1 is Q, and date minus date gives Q. A CASE keeps its pairs as nodes chained
  // through the third child.
  for (const Case& c : std::initializer_list<Case>{
           {Entry::Condition, "FSL+2*3>4 AND FKMDM='a' OR NOT FFLAG",
            "(OR:P (AND:P (>:P (+:Q FSL:Q (*:Q 2:Q 3:Q)) 4:Q) (=:P FKMDM:S 'a':S)) (NOT:P FFLAG:P))"},
           {Entry::Condition, "FFLAG OR FFLAG AND FFLAG", "(OR:P FFLAG:P (AND:P FFLAG:P FFLAG:P))"},
           {Entry::Condition, "(FFLAG OR FFLAG) AND FFLAG", "(AND:P ((:P (OR:P FFLAG:P FFLAG:P)) FFLAG:P)"},
           {Entry::General, "FSL-1-2", "(-:Q (-:Q FSL:Q 1:Q) 2:Q)"},
           {Entry::General, "FSL/2+FJE*-3", "(+:R (/:R FSL:Q 2:Q) (*:R FJE:R (-:Q 3:Q)))"},
           {Entry::General, "(FSL+1)*2", "(*:Q ((:Q (+:Q FSL:Q 1:Q)) 2:Q)"},
           {Entry::General, "FRQ-{2002/1/1}+1", "(+:Q (-:Q FRQ:T 2002/1/1:T) 1:Q)"},
           {Entry::General, "OYE*2", "(*:R OYE:R 2:Q)"},
           {Entry::General, "FKMDM", "FKMDM:S"},
           {Entry::General, "DATEADD(FRQ,7)", "(DATEADD:T FRQ:T 7:Q)"},
           {Entry::General, "EJE", "EJE:P"},  // a lone parameter is taken as a logical leaf first
           {Entry::Condition, "ISNULL(FRQ) AND ISNOTNULL(FKMDM+'x')",
            "(AND:P (ISNULL:P FRQ:T) (ISNOTNULL:P (+:S FKMDM:S 'x':S)))"},
           {Entry::Condition, "YEAR(FRQ)=PCURYEAR", "(=:P (YEAR:Q FRQ:T) PCURYEAR:Q)"},
           {Entry::Condition, "FKMDM LIKE '10%'", "(LIKE:P FKMDM:S '10%':S)"},
           {Entry::Condition, "SUBSTR(FKMDM,1,FSL)='10'", "(=:P (SUBSTR:S FKMDM:S 1:Q FSL:Q) '10':S)"},
           {Entry::String, "\"ZW\"+PCURYY+'_'+trim(PUSER)", "(+:S (+:S (+:S \"ZW\":S PCURYY:S) '_':S) (trim:S PUSER:S))"},
           {Entry::String, "STR(LEN('abc')-1,2)", "(STR:S (-:Q (LEN:Q 'abc':S) 1:Q) 2:Q)"},
           {Entry::String, "IF(PCURMON>6,'H2','H1')", "(IF:S (>:P PCURMON:Q 6:Q) 'H2':S 'H1':S)"},
           {Entry::String, "STR(IF(TRUE,1,2))", "(STR:S (IF:Q TRUE:P 1:Q 2:Q))"},
           {Entry::String, "CASE(PCURMM='01','A',PCURMM='02','B')",
            "(CASE:S (PCURMM:S (=:P PCURMM:S '01':S) 'A':S (PCURMM:S (=:P PCURMM:S '02':S) 'B':S)))"},
       }) {
    SCOPED_TRACE(c.text);
    const TokenPtr tree = Parse(parser_, static_cast<Entry>(c.entry), QString::fromUtf8(c.text));
    ASSERT_NE(tree, nullptr) << parser_.LastErrorText().toStdString();
    EXPECT_EQ(Shape(tree.get()), QString::fromUtf8(c.shape));
    // A successful parse also leaves the error text empty.
    EXPECT_TRUE(parser_.LastErrorText().isEmpty());
  }
}

TEST_F(DictParserTest, CasePairsAreLinkedNodesOfTheirKind) {
  // In a string context the CASE's first pair hangs on its left child, and each later pair hangs
  // on the previous pair's third child, with null ending the chain.
  const TokenPtr text = parser_.ParseStringExpr(QStringLiteral("CASE(TRUE,'a',FALSE,'b')"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->left->kind, tk::kCaseStringPair);
  EXPECT_EQ(text->left->third->kind, tk::kCaseStringPair);
  EXPECT_EQ(text->left->third->third, nullptr);
  const TokenPtr number = parser_.ParseStringExpr(QStringLiteral("STR(CASE(TRUE,1))"));
  ASSERT_NE(number, nullptr);
  // Inside STR the tree is STR, then CASE, then the pair, and a numeric CASE builds integer-pair
  // nodes instead.
  EXPECT_EQ(number->left->left->kind, tk::kCaseIntegerPair);
}

TEST_F(DictParserTest, ErrorsWithTheirPositions) {
  struct Case {
    Entry entry;
    const char* text;
    int position;
    const char* message;
  };
  // Positions point at the start of the offending token. For example, "TRIM 'a'" reports 5, where
  // 'a' begins. "TRIM('a'" reports 8, the text's length, because the end token is found where ")"
  // was needed and is quoted as empty.
  for (const Case& c : std::initializer_list<Case>{
           {Entry::String, "TRIM 'a'", 5, "需要“(”的地方却输入了“'a'”！"},
           {Entry::String, "SUBSTR('a' 1,2)", 11, "需要“,”的地方却输入了“1”！"},
           {Entry::String, "TRIM('a'", 8, "需要“)”的地方却输入了“”！"},
           {Entry::String, "('a'+'b'", 8, "字符串连接的右边需要一个右括号配对!"},
           {Entry::String, "'a'+FJE", 4, "FJE不是字符类型的字段!"},
           {Entry::String, "IF(1=1,1,2)", 0, "在需要字符数据的地方,没得到字符数据！"},
           {Entry::String, "STR(IF(1=1,'a','b'))", 4, "在需要整型数据的地方，没得到整型数据！"},
           {Entry::String, "123", 0, "这里出现了一个非字符值，即一个非字符型的常量、变量、函数!"},
           {Entry::String, "RIGHT('abc','x')", 12, "这里出现了一个非整数值，即一个 非整数常量、变量、函数!"},
           {Entry::String, "STR((1+2,3)", 8, "右边需要一个右括号配对!"},
           {Entry::String, "'a' 'b'", 4, "错误的符号：“'b'”!"},
           {Entry::String, "'a'+FXYZ", 4, "错误的符号：“FXYZ”!"},
           {Entry::Condition, "FJE > 'a'", 6, "'a'不是数值型"},
           {Entry::Condition, "FKMDM 'a'", 6, "'a'不是一个比较符号"},
           {Entry::Condition, "FKMDM = FJE", 8, "FJE不是字符型"},
           {Entry::Condition, "(FJE>1", 6, "不是一个可配对的右括号!"},
           {Entry::Condition, "YEAR(FKMDM) = 2002", 5, "FKMDM不是一个日期型字段！"},
           {Entry::Condition, "YEAR(PCURYY) = 2002", 5, "PCURYY不是一个日期型字段，参数！"},
           {Entry::Condition, "FFLAG AND 'a'", 13, "不是一个比较符号"},
           {Entry::Condition, "FFLAG AND 5", 11, "不是一个比较符号"},
           {Entry::Condition, "FFLAG AND *", 10, "*不是一个逻辑值"},
           {Entry::Condition, "SUBSTR(FKMDM,FJE,2)='1'", 13, "FJE不是整数类型的字段!"},
           {Entry::Condition, "SUBSTR(FKMDM,(1,2)='1'", 15, ",不是一个右括号!"},
           {Entry::General, "FJE*(2+3", 8, "算术式右边需要一个右括号配对!"},
           {Entry::General, "FRQ+1", 3, "+的位置需要一个减号"},
           {Entry::General, "DATEADD((FRQ,1)", 12, "日期表达式的右边需要一个右括号配对!"},
           {Entry::General, "DATEADD(FSL,1)", 8, "FSL不是日期类型的字段!"},
           {Entry::General, "FSL*FKMDM", 4, "FKMDM不是数字类型的字段!"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Parse(parser_, c.entry, QString::fromUtf8(c.text)), nullptr);
    EXPECT_EQ(parser_.LastErrorText(), QString::fromUtf8(c.message));
    EXPECT_EQ(parser_.LastErrorPos(), c.position);
  }
}

// Each text parses as a general expression but not as a condition. Conditions refuse objects,
// PPREYEAR as an integer, and parameters whose type does not fit their place.
TEST_F(DictParserTest, ConditionsAreStricterThanSources) {
  for (const char* text : {
           "OYE > 1",           // objects
           "PPREYEAR > 2000",   // PPREYEAR as an integer
           "FKMDM = EJE",       // a real parameter in a string place
           "FJE > EKMDM",       // a text parameter in a numeric place
       }) {
    SCOPED_TRACE(text);
    EXPECT_NE(parser_.ParseGeneralExpr(QString::fromUtf8(text)), nullptr);
    EXPECT_EQ(parser_.ParseCondition(QString::fromUtf8(text)), nullptr);
    EXPECT_FALSE(parser_.LastErrorText().isEmpty());
  }
  // Parameters whose type matches the other side are accepted in conditions: text with a text
  // field, real with a real field.
  EXPECT_NE(parser_.ParseCondition(QStringLiteral("FKMDM = EKMDM AND FJE >= EJE")), nullptr);
}

TEST_F(DictParserTest, LeftOverTextIsRefused) {
  // Conditions and sources must be read whole: a filter must not lose its second half.
  EXPECT_EQ(parser_.ParseCondition(QStringLiteral("FSL=1 FSL=2")), nullptr);
  EXPECT_EQ(parser_.LastErrorText(), QStringLiteral("错误的符号：“FSL”!"));
  // 6 is where the second FSL starts, the first text the condition could not consume.
  EXPECT_EQ(parser_.LastErrorPos(), 6);
  // General expressions also refuse trailing text.
  EXPECT_EQ(parser_.ParseGeneralExpr(QStringLiteral("FSL 2")), nullptr);
}

// An IF in a branch is tried as a string and as an integer: parsed afresh each time, 30
// levels would take 2^30 parses.
TEST_F(DictParserTest, NestedIfsAndCasesAreParsedOncePerLevel) {
  QString ifs = QStringLiteral("7");
  QString cases = QStringLiteral("7");
  QString failing = QStringLiteral("'x'");
  // Each pass wraps the previous text, so the innermost 7 ends up 30 levels deep. In "failing" the
  // innermost else branch is 'x', which fits no integer place.
  for (int depth = 0; depth < 30; ++depth) {
    ifs = QStringLiteral("IF(TRUE,%1,2)").arg(ifs);
    cases = QStringLiteral("CASE(1=2,3,TRUE,%1)").arg(cases);
    failing = QStringLiteral("IF(TRUE,1,%1)").arg(failing);
  }
  QElapsedTimer clock;
  clock.start();
  parser_.SetDialect(MakeSourceDialect(QLatin1Char('M')));
  for (const QString& text : {ifs, cases}) {
    const TokenPtr tree = parser_.ParseStringExpr(QStringLiteral("STR(%1)").arg(text));
    ASSERT_NE(tree, nullptr) << parser_.LastErrorText().toStdString();
    // Evaluates to "7": every IF takes its TRUE branch, and in every CASE the pair 1=2 fails, so
    // the TRUE pair yields the nested value down to the innermost 7.
    EXPECT_EQ(parser_.EvalValue(tree.get()), QStringLiteral("7"));
  }
  EXPECT_EQ(parser_.ParseStringExpr(QStringLiteral("STR(%1)").arg(failing)), nullptr);
  const QString error = parser_.LastErrorText();
  EXPECT_EQ(parser_.ParseStringExpr(QStringLiteral("STR(IF(TRUE,1,'x'))")), nullptr);
  // The 30-level failure reports the same text as the one-level one, so the innermost failure's
  // message comes through unchanged.
  EXPECT_EQ(error, parser_.LastErrorText());
  // A 5-second bound catches a parser that re-parses each branch once per type tried.
  EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(DictParserTest, NestingDeeperThanAnyRealExpressionIsRefused) {
  const auto nested = [](int depth, const char* open, const char* inner, const char* close) {
    return QString::fromUtf8(open).repeated(depth) + QString::fromUtf8(inner) + QString::fromUtf8(close).repeated(depth);
  };
  struct Case {
    Entry entry;
    QString text;
    bool accepted;
  };
  // Depths of 90 parentheses and a 400-term chain are accepted. Depths of 20000 or 30000 are
  // refused with the nesting message, whether built from parentheses, NOT, TRIM, unary minus or a
  // long + chain, so flat chains of binary operators also count as depth.
  const std::vector<Case> cases = {
      {Entry::General, nested(90, "(", "FSL", ")"), true},
      {Entry::General, QStringLiteral("FSL") + QStringLiteral("+1").repeated(400), true},
      {Entry::General, nested(20000, "(", "FSL", ")"), false},
      {Entry::Condition, nested(20000, "(", "FFLAG", ")"), false},
      {Entry::Condition, nested(20000, "NOT ", "FFLAG", ""), false},
      {Entry::String, nested(20000, "(", "'a'", ")"), false},
      {Entry::String, nested(20000, "TRIM(", "'a'", ")"), false},
      {Entry::General, nested(30000, "-", "FSL", ""), false},
      {Entry::General, QStringLiteral("FSL") + QStringLiteral("+1").repeated(30000), false},
      {Entry::String, QStringLiteral("'a'") + QStringLiteral("+'b'").repeated(30000), false},
  };
  for (const Case& c : cases) {
    // Only the first 30 characters go into the trace, because the texts run to tens of thousands
    // of characters.
    SCOPED_TRACE(c.text.left(30).toStdString());
    const TokenPtr tree = Parse(parser_, c.entry, c.text);
    EXPECT_EQ(tree != nullptr, c.accepted) << parser_.LastErrorText().toStdString();
    if (!c.accepted) EXPECT_EQ(parser_.LastErrorText(), QStringLiteral("表达式嵌套层数太多!"));
  }
}

// A failure followed by a success leaves both the error text and the error code cleared.
TEST_F(DictParserTest, SuccessClearsAnEarlierError) {
  EXPECT_EQ(parser_.ParseStringExpr(QStringLiteral("123")), nullptr);
  EXPECT_FALSE(parser_.LastErrorText().isEmpty());
  EXPECT_NE(parser_.ParseStringExpr(QStringLiteral("'x'")), nullptr);
  EXPECT_TRUE(parser_.LastErrorText().isEmpty());
  EXPECT_EQ(parser_.LastErrorCode(), 0);
}

}  // namespace
}  // namespace kq
