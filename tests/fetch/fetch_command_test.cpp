// The fetch command of the host program, run as a child process on a SQLite report database
// holding the dictionary, with a SQLite source database.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "dictionary_fixture.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// exitCode stays -1 when the child did not exit normally. Both outputs are read as UTF-8 and
// trimmed.
struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

class FetchCommandTest : public test::DictionaryDbTest {
 protected:
  // The ZW01 path is a string expression made of the directory, "zw", PCURYY and ".db". The tests
  // expect it to name zw02.db for the year 2002, and that is the only file created, so a fetch
  // that needs 2001 finds no database.
  void SetUp() override {
    DictionaryDbTest::SetUp();
    ASSERT_TRUE(directory.isValid());
    AddLedgerDictionary();
    Exec(QStringLiteral("update TQSDB set FDB_RDB='P', FDB_PATH=? where FDB_CODE='ZW01'"),
         {QStringLiteral("'%1/zw'+PCURYY+'.db'").arg(directory.path())});
    {
      QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kq_fetch_source"));
      source.setDatabaseName(directory.filePath(QStringLiteral("zw02.db")));
      ASSERT_TRUE(source.open());
      QSqlQuery query(source);
      ASSERT_TRUE(query.exec(QStringLiteral("create table gl_kmye (kmdm varchar(20), je01 real)")));
      ASSERT_TRUE(query.exec(QStringLiteral("insert into gl_kmye values ('1001', 12.5), ('1002', 30)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kq_fetch_source"));
    ini = directory.filePath(QStringLiteral("KQTYBB.INI"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The child reads its report database from this GB18030-encoded INI, which points it at the
    // same database the fixture filled with the dictionary.
    file.write(QStringEncoder("GB18030")("[Data]\nTYPE=sqlite\nDATABASE NAME=" + database().databaseName() + "\n"));
  }

  Outcome Fetch(const QStringList& args) {
    QProcess process;
    // The child runs the fetch command with the INI ahead of the test's own arguments. The wait is
    // capped at 60 seconds, and a timeout counts as a failed expectation.
    process.start(QStringLiteral(KQ_KQTYBB_PATH), QStringList{"--ini", ini, "fetch"} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
  }

  QTemporaryDir directory;
  QString ini;
};

// The source JEN takes KMDM as its parameter. An empty KMDM adds up both rows, 12.5 + 30 = 42.5,
// while 1001 picks out 12.5. With --sql, the statement and shape lines are printed before the
// value. A failed fetch exits with 1 and an invalid period date exits with 2, and error output is
// empty only when the exit code is 0.
TEST_P(FetchCommandTest, PrintsTheValueAndTheStatements) {
  Insert("TQSSRC", "FDICT_CODE,FSRC_CODE,FSRC_DKIND,FSRC_EXPRE,FSRC_VAR", {"ZW", "JEN", "N", "FJE", "KMDM"});
  const struct {
    QStringList args;
    int exitCode;
    QString out;
  } cases[] = {
      {{"--period", "2002-03-01", "ZW01.JEN(,BN,BN)"}, 0, "42.5"},
      {{"--period", "2002-03-01", "ZW01.JEN(1001,BN,BN)"}, 0, "12.5"},
      {{"--period", "2002-03-01", "--sql", "ZW01.JEN(1001,BN,BN)"},
       0,
       "SELECT 0,SUM(JE01) AS REALVALUE,'0',12/31/1899,0 FROM GL_KMYE WHERE GL_KMYE.JE01 <> 0 AND "
       "GL_KMYE.KMDM = '1001'|R|ZW01saZW20022002\nF|1\n12.5"},
      {{"--period", "2002-03-01", "ZW01.JEN(1001,QN,QN)"}, 1, ""},  // there is no database for 2001
      {{"--period", "2002-03-01", "EX01.JE(1)"}, 1, ""},
      {{"--period", "2002-13-01", "ZW01.JEN(1001,BN,BN)"}, 2, ""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Fetch(c.args);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.args.join(' ').toStdString() << ": " << outcome.err.toStdString();
    EXPECT_EQ(outcome.out, c.out) << c.args.join(' ').toStdString();
    EXPECT_EQ(outcome.err.isEmpty(), c.exitCode == 0) << c.args.join(' ').toStdString();
  }
}

// The suite is instantiated for SQLite alone.
INSTANTIATE_TEST_SUITE_P(Sqlite, FetchCommandTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace kq
