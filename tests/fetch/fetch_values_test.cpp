// Values fetched from SQLite source databases, one file per year, and the wizard's value lists.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include "dictionary_fixture.h"
#include "fetch/fetch_engine.h"
#include "fetch/fetch_executor.h"
#include "fetch/value_list.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// One row of a year file's gl_kmye table: the account code and its je01 figure.
struct LedgerRow {
  const char* kmdm;
  double je01;
};

// Each test works on the ledger dictionary, with ZW01's path turned into an expression that yields
// one SQLite file per year, zwYY.db, in the temporary directory. The year files are filled
// directly with SQL.
class FetchValuesTest : public test::DictionaryDbTest {
 protected:
  void SetUp() override {
    DictionaryDbTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(directory.isValid());
    AddLedgerDictionary();
    // Paradox files of old are SQLite files here: the year's database is zwYY.db.
    Exec(QStringLiteral("update TQSDB set FDB_RDB='P', FDB_PATH=? where FDB_CODE='ZW01'"),
         {QStringLiteral("'%1/zw'+PCURYY+'.db'").arg(directory.path())});
    // JEN takes the parameter KMDM and the item 10KMDM. YEN, MIX and MC take neither, so their
    // only arguments are the two years.
    AddSource("JEN", "FJE", "KMDM", "10KMDM");
    AddSource("YEN", "OYE", "", "");
    AddSource("MIX", "(FJE+OYE)*2", "", "");
    AddSource("MC", "FKMMC", "", "");
    // zw01.db has balances but no chart rows. zw02.db has both, with 1002 named x. The expected
    // values below are these figures: 2002's je01 sum is 10.5 + 0.125 = 10.625, and 2001's is
    // 157.25.
    MakeYear("zw01.db", {{"1001", 100.25}, {"1002", 50}, {"2001", 7}}, {});
    MakeYear("zw02.db", {{"1001", 10.5}, {"1002", 0.125}}, {{"1001", "现金"}, {"1002", "x"}});
  }

  // Adds a row to TQSSRC under dictionary ZW. FSRC_VAR holds the parameter names and FSRC_ITEM the
  // item names; an empty string means none.
  void AddSource(const char* code, const char* expression, const char* parameters, const char* items) {
    Insert("TQSSRC", "FDICT_CODE,FSRC_CODE,FSRC_DKIND,FSRC_EXPRE,FSRC_TYPE,FSRC_VAR,FSRC_ITEM",
           {"ZW", code, "N", expression, "N", parameters, items});
  }

  // The database and query live in an inner scope so they are destroyed before removeDatabase.
  // Otherwise Qt would still see the connection in use. The connection name carries the file name,
  // so each year gets its own name.
  void MakeYear(const QString& file, std::initializer_list<LedgerRow> balances,
                std::initializer_list<std::pair<const char*, const char*>> accounts) {
    const QString name = QStringLiteral("kq_source_") + file;
    {
      // Opening a SQLite file that does not exist creates it, which is how each year file comes
      // into being.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(directory.filePath(file));
      ASSERT_TRUE(db.open());
      QSqlQuery query(db);
      ASSERT_TRUE(query.exec(QStringLiteral("create table gl_kmye (kmdm varchar(20), je01 real)")));
      ASSERT_TRUE(query.exec(QStringLiteral("create table gl_kmzd (kmdm varchar(20), kmmc varchar(40))")));
      for (const LedgerRow& row : balances) {
        query.prepare(QStringLiteral("insert into gl_kmye values (?, ?)"));
        query.addBindValue(QString::fromLatin1(row.kmdm));
        query.addBindValue(row.je01);
        ASSERT_TRUE(query.exec());
      }
      for (const auto& [kmdm, kmmc] : accounts) {
        query.prepare(QStringLiteral("insert into gl_kmzd values (?, ?)"));
        query.addBindValue(QString::fromLatin1(kmdm));
        query.addBindValue(QString::fromUtf8(kmmc));
        ASSERT_TRUE(query.exec());
      }
    }
    QSqlDatabase::removeDatabase(name);
  }

  // Runs statements on the source database of a year file.
  void OnYear(const QString& file, const QStringList& statements) {
    const QString name = QStringLiteral("kq_source_change_") + file;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(directory.filePath(file));
      ASSERT_TRUE(db.open());
      QSqlQuery query(db);
      for (const QString& statement : statements) ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
    }
    QSqlDatabase::removeDatabase(name);
  }

  // Builds and runs one fetch with 2002 as the year in force, on a fresh engine. EXPECT rather
  // than ASSERT lets the test go on, so the value is returned even when the fetch failed.
  QVariant Fetched(const QString& expression) {
    FetchEngine engine;
    engine.SetYearRange(2002, 2002);
    EXPECT_EQ(engine.BuildFetch(expression), kFetchBuilt) << expression.toStdString();
    const FetchOutcome outcome = RunFetch(engine);
    EXPECT_EQ(outcome.error, "") << expression.toStdString();
    return outcome.value;
  }

  QTemporaryDir directory;
};

// Worked numbers: JEN over 2001 and 2002 sums all five rows, 157.25 + 10.625 = 167.875. With QN in
// 2002 only 2001 counts, and the items 1001 and the range 1002~1009 keep 100.25 + 50 = 150.25,
// leaving out 2001's account 2001.
TEST_P(FetchValuesTest, ValuesOfFieldsObjectsAndCompoundsOverYears) {
  const struct {
    const char* expression;
    QVariant expected;
  } cases[] = {
      {"ZW01.JEN(1001,,2002,2002)", 10.5},              // the parameter filters the field
      {"ZW01.JEN(,,2001,2002)", 167.875},               // no parameter value: every row, both years summed
      {"ZW01.JEN(,1001;1002~1009,QN,QN)", 150.25},      // items; the year before the one in force
      {"ZW01.JEN(3001,,2002,2002)", 0.0},               // no rows
      {"ZW01.YEN(2002,2002)", 21.0},                    // the object's condition drops the account named x
      {"ZW01.MIX(2002,2002)", 63.25},                   // (10.625 + 21) * 2
      {"ZW01.MC(2002,2002)", QStringLiteral("现金")},  // a text value
  };
  for (const auto& c : cases) {
    // A fresh engine for each case, so no connection or period from an earlier case carries over.
    FetchEngine engine;
    engine.SetYearRange(2002, 2002);
    ASSERT_EQ(engine.BuildFetch(QString::fromLatin1(c.expression)), kFetchBuilt) << c.expression;
    const FetchOutcome outcome = RunFetch(engine);
    EXPECT_EQ(outcome.error, "") << c.expression;
    EXPECT_EQ(outcome.value, c.expected) << c.expression;
  }
}

TEST_P(FetchValuesTest, AnIntegerFieldIsASourceOfItsOwn) {
  // The field SL is added to the dictionary, but the column exists only in zw02.db. Fetching 2002
  // gives (3 + 4) * 2 = 14.
  AddField("ZW", "SL", "I", "0", "'sl'", "KMYE");
  AddSource("SLN", "FSL*2", "", "");
  OnYear("zw02.db", {"alter table gl_kmye add column sl integer", "update gl_kmye set sl = 3 where kmdm = '1001'",
                     "update gl_kmye set sl = 4 where kmdm = '1002'"});
  EXPECT_EQ(Fetched(QStringLiteral("ZW01.SLN(2002,2002)")), 14.0);
}

TEST_P(FetchValuesTest, AnObjectOverAYearsOwnTableFetchesItsFigure) {
  // The main table's name ends in the year: written backwards it would start with a digit.
  Exec(QStringLiteral("update TQSTABLE set FTBL_NAME=? where FTBL_CODE='KMYE'"), {QStringLiteral("'gl_kmye'+PCURYYYY")});
  OnYear("zw02.db", {"alter table gl_kmye rename to gl_kmye2002"});
  EXPECT_EQ(Fetched(QStringLiteral("ZW01.YEN(2002,2002)")), 21.0);  // the account named x is left out
}

// The year range needs one file for 2002 and one for 2003. Only zw01.db and zw02.db exist, so
// BuildFetch fails, and the failure names the missing file.
TEST_P(FetchValuesTest, AMissingYearDatabaseFailsTheFetch) {
  FetchEngine engine;
  engine.SetYearRange(2002, 2002);
  EXPECT_EQ(engine.BuildFetch(QStringLiteral("ZW01.JEN(,,2002,2003)")), kFetchFailed);  // no zw03.db
  EXPECT_TRUE(engine.LastFailure().contains(QStringLiteral("zw03.db"))) << engine.LastFailure().toStdString();
}

// Each message is checked only by its start, so text appended after the leading words does not
// break the test.
TEST_P(FetchValuesTest, FailuresSayWhatIsWrong) {
  const struct {
    const char* expression;
    const char* says;
  } cases[] = {
      {"ZW09.JEN(,,2002,2002)", "未知的取数数据库：ZW09"},
      {"ZW01.NOSUCH(2002,2002)", "未知的取数来源：NOSUCH"},
      {"ZW01.YEN(20x2,2002)", "错误的期间参数：20x2,2002"},
      {"ZW01 YEN", "取数公式不是"},
  };
  for (const auto& c : cases) {
    FetchEngine engine;
    engine.SetYearRange(2002, 2002);
    EXPECT_EQ(engine.BuildFetch(QString::fromUtf8(c.expression)), kFetchFailed) << c.expression;
    EXPECT_TRUE(engine.LastFailure().startsWith(QString::fromUtf8(c.says))) << engine.LastFailure().toStdString();
  }
}

// All three fetches reach the same file despite their different years: 2002, 2001 to 2002, and
// 2000. The count is taken while the engine is still alive, so exactly one extra connection shows
// that the engine reused it rather than opening one per range.
TEST_P(FetchValuesTest, ADatabaseReachedForSeveralYearRangesIsConnectedOnce) {
  // The same file whatever the year: one connection serves every range.
  Exec(QStringLiteral("update TQSDB set FDB_PATH=? where FDB_CODE='ZW01'"), {QStringLiteral("'%1/zw02.db'").arg(directory.path())});
  const qsizetype before = QSqlDatabase::connectionNames().size();
  FetchEngine engine;
  for (const char* expression : {"ZW01.YEN(2002,2002)", "ZW01.YEN(2001,2002)", "ZW01.MIX(2000,2000)"}) {
    engine.SetYearRange(2002, 2002);
    ASSERT_EQ(engine.BuildFetch(QString::fromLatin1(expression)), kFetchBuilt) << expression;
    EXPECT_EQ(RunFetch(engine).error, QString()) << expression;
  }
  EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 1);
}

// A length of 0 lists every code. A length of 3 finds none, since every code has four characters.
// The field name matches in any case, as kmdm gives the KMDM titles. An unknown field gives the
// single placeholder row "#" and no titles. The columns of each row are joined by a space for
// comparison.
TEST_P(FetchValuesTest, ValueListsWithTheirExplanations) {
  const struct {
    const char* field;
    int length;
    QStringList rows;
    QStringList titles;
  } cases[] = {
      {"KMDM", 0, {"1001 现金", "1002 x"}, {"字段KMDM", "说明"}},  // explained by the chart, another table
      {"kmdm", 3, {}, {"字段KMDM", "说明"}},                         // no code of three characters
      {"KMMC", 0, {"x", "现金"}, {"字段KMMC"}},
      {"NOSUCH", 0, {"#"}, {}},
  };
  for (const auto& c : cases) {
    FetchEngine engine;
    engine.SetYearRange(2002, 2002);
    FetchValueList list = engine.OpenValueList(QStringLiteral("ZW01"), QString::fromLatin1(c.field), c.length);
    ASSERT_TRUE(list.query.isActive()) << c.field;
    QStringList rows;
    while (list.query.next()) {
      QStringList columns;
      for (int i = 0; i < list.query.record().count(); ++i) columns << list.query.value(i).toString();
      rows << columns.join(QLatin1Char(' '));
    }
    EXPECT_EQ(rows, c.rows) << c.field;
    EXPECT_EQ(list.titles, c.titles) << c.field;
  }
}

// ReadValueList returns the rows as a Result. It turns the placeholder list of an unknown field
// into a failure rather than a "#" row.
TEST_P(FetchValuesTest, ReadValueListsGiveTheRowsOrAFailureForThePlaceholder) {
  FetchEngine engine;
  engine.SetYearRange(2002, 2002);
  const Result<ValueListRows> accounts = ReadValueList(engine, QStringLiteral("ZW01"), QStringLiteral("KMDM"));
  ASSERT_TRUE(accounts.ok()) << accounts.error().toStdString();
  EXPECT_EQ(accounts->titles, (QStringList{"字段KMDM", "说明"}));
  EXPECT_EQ(accounts->rows, (std::vector<QStringList>{{"1001", "现金"}, {"1002", "x"}}));
  FetchEngine another;
  another.SetYearRange(2002, 2002);
  EXPECT_FALSE(ReadValueList(another, QStringLiteral("ZW01"), QStringLiteral("NOSUCH")).ok());
}

KQ_INSTANTIATE_REPORT_DB_TEST(FetchValuesTest);

}  // namespace
}  // namespace kq
