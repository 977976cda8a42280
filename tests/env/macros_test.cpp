/*
 * Tests TranslateMacros, which rewrites KQ-prefixed macro words in SQL text into the dialect of a
 * database type. Table-driven cases fix the exact text produced for one type's column, covering
 * quoted literals, delimiters, argument parsing, unknown words and repeated passes. Other cases
 * check that runaway or duplicating macros keep the output bounded, that an explicit type or the
 * module-wide database type chooses the column, and that every example in MacroTable translates
 * completely. The last group translates statements and runs them on an in-memory SQLite database
 * and, when PGHOST is set, on PostgreSQL, comparing the first value returned.
 */
#include "env/macros.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "env/database.h"
#include "env/macro_table.h"

namespace kq {
namespace {

// One case: a name for the trace, the database type, the input text and the expected translation.
struct Translation {
  const char* name;
  QString type;
  QString text;
  QString expected;
};

void ExpectTranslations(std::initializer_list<Translation> cases) {
  for (const Translation& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TranslateMacros(c.text, c.type), c.expected);
  }
}

// Quoted literals are copied unchanged, and macro names match in any case elsewhere; a KQ word not
// preceded by a delimiter, including after a dot, leaves the rest of the text up to the next
// literal untranslated; a macro with no "(" drops everything after it. Unknown words are
// upper-cased and padded with one space on each side: "kqfoo" alone is padded once, but beside
// KQTRUE it is padded twice, once per pass. KQDUAL becomes nothing here, leaving its trailing
// space.
TEST(TranslateMacrosTest, MsSqlServerColumn) {
  const QString ms = QStringLiteral("MSSQL");
  ExpectTranslations({
      {"plain word", ms, QStringLiteral("select * from aa where aa.field1=KQTRUE"),
       QStringLiteral("select * from aa where aa.field1=(1=1)")},
      {"nested macros take two passes", ms, QStringLiteral("select KQYEAR(KQDATE('1/31/2001')) KQDUAL"),
       QStringLiteral("select DATEPART(YEAR,CAST('1/31/2001' AS DATETIME)) ")},
      {"literals protect macro names", ms, QStringLiteral("select 'KQTRUE' from t where x=kqtrue"),
       QStringLiteral("select 'KQTRUE' from t where x=(1=1)")},
      {"prefix not after a delimiter hides the rest of the stretch", ms,
       QStringLiteral("select ABKQX from t where x=KQTRUE"), QStringLiteral("select ABKQX from t where x=KQTRUE")},
      {"a later stretch is searched after a literal", ms, QStringLiteral("ABKQX 'lit' KQTRUE"),
       QStringLiteral("ABKQX 'lit' (1=1)")},
      {"dot is no delimiter", ms, QStringLiteral("a.KQTRUE"), QStringLiteral("a.KQTRUE")},
      {"not-null test duplicates its argument", ms, QStringLiteral("KQNOTNULL(VOU_EXP)"),
       QStringLiteral("((VOU_EXP IS NOT NULL)AND(VOU_EXP <>''))")},
      {"null test", ms, QStringLiteral("where KQNULL(VOU_EXP)"),
       QStringLiteral("where ((VOU_EXP='')OR(VOU_EXP IS NULL))")},
      {"concatenation between literals", ms, QStringLiteral("select 'a' KQCAT 'b'"),
       QStringLiteral("select 'a' + 'b'")},
      {"word before the argument list", ms, QStringLiteral("select KQISNULL(VOU_VOUMEMO,'没有说明！') from voucher"),
       QStringLiteral("select ISNULL(VOU_VOUMEMO,'没有说明！') from voucher")},
      {"nested parentheses and quoted commas stay in one argument", ms,
       QStringLiteral("KQSUBSTR(f(a,b),'x,)',3) + 1"), QStringLiteral("SUBSTRING(f(a,b),'x,)',3) + 1")},
      {"argument kept as written", ms, QStringLiteral("where KQHOUR( vou_vouchdate) = 3"),
       QStringLiteral("where DATEPART(HOUR, vou_vouchdate) = 3")},
      {"constant string doubles inner quotes", ms, QStringLiteral("select KQCONSTSTR(x'y'z) from t"),
       QStringLiteral("select 'x''y''z' from t")},
      {"constant string keeps commas in parentheses", ms, QStringLiteral("KQCONSTSTR(a(b,c))"),
       QStringLiteral("'a(b,c)'")},
      {"macro without parenthesis swallows the rest", ms, QStringLiteral("select KQYEAR from t where a=1"),
       QStringLiteral("select DATEPART(YEAR,")},
      {"unknown word padded and upper-cased", ms, QStringLiteral("select kqfoo from t"),
       QStringLiteral("select  KQFOO  from t")},
      {"unknown word padded again in each pass", ms, QStringLiteral("KQFOO KQTRUE"),
       QStringLiteral("  KQFOO   (1=1)")},
      {"statement macro", ms, QStringLiteral("KQSERVERDATE"), QStringLiteral("select getDate()")},
      {"two arguments", ms, QStringLiteral("KQSUBDATE(a,b)"), QStringLiteral("DATEPART(DAY,a)-DATEPART(DAY,b)")},
      {"bare prefix is an unknown word", ms, QStringLiteral("select KQ"), QStringLiteral("select  KQ ")},
  });
}

// Twelve levels of KQTRIM must each become LTRIM(RTRIM(...)); the runaway text must end below its
// length shifted left by 17, that is 131072 times its length.
TEST(TranslateMacrosTest, DeepNestingIsTranslatedAndRunawayNestingStops) {
  QString nested = QStringLiteral("x");
  QString expected = QStringLiteral("x");
  for (int depth = 0; depth < 12; ++depth) {
    nested = QStringLiteral("KQTRIM(%1)").arg(nested);
    expected = QStringLiteral("LTRIM(RTRIM(%1))").arg(expected);
  }
  EXPECT_EQ(TranslateMacros(nested, QStringLiteral("MSSQL")), expected);

  // Each pass re-exposes the duplicated macros through the unbalanced double quote.
  const QString runaway = QStringLiteral(")KQNULL(KQNULL(KQTRUE\"KQNULL(KQYEAR\"KQYEAR,)");
  EXPECT_LT(TranslateMacros(runaway, QStringLiteral("MSSQL")).size(), runaway.size() << 17);
}

// KQNULL and KQNOTNULL write their argument twice: without a ")" the rest of the text is
// kept as written (never copied), and however deep they nest the text grows linearly.
TEST(TranslateMacrosTest, DuplicatingMacrosNeverCopyTheRestAndGrowTheTextLinearly) {
  const QString ms = QStringLiteral("MSSQL");
  // "select KQTRUE where " is 20 characters, so mid(20) is the unclosed run of macros, which must
  // come back exactly as written.
  const QString unclosed = QStringLiteral("select KQTRUE where ") + QStringLiteral("KQNOTNULL(KQNULL(").repeated(30) + "x";
  EXPECT_EQ(TranslateMacros(unclosed, ms), QStringLiteral("select (1=1) where ") + unclosed.mid(20));
  // A closed KQNULL is translated, while an unclosed one after it stays as written.
  EXPECT_EQ(TranslateMacros(QStringLiteral("KQNULL(a) and KQNULL(b"), ms),
            QStringLiteral("((a='')OR(a IS NULL)) and KQNULL(b"));

  QString nested = QStringLiteral("x");
  // Forty nested KQNULLs must stay under a bound linear in depth; writing the argument twice at
  // each level would otherwise grow the text about 2^40 times.
  for (int depth = 0; depth < 40; ++depth) nested = QStringLiteral("KQNULL(%1)").arg(nested);
  const QString translated = TranslateMacros(nested, ms);
  EXPECT_LT(translated.size(), 40 * nested.size() + 8192);
  EXPECT_TRUE(translated.startsWith(QStringLiteral("((((((")));
  // Real nesting is translated whole.
  EXPECT_EQ(TranslateMacros(QStringLiteral("KQNOTNULL(KQNULL(a))"), ms),
            QStringLiteral("((((a='')OR(a IS NULL)) IS NOT NULL)AND(((a='')OR(a IS NULL)) <>''))"));
}

// On Oracle KQDUAL becomes " FROM DUAL ", KQCAT becomes "||" and KQTRUE becomes 'T', and the
// not-null test checks IS NOT NULL twice with no comparison to ''; the type matches in any case,
// and an empty or unlisted type gives the same LEN as MSSQL.
TEST(TranslateMacrosTest, ColumnFollowsTheDatabaseType) {
  ExpectTranslations({
      {"Oracle", QStringLiteral("ORACLE"), QStringLiteral("select KQYEAR(KQDATE('2001-01-31')) KQDUAL"),
       QStringLiteral("select TO_NUMBER(TO_CHAR(TO_DATE('2001-01-31','YYYY-MM-DD'),'YYYY'))  FROM DUAL ")},
      {"Oracle concatenation and truth", QStringLiteral("ORACLE"), QStringLiteral("a KQCAT b where KQTRUE"),
       QStringLiteral("a || b where 'T'")},
      {"Oracle not-null test", QStringLiteral("ORACLE"), QStringLiteral("KQNOTNULL(X)"),
       QStringLiteral("((X IS NOT NULL)AND(X IS NOT NULL))")},
      {"type in lower case", QStringLiteral("oracle"), QStringLiteral("KQISNULL(a,0)"), QStringLiteral("NVL(a,0)")},
      {"DB2", QStringLiteral("DB2"), QStringLiteral("KQDATEADD(d,2)"), QStringLiteral("d+2 DAYS")},
      {"Sybase", QStringLiteral("SYBASE"), QStringLiteral("KQDATESUB(d,3)"), QStringLiteral("DATEADD(DAY,d-3)")},
      {"SQLite", QStringLiteral("SQLITE"), QStringLiteral("KQLEN(a)"), QStringLiteral("LENGTH(a)")},
      {"PostgreSQL", QStringLiteral("PGSQL"), QStringLiteral("KQISNULL(a,0)"), QStringLiteral("COALESCE(a,0)")},
      {"PostgreSQL long name", QStringLiteral("POSTGRES"), QStringLiteral("KQTRIM(a)"), QStringLiteral("TRIM(a)")},
      {"empty type", QString(), QStringLiteral("KQLEN(a)"), QStringLiteral("LEN(a)")},
      {"unknown type", QStringLiteral("INFORMIX"), QStringLiteral("KQLEN(a)"), QStringLiteral("LEN(a)")},
  });
}

// With no type passed, the module-wide type chooses the column, and clearing it gives the (1=1)
// form again.
TEST(TranslateMacrosTest, ModuleDatabaseTypeChoosesTheColumn) {
  SetDatabaseType(QStringLiteral("ORACLE"));
  EXPECT_EQ(TranslateMacros(QStringLiteral("where KQTRUE")), QStringLiteral("where 'T'"));
  SetDatabaseType(QString());
  EXPECT_EQ(TranslateMacros(QStringLiteral("where KQTRUE")), QStringLiteral("where (1=1)"));
}

TEST(TranslateMacrosTest, EveryExampleTranslatesCompletelyInEveryColumn) {
  const QStringList types = {QStringLiteral("MSSQL"),  QStringLiteral("SYBASE"), QStringLiteral("ORACLE"),
                             QStringLiteral("DB2"),    QStringLiteral("SQLITE"), QStringLiteral("PGSQL")};
  int examples = 0;
  // Every entry with a non-empty example is translated for all six types, and no "KQ" in any case
  // may remain.
  for (const MacroEntry& entry : MacroTable()) {
    const QString example = QString::fromUtf8(entry.example);
    if (example.isEmpty()) continue;
    ++examples;
    for (const QString& type : types) {
      const QString translated = TranslateMacros(example, type);
      EXPECT_FALSE(translated.contains(QStringLiteral("KQ"), Qt::CaseInsensitive))
          << type.toStdString() << ": " << translated.toStdString();
    }
  }
  // Fixing the count at 28 means that adding or removing an example must also change this test.
  EXPECT_EQ(examples, 28);
}

// Translated statements must run on the products that have their own columns.
struct Execution {
  const char* sql;
  QString expected;  // the first column of the first row, as text
};

QString Today() { return QDate::currentDate().toString(Qt::ISODate); }

// Worked values: 2001-03-01 less one day is 2001-02-28, since 2001 is no leap year; 2002-03-02
// less 2002-02-16 is 14 days; 25672 times 12 is 308064, plus 145 gives 308209. Of kq_t's s values
// '', NULL and 'x', KQNULL matches two and KQNOTNULL one.
std::vector<Execution> Executions() {
  return {
      {"select KQYEAR(KQDATE('2001-01-31')) KQDUAL", QStringLiteral("2001")},
      {"select KQMONTH(KQDATE('2001-01-31'))", QStringLiteral("1")},
      {"select KQDAY(KQDATEADD(KQDATE('2001-01-31'),2))", QStringLiteral("2")},
      {"select KQDATETOSTR(KQDATESUB(KQDATE('2001-03-01'),1))", QStringLiteral("2001-02-28")},
      {"select KQDATETOSTR(KQDATEADD(KQDATE('2001-03-01'),-1))", QStringLiteral("2001-02-28")},
      {"select KQSUBDATE(KQDATE('2002-03-02'),KQDATE('2002-02-16'))", QStringLiteral("14")},
      {"select KQDATETOSTR(KQSTRTODATE('2001-01-31'))", QStringLiteral("2001-01-31")},
      {"select KQHOUR(d) KQCAT '/' KQCAT KQMINUTE(d) KQCAT '/' KQCAT KQSECOND(d) from kq_t", QStringLiteral("13/45/59")},
      {"select KQYEAR(d) from kq_t where KQDATETOSTR(d) = '2001-01-31'", QStringLiteral("2001")},
      {"select 'a' KQCAT KQUPPER('b') KQCAT KQLOWER('C') KQCAT KQCONSTSTR(x'y'z)", QStringLiteral("aBcx'y'z")},
      {"select KQLEN(KQTRIM('  ab  '))", QStringLiteral("2")},
      {"select KQSUBSTR('abcdef',2,3)", QStringLiteral("bcd")},
      {"select KQISNULL(NULL,'x')", QStringLiteral("x")},
      {"select KQSTRTONUM('25672')*12+145 KQDUAL", QStringLiteral("308209")},
      {"select KQNUMTOSTR(25672) KQCAT 'x'", QStringLiteral("25672x")},
      {"select count(*) from kq_t where KQNULL(s)", QStringLiteral("2")},
      {"select count(*) from kq_t where KQNOTNULL(s)", QStringLiteral("1")},
      {"select count(*) from kq_t where KQNULL(n)", QStringLiteral("1")},
      {"select count(*) from kq_t where KQTRUE and not KQFALSE", QStringLiteral("3")},
      {"select 1 KQSEP", QStringLiteral("1")},
      {"KQSERVERDATE", Today()},
      {"select count(*) from (KQSERVERTIME) x", QStringLiteral("1")},
  };
}

// A temporary table keeps the fixture to this connection; all three rows share one timestamp, so
// the hour, minute and second cases read 13, 45 and 59.
void ExpectExecutions(QSqlDatabase db, const QString& type) {
  QSqlQuery setup(db);
  ASSERT_TRUE(setup.exec(QStringLiteral("create temporary table kq_t (s varchar(10), n integer, d timestamp)")))
      << setup.lastError().text().toStdString();
  ASSERT_TRUE(setup.exec(QStringLiteral("insert into kq_t values ('', 1, '2001-01-31 13:45:59'), (NULL, 2, '2001-01-31 13:45:59'), "
                                       "('x', NULL, '2001-01-31 13:45:59')")));
  for (const Execution& c : Executions()) {
    const QString sql = TranslateMacros(QString::fromUtf8(c.sql), type);
    SCOPED_TRACE(sql.toStdString());
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    ASSERT_TRUE(query.next());
    const QVariant value = query.value(0);
    // A date result is formatted as yyyy-MM-dd so that KQSERVERDATE can be compared with Today().
    const QString text = value.metaType().id() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                                   : value.toString();
    EXPECT_EQ(text, c.expected);
  }
}

class ScratchConnection {
 public:
  // A UUID name keeps this connection apart from the module's KQTYBBDB and from other tests; the
  // tests hold their QSqlDatabase copies in a narrower scope, so none is alive when the destructor
  // closes and removes the connection.
  explicit ScratchConnection(const QString& driver) : name_(QUuid::createUuid().toString()) {
    QSqlDatabase::addDatabase(driver, name_);
  }
  ~ScratchConnection() {
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
  }
  QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

 private:
  QString name_;
};

TEST(TranslateMacrosTest, SqliteTranslationsRun) {
  ScratchConnection connection(QStringLiteral("QSQLITE"));
  QSqlDatabase db = connection.db();
  // ":memory:" gives this connection its own in-memory SQLite database.
  db.setDatabaseName(QStringLiteral(":memory:"));
  ASSERT_TRUE(db.open());
  ExpectExecutions(db, QStringLiteral("SQLITE"));
}

TEST(TranslateMacrosTest, PostgresTranslationsRun) {
  // Without PGHOST the test is skipped; no host, user or database is set on the connection, so the
  // driver's defaults apply.
  if (qEnvironmentVariableIsEmpty("PGHOST")) GTEST_SKIP() << "PGHOST not set";
  ScratchConnection connection(QStringLiteral("QPSQL"));
  QSqlDatabase db = connection.db();
  ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
  ExpectExecutions(db, QStringLiteral("PGSQL"));
}

}  // namespace
}  // namespace kq
