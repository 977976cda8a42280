/*
 * For each database product set up by KQ_INSTANTIATE_REPORT_DB_TEST, checks the report schema in
 * several ways. Every table answers a select of its listed columns, and creating the schema again
 * keeps existing rows. A single dropped table can be recreated alone, keys refuse duplicates and
 * nulls, and amounts and large binary frames read back unchanged. SchemaScriptTest checks the
 * generated statements for SQLite and PostgreSQL without a database.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "env/database.h"
#include "report_db.h"
#include "schema/schema.h"

namespace kq {
namespace {

class SchemaTest : public ReportDbTest {
 protected:
  // Returns the error text of the statement, which is empty on success, so tests compare it with
  // "".
  QString Run(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db());
    return OpenOrExec(query, sql, QueryMode::Execute, values).error();
  }
};

TEST_P(SchemaTest, EveryTableHasItsColumns) {
  const struct {
    const char* table;
    const char* columns;
  } tables[] = {
      {"TBB_SYS", "FSYS_YEAR, FSYS_MON, FSYS_DAY, FSYS_YEAREND"},
      {"TBB_DW", "FDW_NO, FDW_NAME, FDW_TAG, FDW_DATA"},
      {"TBB_DWFZ", "FDW_ZNO, FDW_NO"},
      {"TBB_DBF", "FBB_NO, FBB_NAME, FBB_TYPE, FBB_DKIND, FBB_RCOU, FBB_CCOU, FBB_KINDS, FBB_FRAME"},
      {"TBB_HDBF",
       "FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_KINDS, FHBB_FRAME, FHBB_DGDATA"},
      {"TBB_CELL", "FBB_NO, FCELL_ID, FCELL_RNO, FCELL_CNO, FCELL_KIND, FCELL_QSM"},
      {"TBB_HCELL",
       "FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO, FHCELL_QSM, FHCELL_NAME, FHCELL_SBM, FHCELL_KIND, FCELL_NFMT"},
      {"TBB_DATA", "FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, FDATA_VALUE"},
      {"TBB_ZHDATA", "FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, FDATA_VALUE"},
      {"TBB_HDATA",
       "FHBB_NO, FHCELL_ID, FHDW_NO, FHDATA_YEAR, FHDATA_MON, FHDATA_DAY, FHDATA_VALUE, FHDATA_TEXT, FHDATA_EXPRE, "
       "FHDATA_JVALUE, FHDATA_DVALUE, FHDATA_HVALUE"},
      {"TBB_ITEM", "FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS"},
      {"TBB_DXPZ",
       "FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_DESC, FPZ_FX, FPZ_YEAR, FPZ_MON, FPZ_DAY, FPZ_USED"},
      {"TBB_PZMB", "FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FPZ_DESC, FPZ_FX"},
      {"TBB_PZZY", "FPZ_NO, FZY_USER, FZY_HOST, FZY_PID, FZY_TIME"},
      {"TBB_ZCBL", "FHDW_NO, FHDW_ZNO, FBL_ZCBL"},
      {"TBB_KIND", "FKIND_NO, FKIND_NAME"},
      {"TBB_HBDW", "FHBB_NO, FHDW_NO"},
      {"TBB_HBFS", "FHBB_NO, FHBB_XJHB"},
      {"TBB_TZQY", "FHBB_NO, FTZ_ROLE, FITEM_SID"},
      {"TBB_NBWL", "FNB_YEAR, FNB_MON, FNB_DAY, FDW_NO, FDW_DNO, FNB_ITEM, FNB_AMT"},
      {"TBB_NBDY", "FHBB_NO, FNB_ITEM, FNB_DITEM, FNB_TOL, FITEM_LSID, FPZ_LFX, FITEM_RSID"},
      {"TBB_JTBZ", "FJT_BZ"},
      {"TBB_DWBZ", "FDW_NO, FDW_BZ"},
      {"TBB_HL", "FHL_BZ, FHL_KIND, FHL_YEAR, FHL_MON, FHL_DAY, FHL_QMHL, FHL_PJHL"},
      {"TBB_LSHL", "FHBB_NO, FITEM_SID, FDW_NO, FLSHL_HL"},
      {"TBB_ZSGZ", "FHBB_NO, FITEM_SID, FZS_GZ"},
      {"TBB_ZSBB", "FHBB_NO, FZS_MRGZ, FZS_CEITEM"},
  };
  for (const auto& t : tables) {
    const QString sql = QStringLiteral("select %1 from %2").arg(QString::fromLatin1(t.columns), QString::fromLatin1(t.table));
    // A missing table or column makes the select fail. The table name is printed with the failure.
    EXPECT_EQ(Run(sql).toStdString(), "") << t.table;
  }
}

TEST_P(SchemaTest, CreatingTwiceKeepsTablesAndRows) {
  Exec(QStringLiteral("insert into TBB_DW (FDW_NO, FDW_NAME) values (?, ?)"), {QStringLiteral("01"), QStringLiteral("总部")});
  // Running the whole creation again must succeed and keep the inserted unit. The script test
  // shows every statement is IF NOT EXISTS.
  EXPECT_EQ(CreateReportSchema(db()).error().toStdString(), "");
  QSqlQuery query(db());
  ASSERT_EQ(OpenOrExec(query, QStringLiteral("select FDW_NAME from TBB_DW"), QueryMode::Open).error().toStdString(), "");
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toString().toStdString(), "总部");
}

// A database set up before a table was added gets it when it is first needed.
TEST_P(SchemaTest, AMissingTableIsCreatedAlone) {
  Exec(QStringLiteral("drop table TBB_PZZY"));
  Exec(QStringLiteral("insert into TBB_DW (FDW_NO, FDW_NAME) values (?, ?)"), {QStringLiteral("01"), QStringLiteral("总部")});
  EXPECT_EQ(CreateTableIfMissing(db(), QStringLiteral("TBB_PZZY")).toStdString(), "");
  EXPECT_EQ(Run(QStringLiteral("select FPZ_NO, FZY_USER, FZY_HOST, FZY_PID, FZY_TIME from TBB_PZZY")).toStdString(), "");
  EXPECT_EQ(CreateTableIfMissing(db(), QStringLiteral("TBB_PZZY")).toStdString(), "") << "a second time changes nothing";
  // An unknown table name returns a non-empty error instead of creating anything.
  EXPECT_FALSE(CreateTableIfMissing(db(), QStringLiteral("TBB_NONE")).isEmpty());
  QSqlQuery query(db());
  ASSERT_EQ(OpenOrExec(query, QStringLiteral("select count(*) from TBB_DW"), QueryMode::Open).error().toStdString(), "");
  ASSERT_TRUE(query.next());
  // Exactly one unit row remains, so recreating TBB_PZZY left TBB_DW alone.
  EXPECT_EQ(query.value(0).toInt(), 1);
}

TEST_P(SchemaTest, KeysRefuseDuplicatesAndMissingParts) {
  const struct {
    const char* what;
    const char* insert;
    QVariantList first, second;
  } cases[] = {
      {"item per consolidated cell", "insert into TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) values (?, ?, ?, ?)",
       {"H001", "A1", "B1", "0"}, {"H001", "A1", "B2", "1"}},
      {"voucher line", "insert into TBB_DXPZ (FPZ_NO, FPZ_FLNO, FPZ_AMT) values (?, ?, ?)", {"0403001", "1", 10}, {"0403001", "1", 20}},
      {"holding ratio pair", "insert into TBB_ZCBL (FHDW_NO, FHDW_ZNO, FBL_ZCBL) values (?, ?, ?)", {"01", "0101", 60}, {"01", "0101", 70}},
      {"consolidated figure",
       "insert into TBB_HDATA (FHBB_NO, FHCELL_ID, FHDW_NO, FHDATA_YEAR, FHDATA_MON, FHDATA_DAY) values (?, ?, ?, ?, ?, ?)",
       {"H001", "A1", "01", 2004, 3, 0}, {"H001", "A1", "01", 2004, 3, 0}},
      {"item without cell", "insert into TBB_ITEM (FHBB_NO, FITEM_SID) values (?, ?)", {"H001", "A9"},
       {"H001", QVariant(QMetaType(QMetaType::QString))}},
      {"ratio without percentage", "insert into TBB_ZCBL (FHDW_NO, FHDW_ZNO, FBL_ZCBL) values (?, ?, ?)",
       {"02", "0201", 50}, {"02", "0202", QVariant(QMetaType(QMetaType::Double))}},
  };
  // In each case the first insert must succeed and the second must fail. In the first four cases
  // the second row repeats the key. In the last two it has a new key but a null in a column that
  // must be filled: FITEM_SID, or the percentage FBL_ZCBL.
  for (const auto& c : cases) {
    const QString insert = QString::fromLatin1(c.insert);
    EXPECT_EQ(Run(insert, c.first).toStdString(), "") << c.what;
    EXPECT_NE(Run(insert, c.second).toStdString(), "") << c.what << ": accepted";
  }
}

TEST_P(SchemaTest, AmountsAndBlobsComeBackExactly) {
  // The amounts have up to four decimals and up to 14 integer digits. They are compared after
  // multiplying by 10000 and rounding: for example, -0.0001 becomes -1. Any error smaller than
  // half of 0.0001 therefore passes.
  const double amounts[] = {98765432.1234, -0.0001, 0.1, 12345678901234.5};
  // The 13-byte pattern holds a NUL and a 0xFF byte and is repeated 5000 times, giving 65000 bytes
  // that must come back byte for byte.
  const QByteArray frame = QByteArray("VTS\0\x01\xff frame", 13).repeated(5000);
  Exec(QStringLiteral("insert into TBB_HDBF (FHBB_NO, FHBB_FRAME) values (?, ?)"), {QStringLiteral("H001"), frame});
  int cell = 0;
  for (const double amount : amounts) {
    Exec(QStringLiteral("insert into TBB_DATA (FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, FDATA_VALUE) "
                        "values (?, ?, ?, ?, ?, ?, ?)"),
         {QStringLiteral("B001"), QString::number(++cell), QStringLiteral("01"), 2004, 3, 0, amount});
  }
  QSqlQuery query(db());
  // Rows are read in value order, so they are compared with the sorted list of amounts.
  ASSERT_EQ(OpenOrExec(query, QStringLiteral("select FDATA_VALUE from TBB_DATA order by FDATA_VALUE"), QueryMode::Open).error().toStdString(), "");
  std::vector<double> read;
  while (query.next()) read.push_back(query.value(0).toDouble());
  std::vector<double> expected(std::begin(amounts), std::end(amounts));
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(read.size(), expected.size());
  for (size_t i = 0; i < read.size(); ++i)
    EXPECT_EQ(std::llround(read[i] * 10000), std::llround(expected[i] * 10000)) << expected[i];

  ASSERT_EQ(OpenOrExec(query, QStringLiteral("select FHBB_FRAME from TBB_HDBF where FHBB_NO = ?"), QueryMode::Open,
                       {QStringLiteral("H001")}).error()
                .toStdString(),
            "");
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toByteArray(), frame);
}

TEST(SchemaScriptTest, OnlySqliteAndPostgresHaveScripts) {
  // A default-constructed QSqlDatabase, with no driver, makes creation report an error.
  EXPECT_FALSE(CreateReportSchema(QSqlDatabase()).error().isEmpty());
  for (const SqlProduct product : {SqlProduct::Sqlite, SqlProduct::Postgres}) {
    const QStringList statements = ReportSchemaStatements(ReportDbDialect(product));
    for (const QString& statement : statements)
      EXPECT_TRUE(statement.startsWith(QStringLiteral("CREATE TABLE IF NOT EXISTS ")) ||
                  statement.startsWith(QStringLiteral("CREATE INDEX IF NOT EXISTS ")))
          << statement.toStdString();
    // BYTEA appears in the PostgreSQL script only, and neither script uses fixed-width CHAR
    // columns.
    EXPECT_EQ(statements.filter(QStringLiteral("BYTEA")).isEmpty(), product == SqlProduct::Sqlite);
    EXPECT_TRUE(statements.filter(QStringLiteral(" CHAR(")).isEmpty());
  }
}

KQ_INSTANTIATE_REPORT_DB_TEST(SchemaTest);

}  // namespace
}  // namespace kq
