/*
 * Tests the TBB_HDATA2 work table. RecreateHData2 creates it empty, WorkTableExists reports it but
 * not permanent tables, and a second row for the same key is refused. DropHData2 removes it, and
 * does nothing when it is already gone. Each database connection sees only its own copy.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "env/database.h"
#include "report_db.h"
#include "schema/work_tables.h"

namespace kq {
namespace {

class WorkTablesTest : public ReportDbTest {};

int WorkRows(QSqlDatabase db) {
  QSqlQuery query(db);
  // Returns -1 when the count query fails or gives no row, for example after the table was
  // dropped.
  if (!OpenOrExec(query, QStringLiteral("select count(*) from TBB_HDATA2"), QueryMode::Open).ok() || !query.next()) return -1;
  return query.value(0).toInt();
}

// All values are fixed except the cell, so two inserts with the same cell repeat the key. Returns
// the error text, which is empty on success.
QString InsertWorkRow(QSqlDatabase db, const QString& cell) {
  QSqlQuery query(db);
  return OpenOrExec(query,
                    QStringLiteral("INSERT INTO TBB_HDATA2 (FHBB_NO,FHCELL_ID,FHDW_NO,FHDATA_YEAR,FHDATA_MON,FHDATA_DAY,"
                                   "FHDATA_JVALUE,FHDATA_DVALUE,FHDATA_HVALUE,FHCELL_RNO,FHCELL_CNO) "
                                   "VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                    QueryMode::Execute, {"H001", cell, "01", 2004, 3, 0, 30.5, 10, 100, 5, 3}).error();
}

TEST_P(WorkTablesTest, RecreateDropAndExistenceTest) {
  const QString table = QString::fromLatin1(kWorkTableHData2);
  EXPECT_FALSE(WorkTableExists(db(), table));
  ASSERT_EQ(RecreateHData2(db()).error().toStdString(), "");
  EXPECT_TRUE(WorkTableExists(db(), table));
  EXPECT_FALSE(WorkTableExists(db(), QStringLiteral("TBB_HDATA")));  // permanent tables are no work tables
  ASSERT_EQ(InsertWorkRow(db(), QStringLiteral("A1")).toStdString(), "");
  EXPECT_NE(InsertWorkRow(db(), QStringLiteral("A1")).toStdString(), "") << "duplicate work row accepted";

  // Recreating drops the row inserted above, leaving the table empty.
  ASSERT_EQ(RecreateHData2(db()).error().toStdString(), "");
  EXPECT_EQ(WorkRows(db()), 0);

  DropHData2(db());
  EXPECT_FALSE(WorkTableExists(db(), table));
  DropHData2(db());  // dropping what is not there is quiet
  EXPECT_EQ(WorkRows(db()), -1);
}

// Two windows (or two accountants) on one database each keep their own work rows.
TEST_P(WorkTablesTest, EachConnectionHasItsOwnWorkTable) {
  // A second connection to the same database, standing for a second window or user.
  QSqlDatabase other = database().openExtraConnection();
  ASSERT_TRUE(other.isOpen());
  ASSERT_EQ(RecreateHData2(db()).error().toStdString(), "");
  ASSERT_EQ(InsertWorkRow(db(), QStringLiteral("A1")).toStdString(), "");
  EXPECT_FALSE(WorkTableExists(other, QString::fromLatin1(kWorkTableHData2)));

  ASSERT_EQ(RecreateHData2(other).error().toStdString(), "");
  ASSERT_EQ(InsertWorkRow(other, QStringLiteral("A1")).toStdString(), "");
  ASSERT_EQ(InsertWorkRow(other, QStringLiteral("A2")).toStdString(), "");
  DropHData2(other);
  // Dropping the other connection's table leaves the first connection's single row in place.
  EXPECT_EQ(WorkRows(db()), 1);
}

KQ_INSTANTIATE_REPORT_DB_TEST(WorkTablesTest);

}  // namespace
}  // namespace kq
