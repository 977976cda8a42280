// Fetch expressions of a small dictionary turned into statements, per dialect.

#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "dictionary_fixture.h"
#include "fetch/fetch_engine.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// The source database is reached through a named connection of the application, so that
// every kind letter (and so every dialect) can be tried on an SQLite database.
constexpr const char* kSourceAlias = "KQ_FETCH_SOURCE";

class FetchBuildTest : public test::DictionaryDbTest {
 protected:
  void SetUp() override {
    DictionaryDbTest::SetUp();
    if (IsSkipped()) return;
    AddLedgerDictionary();
    Exec(QStringLiteral("update TQSDB set FDB_PTYPE='1', FDB_PATH=? where FDB_CODE='ZW01'"),
         {QStringLiteral("'%1'").arg(QLatin1String(kSourceAlias))});
    QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kSourceAlias));
    source.setDatabaseName(QStringLiteral(":memory:"));
    // Year sources of a field, of an object and of both, with the parameter KMDM and items.
    AddSource("JEN", "FJE", "KMDM", "10KMDM,12BMDM");
    AddSource("YEN", "OYE", "", "10KMDM");
    AddSource("MIX", "(FJE+OYE)*2", "", "");
    AddSource("NOREL", "ONR", "", "");
    Insert("TQSOBJ", "FDICT_CODE,FOBJ_CODE,FOBJ_TYPE,FOBJ_SRC", {"ZW", "NR", "R", "FJE"});
  }

  void TearDown() override {
    engine.reset();
    QSqlDatabase::removeDatabase(QLatin1String(kSourceAlias));
    DictionaryDbTest::TearDown();
  }

  void AddSource(const char* code, const char* expression, const char* parameters, const char* items) {
    Insert("TQSSRC", "FDICT_CODE,FSRC_CODE,FSRC_DKIND,FSRC_EXPRE,FSRC_TYPE,FSRC_VAR,FSRC_ITEM",
           {"ZW", code, "N", expression, "N", parameters, items});
  }

  // A new engine on a source database of the given kind, the period March 2002 in force.
  FetchEngine& Engine(char kind = 'M') {
    Exec(QStringLiteral("update TQSDB set FDB_RDB=? where FDB_CODE='ZW01'"), {QString(QLatin1Char(kind))});
    // Names are evaluated with the dialect's concatenation, which for Oracle and DB2 is SQL
    // text ("||"), not a name: those kinds get a plain name for the amount column.
    const bool concatenates = kind == 'O' || kind == 'B';
    Exec(QStringLiteral("update TQSFIELD set FFLD_NAME=? where FFLD_CODE='JE'"),
         {concatenates ? QStringLiteral("'je01'") : QStringLiteral("\"je\"+PCURMM")});
    engine = std::make_unique<FetchEngine>();
    engine->SetMonthRange(2002, 3, 3);
    return *engine;
  }

  static QStringList Lines(const FetchEngine& parser) {
    QStringList lines;
    for (const FetchStatement& statement : parser.Statements()) lines << statement.reference + ": " + statement.Line();
    for (const FetchShape& shape : parser.Shapes()) lines << shape.Line();
    for (const CompoundFetch& compound : parser.Compounds()) lines << compound.arithmetic + " " + compound.references.join(' ');
    return lines;
  }

  std::unique_ptr<FetchEngine> engine;
};

TEST_P(FetchBuildTest, StatementsPerDialect) {
  const QString key = QStringLiteral("ZW01saZW20022002");
  const struct {
    char kind;
    const char* expression;
    QStringList lines;
  } cases[] = {
      {'M', "ZW01.JEN(1001,1001;1002~1009,10~2,BN,BN)",
       {"FJE: SELECT 0,SUM(JE01) AS REALVALUE,'0',12/31/1899,0 FROM GL_KMYE WHERE GL_KMYE.JE01 <> 0 AND "
        "GL_KMYE.KMDM = '1001' AND ((GL_KMYE.KMDM='1001') OR (GL_KMYE.KMDM>='1002' AND GL_KMYE.KMDM<='1009')) AND "
        "(SUBSTRING(GL_KMYE.BMDM,1,2)>='10' AND SUBSTRING(GL_KMYE.BMDM,1,1)<='2')|R|" + key,
        "F|1"}},
      {'O', "ZW01.JEN(,,10,2002,2002)",
       {"FJE: SELECT 0,SUM(JE01) AS REALVALUE,'0',12/31/1899,0 FROM GL_KMYE WHERE GL_KMYE.JE01 <> 0 AND "
        "GL_KMYE.KMDM LIKE '%' AND (GL_KMYE.BMDM LIKE '10%')|R|" + key,
        "F|1"}},
      {'M', "ZW01.YEN(1001,BN,BN)",
       {"OYE: SELECT 0,SUM(EYMK_LG.JE01*2) AS REALVALUE,'0',12/31/1899,0  FROM GL_KMYE AS EYMK_LG LEFT OUTER JOIN "
        "GL_KMZD ON (EYMK_LG.KMDM=GL_KMZD.KMDM) WHERE (EYMK_LG.JE01 <> 0) AND (1=1) AND (1=1) AND (1=1) AND "
        "GL_KMZD.KMMC <> 'x' AND ((EYMK_LG.KMDM='1001'))|R|" + key,
        "O|1|YE"}},
      {'O', "ZW01.YEN(,BN,BN)",
       {"OYE: SELECT 0,SUM(EYMK_LG.JE01*2) AS REALVALUE,'0',12/31/1899,0  FROM GL_KMYE AS EYMK_LG LEFT OUTER JOIN "
        "GL_KMZD ON (EYMK_LG.KMDM=GL_KMZD.KMDM) WHERE (EYMK_LG.JE01 <> 0) AND (1=1) AND (1=1) AND (1=1) AND "
        "EYMK_LG.KMDM=GL_KMZD.KMDM(+) AND GL_KMZD.KMMC <> 'x'|R|" +
            key,
        "O|1|YE"}},
      {' ', "ZW01.MIX(2002,2002)",
       {"FJE: SELECT 0,SUM(JE01) AS REALVALUE,'0',12/31/1899,0 FROM GL_KMYE WHERE GL_KMYE.JE01 <> 0 AND "
        "GL_KMYE.KMDM LIKE '%'|R|" + key,
        "OYE: SELECT 0,SUM(EYMK_LG.JE01*2) AS REALVALUE,'0',12/31/1899,0  FROM GL_KMYE AS EYMK_LG LEFT OUTER JOIN "
        "GL_KMZD ON (EYMK_LG.KMDM=GL_KMZD.KMDM) WHERE (EYMK_LG.JE01 <> 0) AND (1=1) AND (1=1) AND (1=1) AND "
        "GL_KMZD.KMMC <> 'x'|R|" + key,
        "Z|1", "(FJE+OYE)*2 FJE OYE"}},
      {'B', "ZW01.NOREL(BN,BN)", {"ONR: Select 0 As IntValue,0,'0',12/31/1899,0|I|" + key, "O|1|NR"}},
  };
  for (const auto& c : cases) {
    FetchEngine& parser = Engine(c.kind);
    ASSERT_EQ(parser.BuildFetch(QString::fromLatin1(c.expression)), kFetchBuilt) << c.expression;
    EXPECT_EQ(Lines(parser), c.lines) << c.kind << " " << c.expression;
  }
}

TEST_P(FetchBuildTest, EveryYearOfTheRangeHasItsStatementAndConnection) {
  FetchEngine& parser = Engine();
  ASSERT_EQ(parser.BuildFetch(QStringLiteral("ZW01.MIX(QN,BN)")), kFetchBuilt);
  QStringList keys;
  for (const FetchStatement& statement : parser.Statements()) keys << statement.reference + statement.connectionKey;
  EXPECT_EQ(keys, (QStringList{"FJEZW01saZW20012001", "FJEZW01saZW20022002", "OYEZW01saZW20012001",
                               "OYEZW01saZW20022002"}));
  EXPECT_EQ(parser.Shapes().front().Line(), "Z|2");
  for (const FetchStatement& statement : parser.Statements()) {
    EXPECT_TRUE(parser.CachedConnection(statement.connectionKey)) << statement.connectionKey.toStdString();
  }
  // The whole range is in force again afterwards.
  EXPECT_EQ(parser.RangeStart(), QDate(2001, 1, 1));
  EXPECT_EQ(parser.RangeEnd(), QDate(2002, 12, 31));
}

TEST_P(FetchBuildTest, ResultCodes) {
  const struct {
    char kind;
    const char* expression;
    int result;
  } cases[] = {
      {'M', "ZW01.JEN(1001,,,BN,BN)", kFetchBuilt},
      {'M', "ZW09.JEN(1001,,,BN,BN)", kFetchFailed},    // no such database
      {'M', "ZW01.NONE(BN,BN)", kFetchFailed},          // no such source
      {'M', "ZW01.JEN(1001,,,BN,XX)", kFetchFailed},    // a period that is no year
      {'M', "ZW01.JEN(1001", kFetchFailed},             // no closing parenthesis
      {'T', "ZW01.JEN(1001,,,BN,BN)", kFetchFailed},    // text files have no SQL dialect
      {'M', "EX01.JE(1001,BN,BN)", kFetchFailed},       // an outside dictionary without its plugin
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Engine(c.kind).BuildFetch(QString::fromLatin1(c.expression)), c.result) << c.expression;
  }
}

TEST_P(FetchBuildTest, AFailedConnectionIsNotTriedAgain) {
  Exec(QStringLiteral("update TQSDB set FDB_PATH='''LATER''' where FDB_CODE='ZW01'"));
  FetchEngine& parser = Engine();
  EXPECT_EQ(parser.BuildFetch(QStringLiteral("ZW01.JEN(1001,,,BN,BN)")), kFetchFailed);
  QSqlDatabase later = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("LATER"));
  later.setDatabaseName(QStringLiteral(":memory:"));
  EXPECT_EQ(parser.BuildFetch(QStringLiteral("ZW01.JEN(1001,,,BN,BN)")), kFetchFailed);
  EXPECT_FALSE(parser.ConnectDB(QStringLiteral("ZW01")));
  EXPECT_FALSE(parser.OpenValueList(QStringLiteral("ZW01"), QStringLiteral("KMDM"), 0).query.isActive());
  // A new engine connects.
  EXPECT_EQ(Engine().BuildFetch(QStringLiteral("ZW01.JEN(1001,,,BN,BN)")), kFetchBuilt);
  engine.reset();
  later = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("LATER"));
}

KQ_INSTANTIATE_REPORT_DB_TEST(FetchBuildTest);

}  // namespace
}  // namespace kq
