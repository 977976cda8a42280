// Item conditions of fetch statements and the tidying of their WHERE clauses.

#include <gtest/gtest.h>

#include "fetch/fetch_sql_text.h"
#include "fetch/source_dialect.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// Each case passes the mode reduced to its units digit, so mode 12 is expanded as mode 2. Values
// are split on ';' and a '~' makes a range. A quote inside a value is doubled, as in O''Brien.
// Empty values, or only separators as in ";;", give the true condition 1=1.
TEST(ItemConditionsTest, EachModeWritesItsTemplates) {
  const std::unique_ptr<SourceDialect> mssql = MakeSourceDialect(QLatin1Char('M'));
  const QString c = QStringLiteral("T.C");
  const struct {
    int mode;
    const char* values;
    const char* expected;
  } cases[] = {
      {0, "1001;1002~1009", "((T.C='1001') Or (T.C>='1002' And T.C<='1009'))"},
      {1, "10", "((T.C like '10_%'))"},
      {1, "1~20",
       "(SubString(T.C,1,1)>='1' And SubString(T.C,1,2)<='20' And (SubString(T.C,2,1)<>'' Or SubString(T.C,3,1)<>''))"},
      {2, "10;1~20", "(T.C Like '10%' Or SubString(T.C,1,1)>='1' And SubString(T.C,1,2)<='20')"},
      {3, "5;6~7", "((T.C=5) Or (T.C>=6 And T.C<=7))"},
      {5, "x", "((T.C='x'))"},  // a bare mode never writes a non-number bare
      {6, "a~b", "((T.C>=\"a\" And T.C<=\"b\"))"},
      {12, "7", "(T.C Like '7%')"},  // the units digit is the mode
      {0, "O'Brien", "((T.C='O''Brien'))"},
      {0, "", "1=1"},
      {2, ";;", "1=1"},
  };
  for (const auto& k : cases) {
    // The modulo is applied here rather than inside ExpandItemValues, so 12 and 2 must give the
    // same templates.
    EXPECT_EQ(ExpandItemValues(QString::fromUtf8(k.values), k.mode % 10, c, *mssql), k.expected)
        << "mode " << k.mode << " values " << k.values;
  }
}

// TidyWhere upper-cases the statement but leaves quoted text as written, as 'ab' and "Cd" show. It
// drops each 1=1 joined by AND unless it is the only condition left. It matches 1=1 as a whole
// condition, so 1=10 stays. A WHERE with nothing after it is removed.
TEST(TidyWhereTest, DropsTrueConditionsAndEmptyWhere) {
  const struct {
    const char* sql;
    const char* expected;
  } cases[] = {
      {"select x from t where 1=1 and 1=1", "SELECT X FROM T WHERE 1=1"},
      {"select x from t where 1=1 and a=1", "SELECT X FROM T WHERE A=1"},
      {"select x from t where a=1 And 1=1 And b=2", "SELECT X FROM T WHERE A=1 AND B=2"},
      {"select x from t where", "SELECT X FROM T"},
      {"select x from t where a=1 and 1=10", "SELECT X FROM T WHERE A=1 AND 1=10"},
      {"select x from t where k='ab' and n=\"Cd\"", "SELECT X FROM T WHERE K='ab' AND N=\"Cd\""},
  };
  for (const auto& c : cases) EXPECT_EQ(TidyWhere(QString::fromLatin1(c.sql)), c.expected) << c.sql;
}

}  // namespace
}  // namespace kq
