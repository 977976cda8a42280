/*
 * Checks RowInserter, which queues rows for a table and a fixed column list and writes them in
 * multi-row statements. add queues a row and may write a statement, and finish writes whatever is
 * left; both return a status whose error text is empty on success. Each TEST_P runs once for each
 * database parameter that KQ_INSTANTIATE_REPORT_DB_TEST supplies to ReportDbTest.
 */
#include "env/row_inserter.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "env/database.h"
#include "report_db.h"

namespace kq {
namespace {

class RowInserterTest : public ReportDbTest {
 protected:
  // The seven columns match the seven values that Row builds, in the same order.
  RowInserter Inserter() {
    return RowInserter(db(), QStringLiteral("TBB_DATA"),
                       {"FBB_NO", "FCELL_ID", "FDW_NO", "FDATA_YEAR", "FDATA_MON", "FDATA_DAY", "FDATA_VALUE"});
  }
  // Only the cell id and the value change from row to row, so each row differs from the others by
  // its cell id.
  static QVariantList Row(int i, const QVariant& value) { return {"B001", QString::number(i), "01", 2004, 3, 0, value}; }
};

// Whole statements, a shorter last one and a lone row each store exactly their rows.
TEST_P(RowInserterTest, StoresEveryRowAcrossStatements) {
  // Each count starts from an empty table, so the totals below count only this run's rows.
  for (const int count : {1, 60, 131}) {
    Exec(QStringLiteral("DELETE FROM TBB_DATA"));
    RowInserter insert = Inserter();
    for (int i = 1; i <= count; ++i) {
      // Row 61 gets a typed null string, which must be stored as NULL rather than as an empty
      // text.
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
    // For count 131: 131*132/2 = 8646, plus 131*0.25 = 32.75, minus 61.25 for the null row 61,
    // gives 8617.5. For count 60 no row is null, so the sum is 1830 + 15 = 1845.
    const double sum = count * (count + 1) / 2.0 + count * 0.25 - (nulls ? 61.25 : 0);
    EXPECT_EQ(query.value(0).toInt(), count);
    // COUNT(column) skips NULL, so the null row shows up only as the gap between the two counts.
    EXPECT_EQ(query.value(1).toInt(), count - nulls);
    EXPECT_DOUBLE_EQ(query.value(2).toDouble(), sum) << count;
  }
}

TEST_P(RowInserterTest, ReportsTheFailingStatement) {
  RowInserter insert = Inserter();
  for (int i = 1; i <= 3; ++i) ASSERT_EQ(insert.add(Row(i, 1)).error().toStdString(), "");
  // add reports no error here, because the duplicate is only queued and not yet written.
  ASSERT_EQ(insert.add(Row(2, 1)).error().toStdString(), "");  // the same key again, still queued
  // The failure surfaces when finish writes the queued statement.
  EXPECT_NE(insert.finish().error().toStdString(), "");
}

// Texts a statement or a bound document must escape, an empty text beside a missing one, and
// decimals come back as they were given.
TEST_P(RowInserterTest, KeepsTextsNullsAndDecimalsExactly) {
  const QList<std::pair<QVariant, QVariant>> cases = {
      {QStringLiteral("it's \"quoted\" \\ back\\slash"), QStringLiteral("12345678.1234")},
      {QStringLiteral("合并\n第二行\t{\"a\": [1, null]}"), QStringLiteral("-0.0001")},
      {QString(""), QStringLiteral("0")},
      {QVariant(QMetaType::fromType<QString>()), QVariant(QMetaType::fromType<QString>())},
  };
  RowInserter insert(db(), QStringLiteral("TBB_HDATA"),
                     {"FHBB_NO", "FHCELL_ID", "FHDW_NO", "FHDATA_YEAR", "FHDATA_MON", "FHDATA_DAY", "FHDATA_TEXT",
                      "FHDATA_VALUE"});
  for (int i = 0; i < cases.size(); ++i)
    ASSERT_EQ(insert.add({"H001", QString::number(i), "01", 2004, 3, 0, cases[i].first, cases[i].second}).error().toStdString(), "");
  ASSERT_EQ(insert.finish().error().toStdString(), "");
  QSqlQuery query(db());
  // High precision keeps values such as 12345678.1234 as exact text instead of doubles.
  query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  ASSERT_TRUE(OpenOrExec(query, QStringLiteral("SELECT FHCELL_ID, FHDATA_TEXT, FHDATA_VALUE FROM TBB_HDATA ORDER BY FHCELL_ID"),
                         QueryMode::Open)
                  .ok());
  for (int i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QString::number(i));
    // Null and empty are checked separately: case 2 must come back as an empty, non-null text, and
    // case 3 as null.
    EXPECT_EQ(query.value(1).isNull(), cases[i].first.isNull());
    EXPECT_EQ(query.value(1).toString(), cases[i].first.toString());
    EXPECT_EQ(query.value(2).isNull(), cases[i].second.isNull());
    // The value is compared as a number, so differences in how the database formats decimals do
    // not matter.
    if (!cases[i].second.isNull()) EXPECT_EQ(query.value(2).toString().toDouble(), cases[i].second.toString().toDouble());
  }
}

KQ_INSTANTIATE_REPORT_DB_TEST(RowInserterTest);

}  // namespace
}  // namespace kq
