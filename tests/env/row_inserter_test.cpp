#include "env/row_inserter.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "env/database.h"
#include "report_db.h"

namespace kq {
namespace {

class RowInserterTest : public ReportDbTest {
 protected:
  RowInserter Inserter() {
    return RowInserter(db(), QStringLiteral("TBB_DATA"),
                       {"FBB_NO", "FCELL_ID", "FDW_NO", "FDATA_YEAR", "FDATA_MON", "FDATA_DAY", "FDATA_VALUE"});
  }
  static QVariantList Row(int i, const QVariant& value) { return {"B001", QString::number(i), "01", 2004, 3, 0, value}; }
};

// Whole statements, a shorter last one and a lone row each store exactly their rows.
TEST_P(RowInserterTest, StoresEveryRowAcrossStatements) {
  for (const int count : {1, 60, 131}) {
    Exec(QStringLiteral("DELETE FROM TBB_DATA"));
    RowInserter insert = Inserter();
    for (int i = 1; i <= count; ++i) {
      const QVariant value = i == 61 ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString::number(i) + ".25");
      ASSERT_EQ(insert.add(Row(i, value)).error().toStdString(), "") << i;
    }
    ASSERT_EQ(insert.finish().error().toStdString(), "");
    QSqlQuery query(db());
    ASSERT_EQ(OpenOrExec(query, QStringLiteral("SELECT COUNT(*), COUNT(FDATA_VALUE), SUM(FDATA_VALUE) FROM TBB_DATA"),
                         QueryMode::Open).error()
                  .toStdString(),
              "");
    ASSERT_TRUE(query.next());
    const int nulls = count >= 61 ? 1 : 0;
    const double sum = count * (count + 1) / 2.0 + count * 0.25 - (nulls ? 61.25 : 0);
    EXPECT_EQ(query.value(0).toInt(), count);
    EXPECT_EQ(query.value(1).toInt(), count - nulls);
    EXPECT_DOUBLE_EQ(query.value(2).toDouble(), sum) << count;
  }
}

TEST_P(RowInserterTest, ReportsTheFailingStatement) {
  RowInserter insert = Inserter();
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(insert.add(Row(i, 1)).error().toStdString(), "");
  ASSERT_EQ(insert.add(Row(2, 1)).error().toStdString(), "");  // the same key again, still queued
  EXPECT_NE(insert.finish().error().toStdString(), "");
}

KQ_INSTANTIATE_REPORT_DB_TEST(RowInserterTest);

}  // namespace
}  // namespace kq
