/*
 * Checks the dictionary expression engine on a FakeDictionary that is loaded with a test ledger
 * dictionary, using the 'M' source dialect and the period March 2002. DictEvalTest parses string
 * expressions and evaluates them to text. DictSqlTest turns parsed conditions and general
 * expressions into SQL for the chosen dialect. Variables set with SetVariable are reached in
 * expressions through the E prefix, as with JE and EJE; F names are dictionary fields and P names
 * are period and session values.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "fake_dictionary.h"
#include "qstring_printer.h"

namespace kq {
namespace {

class DictEvalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::AddLedgerDictionary(parser_);
    parser_.SetDialect(MakeSourceDialect(QLatin1Char('M')));
    // The month range sets the period that PCURYYYY, PCURMM, PCURMON and the start and end dates
    // read.
    ASSERT_TRUE(parser_.SetMonthRange(2002, 3, 3));
  }

  QString Value(const QString& text) {
    const TokenPtr tree = parser_.ParseStringExpr(text);
    // EXPECT rather than ASSERT: the helper returns a value, and a null tree then evaluates to an
    // empty string.
    EXPECT_NE(tree, nullptr) << text.toStdString() << ": " << parser_.LastErrorText().toStdString();
    return parser_.EvalValue(tree.get());
  }

  test::FakeDictionary parser_;
};

TEST_F(DictEvalTest, ValuesOfNames) {
  // EJE in the cases below reads this 12.7, so TRUNC gives 12.
  parser_.SetVariable(QStringLiteral("JE"), 12.7);
  struct Case {
    const char* text;
    const char* value;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"PCURYYYY+PCURMM", "200203"},
           {"\"ZW\"+PCURYY", "ZW02"},
           {"'xview1203'", "XVIEW0312"},
           {"'xview0312'", "XVIEW0312"},
           {"'view12ab'", "VIEW12AB"},
           {"'table1203'", "TABLE1203"},
           {"TRIM('  ab ')", "AB"},
           {"LTRIM('  ab ')+'|'", "AB |"},
           {"RTRIM('  ab ')+'|'", "  AB|"},
           {"SUBSTR('abc',1,2)", "SUBSTRING(ABC,1,2)"},
           {"RIGHT('abcd',2)", "CD"},
           {"STR(7,3)", "007"},
           {"STR(12345,2)", "12"},
           {"STR(LEN('abc')-5)", "-2"},
           {"STR(-5+2)", "-3"},
           {"STR(LPOS('b','abcb'))+STR(RPOS('b','abcb'))+STR(LPOS('z','abc'))", "240"},
           {"STR(INT(' 42 ')+1)", "43"},
           {"STR(TRUNC(EJE))", "12"},
           {"IF(PCURMON>2,'late','early')", "LATE"},
           {"IF(PCURYY='01','a','b')", "B"},
           {"IF(TRUE,'y','n')+IF(FALSE,'y','n')", "YN"},
           {"CASE(PCURMON=1,'jan',PCURMON=3,'mar')", "MAR"},
           {"STR(CASE(PCURMM='03',30,TRUE,0))", "30"},
           {"'gl'+PUSER+PBBSET", "GLSAZW"},
           {"FKMDM", "KMDM"},
           {"'t_'+FKMDM", "T_KMDM"},
       }) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Value(QString::fromUtf8(c.text)), QString::fromUtf8(c.value));
  }
}

TEST_F(DictEvalTest, NameThatNamesItsOwnFieldStops) {
  const QString table = QStringLiteral("'t'");
  parser_.AddField(QStringLiteral("LOOP"), QLatin1Char('S'), QLatin1Char('1'), QStringLiteral("'x'"), table);
  // Added again, now that LOOP is known, with a name expression that refers to itself.
  parser_.AddField(QStringLiteral("LOOP"), QLatin1Char('S'), QLatin1Char('1'), QStringLiteral("'c_'+FLOOP"), table);
  // When the name expression meets its own field, FLOOP stands for the bare name LOOP, so the
  // result is C_LOOP instead of an endless recursion.
  EXPECT_EQ(Value(QStringLiteral("FLOOP")), QStringLiteral("C_LOOP"));
}

TEST_F(DictEvalTest, TenDayPeriodOfTheThirtyFirst) {
  ASSERT_TRUE(parser_.SetDayRange(2002, 3, 31, 31));
  // Day 31 falls in a fourth ten-day period instead of being counted in the third.
  EXPECT_EQ(Value(QStringLiteral("PCURX")), QStringLiteral("4"));
}

TEST_F(DictEvalTest, ConcatenationFollowsTheDialect) {
  parser_.SetDialect(MakeSourceDialect(QLatin1Char('O')));
  // Under the 'O' dialect, concatenation stays as || text instead of being joined.
  EXPECT_EQ(Value(QStringLiteral("\"ZW\"+PCURYY")), QStringLiteral("ZW||02"));
}

TEST_F(DictEvalTest, AliasDatabaseName) {
  {
    // The handle is scoped so that no QSqlDatabase copy is alive when removeDatabase runs at the
    // end.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kq_fetch_alias"));
    db.setDatabaseName(QStringLiteral("/data/zw2002.db"));
  }
  EXPECT_EQ(Value(QStringLiteral("ALIASDBNAME('kq_fetch_alias')")), QStringLiteral("/DATA/ZW2002.DB"));
  // An alias with no registered connection gives an empty name, not an error.
  EXPECT_EQ(Value(QStringLiteral("ALIASDBNAME('no_such_alias')")), QString());
  QSqlDatabase::removeDatabase(QStringLiteral("kq_fetch_alias"));
}

TEST_F(DictEvalTest, NothingWithoutTreeOrDialect) {
  EXPECT_EQ(parser_.EvalValue(nullptr), QString());
  EXPECT_EQ(parser_.ConditionSql(nullptr), QString());
  const TokenPtr tree = parser_.ParseStringExpr(QStringLiteral("PCURYYYY"));
  parser_.SetDialect(nullptr);
  // Without a dialect, even a valid tree evaluates to an empty string.
  EXPECT_EQ(parser_.EvalValue(tree.get()), QString());
}

class DictSqlTest : public DictEvalTest {
 protected:
  QString Condition(const QString& text) {
    const TokenPtr tree = parser_.ParseCondition(text);
    EXPECT_NE(tree, nullptr) << text.toStdString() << ": " << parser_.LastErrorText().toStdString();
    return parser_.ConditionSql(tree.get());
  }
  QString Source(const QString& text) {
    const TokenPtr tree = parser_.ParseGeneralExpr(text);
    EXPECT_NE(tree, nullptr) << text.toStdString() << ": " << parser_.LastErrorText().toStdString();
    return parser_.SourceSql(tree.get());
  }
};

TEST_F(DictSqlTest, ParameterWithoutValueMatchesEveryRow) {
  // With KMDM unset, the comparison becomes LIKE '%', which matches every row.
  EXPECT_EQ(Condition(QStringLiteral("FKMDM=EKMDM")), QStringLiteral("GL_KMYE.kmdm LIKE '%'"));
}

TEST_F(DictSqlTest, ConditionsOnMsSql) {
  parser_.SetVariable(QStringLiteral("JE"), 12.5);
  struct Case {
    const char* text;
    const char* kmdm;  // value of the parameter KMDM; null for none
    const char* sql;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"FKMDM=EKMDM", "1001", "GL_KMYE.kmdm = '1001'"},
           {"FKMDM=EKMDM", "O'Neil", "GL_KMYE.kmdm = 'O''Neil'"},
           {"FJE > 100 AND NOT FFLAG", nullptr, "GL_KMYE.JE03 > 100 AND  NOT GL_KMYE.flag"},
           {"(FJE>=EJE OR FKMDM LIKE 'a%') AND FSL<>2", nullptr,
            "(GL_KMYE.JE03 >= 12.5 OR GL_KMYE.kmdm LIKE 'a%') AND GL_KMYE.sl <> 2"},
           {"YEAR(FRQ) = PCURYEAR", nullptr, "DATEPART(YEAR,GL_KMYE.rq) = 2002"},
           {"FRQ >= PSTADATE AND FRQ <= PENDDATE", nullptr, "GL_KMYE.rq >= '2002-03-01' AND GL_KMYE.rq <= '2002-03-31'"},
           {"FKMDM = PUSER", nullptr, "GL_KMYE.kmdm = \"sa\""},
           {"ISNULL(FKMDM) OR ISNOTNULL(FRQ)", nullptr, "GL_KMYE.kmdm IS NULL OR GL_KMYE.rq IS NOT NULL"},
           {"SUBSTR(FKMDM,1,4)='1001'", nullptr, "SubString(GL_KMYE.kmdm,1,4) = '1001'"},
           {"TRIM(FKMDM)=\"a\"", nullptr, "LTrim(rtrim(GL_KMYE.kmdm)) = \"a\""},
           {"FSL*2-(-FSL) > 0", nullptr, "GL_KMYE.sl*2-(-GL_KMYE.sl) > 0"},
           {"FRQ-{2002/1/1} > 30", nullptr, "DATEPART(DAY,GL_KMYE.rq)-DATEPART(DAY,2002/1/1) > 30"},
           {"DATEADD(FRQ,7) > PCURDATE", nullptr, "GL_KMYE.rq+7 > '2002-03-01'"},
           {"FKMDM = 'ab'+'cd'", nullptr, "GL_KMYE.kmdm = 'abcd'"},
           {"FKMDM = STR(PCURMON,2)", nullptr, "GL_KMYE.kmdm = '03'"},
           {"TRUE AND FFLAG", nullptr, "1 AND GL_KMYE.flag"},
       }) {
    SCOPED_TRACE(c.text);
    // Reset on every case, so a value set for one row does not reach the next.
    parser_.SetVariable(QStringLiteral("KMDM"), c.kmdm ? QVariant(QString::fromUtf8(c.kmdm)) : QVariant());
    EXPECT_EQ(Condition(QString::fromUtf8(c.text)), QString::fromUtf8(c.sql));
  }
}

TEST_F(DictSqlTest, ParameterValuesWrittenByType) {
  const TokenPtr tree = parser_.ParseCondition(QStringLiteral("FKMDM=EKMDM"));
  ASSERT_NE(tree, nullptr);
  struct Case {
    QVariant value;
    const char* sql;
  };
  for (const Case& c : std::initializer_list<Case>{
           {7, "GL_KMYE.kmdm = 7"},
           {2.5, "GL_KMYE.kmdm = 2.5"},
           {QStringLiteral("10'01"), "GL_KMYE.kmdm = '10''01'"},
           {QDate(2002, 3, 1), "GL_KMYE.kmdm = '2002-03-01'"},
           {true, "GL_KMYE.kmdm = 'TRUE'"},
       }) {
    SCOPED_TRACE(c.sql);
    parser_.SetVariable(QStringLiteral("KMDM"), c.value);
    EXPECT_EQ(parser_.ConditionSql(tree.get()), QString::fromUtf8(c.sql));
  }
}

TEST_F(DictSqlTest, ConditionsOnOtherDialects) {
  struct Case {
    char dialect;
    const char* text;
    const char* sql;
  };
  for (const Case& c : std::initializer_list<Case>{
           {'O', "TRIM(FKMDM)='a' AND TRUE", "LTrim(rtrim(GL_KMYE.kmdm)) = 'a' AND 'T'"},
           {'O', "YEAR(FRQ)=2002", "TO_NUMBER(TO_CHAR(GL_KMYE.rq,'YYYY')) = 2002"},
           {'O', "FKMDM = 'AB'+'CD'", "GL_KMYE.kmdm = 'AB'||'CD'"},
           {'B', "FKMDM = 'AB'+FKMDM+'CD'", "GL_KMYE.kmdm = 'AB'||GL_KMYE.kmdm||'CD'"},
           {'Y', "DATEADD(FRQ,7) > PCURDATE", "DATEADD(DAY,7,GL_KMYE.rq) > '2002-03-01'"},
           {'B', "FRQ-{2002/1/1} > 30", "DAYS(GL_KMYE.rq)-DAYS(2002/1/1) > 30"},
           {'P', "FALSE OR FFLAG", "(1=0) OR GL_KMYE.flag"},
       }) {
    SCOPED_TRACE(c.text);
    parser_.SetDialect(MakeSourceDialect(QLatin1Char(c.dialect)));
    EXPECT_EQ(Condition(QString::fromUtf8(c.text)), QString::fromUtf8(c.sql));
  }
}

TEST_F(DictSqlTest, SourcesKeepReferencesAndCompareWithoutSpaces) {
  parser_.SetVariable(QStringLiteral("JE"), 12.5);
  struct Case {
    const char* text;
    const char* sql;
  };
  for (const Case& c : std::initializer_list<Case>{
           {"FJE*2+OYE", "FJE*2+OYE"},
           {"FJE > EJE AND FKMDM LIKE 'a%'", "FJE>EJE AND FKMDM AND 'a%'"},
           {"FRQ >= PCURDATE", "FRQ>=2002-03-01"},
           {"FKMDM = PCURYYYY", "FKMDM=\"2002\""},
       }) {
    SCOPED_TRACE(c.text);
    // Source SQL keeps F and O references as written, and drops the spaces around operators, as
    // the expected texts show.
    EXPECT_EQ(Source(QString::fromUtf8(c.text)), QString::fromUtf8(c.sql));
  }
}

}  // namespace
}  // namespace kq
