/*
 * Checks the SQL text each source dialect produces, which dialect and server product each database
 * kind letter selects, and the union and table-alias helpers. MakeSourceDialect turns a kind
 * letter into a SourceDialect or null, and each test compares that dialect's string output with
 * fixed text. The fragment table has one row per operation with five expected columns. Those
 * columns line up with kDialectLetters, so one column index picks both the dialect to build and
 * the text expected from it. SourceProductOf is checked for the same letters so that the dialect
 * and the product stay consistent.
 */
#include "fetch/source_dialect.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

#include "qstring_printer.h"

namespace kq {
namespace {

// Columns of the fragment table, in this order.
constexpr std::array kDialectLetters = {'P', 'M', 'Y', 'O', 'B'};
// These labels appear only in failure traces, but they must stay in the same order as
// kDialectLetters and the expected columns, or failures will name the wrong dialect.
constexpr std::array kDialectNames = {"Local", "MSSQL", "Sybase", "Oracle", "DB2"};

// One operation under test: call runs it against a dialect, and expected[i] is the text that the
// dialect built from kDialectLetters[i] must return.
struct FragmentRow {
  const char* operation;
  // Wrapping each call in a lambda lets operations with different arguments share one table.
  std::function<QString(const SourceDialect&)> call;
  std::array<const char*, 5> expected;  // Local, MSSQL, Sybase, Oracle, DB2
};

// Short placeholder arguments, so each expected fragment shows exactly where every argument lands,
// as in SubStr(a,b,c).
const QString x = QStringLiteral("x");
const QString a = QStringLiteral("a");
const QString b = QStringLiteral("b");
const QString c = QStringLiteral("c");

TEST(SqlDialectTest, FragmentsOfEveryDialect) {
  const std::vector<FragmentRow> rows = {
      {"DateLiteral", [](const SourceDialect& d) { return d.DateLiteral(QStringLiteral("2002/3/1")); },
       {"2002/3/1", "2002/3/1", "2002/3/1", "2002/3/1", "2002/3/1"}},
      {"TrueLiteral", [](const SourceDialect& d) { return d.TrueLiteral(); }, {"(1=1)", "1", "1", "'T'", "'T'"}},
      {"FalseLiteral", [](const SourceDialect& d) { return d.FalseLiteral(); }, {"(1=0)", "0", "0", "'F'", "'F'"}},
      {"Unquote", [](const SourceDialect& d) { return d.Unquote(QStringLiteral("'ab'")); }, {"ab", "ab", "ab", "ab", "ab"}},
      {"QuoteString", [](const SourceDialect& d) { return d.QuoteString(QStringLiteral("O'Neil")); },
       {"'O''Neil'", "'O''Neil'", "'O''Neil'", "'O''Neil'", "'O''Neil'"}},
      {"ConcatStrings literals", [](const SourceDialect& d) { return d.ConcatStrings(QStringLiteral("'ab'"), QStringLiteral("'cd'")); },
       {"'abcd'", "'abcd'", "'abcd'", "'ab'||'cd'", "'ab'||'cd'"}},
      {"ConcatStrings plain", [](const SourceDialect& d) { return d.ConcatStrings(QStringLiteral("ZW"), QStringLiteral("02")); },
       {"ZW02", "ZW02", "ZW02", "ZW||02", "ZW||02"}},
      {"DateDiffDays", [](const SourceDialect& d) { return d.DateDiffDays(a, b); },
       {"a-b", "DATEPART(DAY,a)-DATEPART(DAY,b)", "DATEPART(DAY,a)-DATEPART(DAY,b)", "a-b", "DAYS(a)-DAYS(b)"}},
      {"DateAddDays", [](const SourceDialect& d) { return d.DateAddDays(a, b); },
       {"a+b", "a+b", "DATEADD(DAY,b,a)", "a+b", "a+b DAYS"}},
      {"IsNullTest", [](const SourceDialect& d) { return d.IsNullTest(x); },
       {"x IS NULL", "x IS NULL", "x IS NULL", "x IS NULL", "x IS NULL"}},
      {"IsNotNullTest", [](const SourceDialect& d) { return d.IsNotNullTest(x); },
       {"x IS NOT NULL", "x IS NOT NULL", "x IS NOT NULL", "x IS NOT NULL", "x IS NOT NULL"}},
      {"SubStr", [](const SourceDialect& d) { return d.SubStr(a, b, c); },
       {"SubString(a,b,c)", "SubString(a,b,c)", "SubString(a,b,c)", "SubStr(a,b,c)", "SubStr(a,b,c)"}},
      {"TrimStr", [](const SourceDialect& d) { return d.TrimStr(x); },
       {"Trim(x)", "LTrim(rtrim(x))", "LTrim(rtrim(x))", "LTrim(rtrim(x))", "LTrim(rtrim(x))"}},
      {"UpperStr", [](const SourceDialect& d) { return d.UpperStr(x); }, {"UPPER(x)", "UPPER(x)", "UPPER(x)", "UPPER(x)", "UCASE(x)"}},
      {"LowerStr", [](const SourceDialect& d) { return d.LowerStr(x); }, {"LOWER(x)", "LOWER(x)", "LOWER(x)", "LOWER(x)", "LCASE(x)"}},
      {"DateToStr", [](const SourceDialect& d) { return d.DateToStr(x); },
       {"CAST(x AS CHAR(10))", "CONVERT(char,x,101)", "CONVERT(char,x,101)", "TO_CHAR(x,'mm/dd/yyyy')", "CAST(x AS CHAR(10))"}},
      {"StrToDate", [](const SourceDialect& d) { return d.StrToDate(x); },
       {"CAST(x AS DATE)", "CAST(x AS DATETIME)", "CONVERT(Datetime,x,101)", "TO_DATE(x,'mm/dd/yyyy')", "CAST(x AS DATE)"}},
      {"NumToStr", [](const SourceDialect& d) { return d.NumToStr(x); },
       {"CAST(x AS CHAR(20))", "CAST(x AS CHAR)", "CONVERT(char,x)", "TO_CHAR(x)", "CAST(x AS CHAR(20))"}},
      {"StrToNum", [](const SourceDialect& d) { return d.StrToNum(x); },
       {"CAST(x AS numeric)", "CAST(x AS float)", "CONVERT(float,x)", "TO_NUMBER(x)", "CAST(x AS numeric)"}},
      {"YearOf", [](const SourceDialect& d) { return d.YearOf(x); },
       {"EXTRACT(YEAR FROM x)", "DATEPART(YEAR,x)", "DATEPART(YEAR,x)", "TO_NUMBER(TO_CHAR(x,'YYYY'))", "YEAR(x)"}},
      {"MonthOf", [](const SourceDialect& d) { return d.MonthOf(x); },
       {"EXTRACT(MONTH FROM x)", "DATEPART(MONTH,x)", "DATEPART(MONTH,x)", "TO_NUMBER(TO_CHAR(x,'MM'))", "MONTH(x)"}},
      {"DayOf", [](const SourceDialect& d) { return d.DayOf(x); },
       {"EXTRACT(DAY FROM x)", "DATEPART(DAY,x)", "DATEPART(DAY,x)", "TO_NUMBER(TO_CHAR(x,'DD'))", "DAY(x)"}},
      {"HourOf", [](const SourceDialect& d) { return d.HourOf(x); },
       {"EXTRACT(HOUR FROM x)", "DATEPART(HOUR,x)", "DATEPART(HOUR,x)", "TO_NUMBER(TO_CHAR(x,'HH24'))", "HOUR(x)"}},
      {"MinuteOf", [](const SourceDialect& d) { return d.MinuteOf(x); },
       {"EXTRACT(MINUTE FROM x)", "DATEPART(MINUTE,x)", "DATEPART(MINUTE,x)", "TO_NUMBER(TO_CHAR(x,'MI'))", "MINUTE(x)"}},
      {"SecondOf", [](const SourceDialect& d) { return d.SecondOf(x); },
       {"EXTRACT(SECOND FROM x)", "DATEPART(SECOND,x)", "DATEPART(SECOND,x)", "TO_NUMBER(TO_CHAR(x,'SS'))", "SECOND(x)"}},
      {"ServerDateSql", [](const SourceDialect& d) { return d.ServerDateSql(); },
       {"", "Select GetDate()", "Select GetDate()", "SELECT SYSDATE FROM DUAL",
        "SELECT CURRENT DATE FROM (VALUES(1)) AS DUAL"}},
      {"ValueSelect I", [](const SourceDialect& d) { return d.ValueSelect(QLatin1Char('I'), QStringLiteral("sum(a.x)")); },
       {"Select SUM(sum(a.x)) As IntValue,0,'0',12/31/1899,0", "Select SUM(A.X) As IntValue,0,'0',12/31/1899,0",
        "Select SUM(sum(a.x)) As IntValue,0,'0',12/31/1899,0", "Select SUM(sum(a.x)) As IntValue,0,'0',12/31/1899,0",
        "Select SUM(sum(a.x)) As IntValue,0,'0',12/31/1899,0"}},
      {"ValueSelect R", [](const SourceDialect& d) { return d.ValueSelect(QLatin1Char('R'), QStringLiteral("a.x*2")); },
       {"Select 0,SUM(a.x*2) As RealValue,'0',12/31/1899,0", "Select 0,SUM(A.X*2) As RealValue,'0',12/31/1899,0",
        "Select 0,SUM(a.x*2) As RealValue,'0',12/31/1899,0", "Select 0,SUM(a.x*2) As RealValue,'0',12/31/1899,0",
        "Select 0,SUM(a.x*2) As RealValue,'0',12/31/1899,0"}},
      {"ValueSelect D", [](const SourceDialect& d) { return d.ValueSelect(QLatin1Char('D'), x); },
       {"Select 0,0,'0', MAX(x) As DateTimeValue,0", "Select 0,0,'0', MAX(X) As DateTimeValue,0",
        "Select 0,0,'0', MAX(x) As DateTimeValue,0", "Select 0,0,'0', MAX(x) As DateTimeValue,0",
        "Select 0,0,'0', MAX(x) As DateTimeValue,0"}},
      {"ValueSelect L", [](const SourceDialect& d) { return d.ValueSelect(QLatin1Char('L'), x); },
       {"Select 0,0,'0',12/31/1899, MAX(x) As LogicValue", "Select 0,0,'0',12/31/1899, MAX(X) As LogicValue",
        "Select 0,0,'0',12/31/1899, MAX(x) As LogicValue", "Select 0,0,'0',12/31/1899, MAX(x) As LogicValue",
        "Select 0,0,'0',12/31/1899, MAX(x) As LogicValue"}},
      {"ValueSelect S", [](const SourceDialect& d) { return d.ValueSelect(QLatin1Char('S'), x); },
       {"Select 0,0, MAX(x) As StrValue,12/31/1899,0", "Select 0,0, MAX(X) As StrValue,12/31/1899,0",
        "Select 0,0, MAX(x) As StrValue,12/31/1899,0", "Select 0,0, MAX(x) As StrValue,12/31/1899,0",
        "Select 0,0, MAX(x) As StrValue,12/31/1899,0"}},
      {"ValueSelect other kind", [](const SourceDialect& d) { return d.ValueSelect(QLatin1Char('C'), x); }, {"", "", "", "", ""}},
  };
  // Each dialect is built once and every row runs against it; the column index selects both the
  // letter and the expected text.
  for (size_t column = 0; column < kDialectLetters.size(); ++column) {
    const std::unique_ptr<SourceDialect> dialect = MakeSourceDialect(QLatin1Char(kDialectLetters[column]));
    // ASSERT ends the test here if a letter yields no dialect, so the dereference below never sees
    // null.
    ASSERT_NE(dialect, nullptr);
    for (const FragmentRow& row : rows) {
      // Adds the dialect name and operation to any failure message raised in this iteration.
      SCOPED_TRACE(std::string(kDialectNames[column]) + " " + row.operation);
      // An empty expected string means the dialect returns nothing, as Local does for
      // ServerDateSql.
      EXPECT_EQ(row.call(*dialect), QString::fromUtf8(row.expected[column]));
    }
  }
}

TEST(SqlDialectTest, MsSqlKeepsAnAggregateAlreadySummed) {
  const std::unique_ptr<SourceDialect> ms = MakeSourceDialect(QLatin1Char('M'));
  EXPECT_EQ(ms->ValueSelect(QLatin1Char('R'), QStringLiteral("sum(je)-sum(df)")),
            QStringLiteral("Select 0,SUM(JE)-SUM(DF) As RealValue,'0',12/31/1899,0"));
  // Only I and R skip the wrapping; a maximum is wrapped whatever it holds.
  EXPECT_EQ(ms->ValueSelect(QLatin1Char('S'), QStringLiteral("sum(a)")),
            QStringLiteral("Select 0,0, MAX(SUM(A)) As StrValue,12/31/1899,0"));
}

// Letters ' ', A, D, F, P and X all give the local-files dialect with no server product. I, N and
// T give neither a product nor a dialect.
TEST(SqlDialectTest, DialectChosenByDatabaseKindLetter) {
  struct Choice {
    char letter;
    std::optional<SqlProduct> product;  // the server product the letter names
    const char* trueLiteral;            // tells the dialect apart; empty: no dialect
    const char* serverDate;
  };
  // A disengaged optional: comparing SourceProductOf with it expects that the letter names no
  // server product.
  const std::optional<SqlProduct> files;  // local table files, no server product
  for (const Choice& choice : std::initializer_list<Choice>{
           {' ', files, "(1=1)", ""},
           {'A', files, "(1=1)", ""},
           {'D', files, "(1=1)", ""},
           {'F', files, "(1=1)", ""},
           {'P', files, "(1=1)", ""},
           {'X', files, "(1=1)", ""},
           {'M', SqlProduct::MsSql, "1", "Select GetDate()"},
           {'Y', SqlProduct::Sybase, "1", "Select GetDate()"},
           {'O', SqlProduct::Oracle, "'T'", "SELECT SYSDATE FROM DUAL"},
           {'B', SqlProduct::Db2, "'T'", "SELECT CURRENT DATE FROM (VALUES(1)) AS DUAL"},
           {'I', files, nullptr, nullptr},
           {'N', files, nullptr, nullptr},
           {'T', files, nullptr, nullptr}}) {
    SCOPED_TRACE(std::string(1, choice.letter));
    // The product is checked for every letter, including those that get no dialect.
    EXPECT_EQ(SourceProductOf(QLatin1Char(choice.letter)), choice.product);
    const std::unique_ptr<SourceDialect> dialect = MakeSourceDialect(QLatin1Char(choice.letter));
    // A null trueLiteral marks a letter with no dialect; continue skips the dereferences that
    // follow.
    if (!choice.trueLiteral) {
      EXPECT_EQ(dialect, nullptr);
      continue;
    }
    ASSERT_NE(dialect, nullptr);
    // TrueLiteral and ServerDateSql together identify the dialect family: (1=1) for local files, 1
    // for MSSQL and Sybase, 'T' for Oracle and DB2. The server-date query then separates Oracle
    // from DB2.
    EXPECT_EQ(dialect->TrueLiteral(), QString::fromUtf8(choice.trueLiteral));
    EXPECT_EQ(dialect->ServerDateSql(), QString::fromUtf8(choice.serverDate));
  }
  // The report database's own products are no source databases.
  EXPECT_EQ(MakeSourceDialect(SqlProduct::Sqlite), nullptr);
  EXPECT_EQ(MakeSourceDialect(SqlProduct::Postgres), nullptr);
}

// AppendUnion edits query in place: the first statement is copied as is, and each later one is
// preceded by CRLF, Union, CRLF.
TEST(SqlDialectTest, AppendUnionJoinsStatementsWithUnionLines) {
  const std::unique_ptr<SourceDialect> dialect = MakeSourceDialect(QLatin1Char('M'));
  QString query;
  // An empty query gets no leading Union.
  dialect->AppendUnion(QStringLiteral("Select 1"), query);
  EXPECT_EQ(query, QStringLiteral("Select 1"));
  dialect->AppendUnion(QStringLiteral("Select 2"), query);
  dialect->AppendUnion(QStringLiteral("Select 3"), query);
  EXPECT_EQ(query, QStringLiteral("Select 1\r\nUnion\r\nSelect 2\r\nUnion\r\nSelect 3"));
}

// The expected aliases are the table name reversed. When the name holds a digit or a dot, T_ is
// put in front, and a dot becomes an underscore: dbo.KMYE gives T_EYMK_obd.
TEST(SqlDialectTest, MainTableAliasIsAnIdentifier) {
  struct Case {
    const char* table;
    const char* alias;
  };
  for (const Case& c : std::initializer_list<Case>{{"GL_KMYE", "EYMK_LG"},
                                                   {"KMYE2024", "T_4202EYMK"},
                                                   {"dbo.KMYE", "T_EYMK_obd"},
                                                   {"2024", "T_4202"}}) {
    // The table name goes into the failure message so that a failing case can be identified.
    EXPECT_EQ(MainTableAlias(QString::fromUtf8(c.table)), QString::fromUtf8(c.alias)) << c.table;
  }
}

}  // namespace
}  // namespace kq
