// "currency" run as a user runs it on the demo group: the currencies and historical rates it
// sets are the ones "consolidate" then translates with, and every faulty value is refused,
// named, with nothing written.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "demo/demo_group.h"
#include "host_command.h"
#include "sheet/cell_range.h"

namespace kq::currency_test {

// Each test gets the demo group on the backend given by the test parameter, plus the first item of
// report H001.
class CurrencyCommand : public test::HostCommandDbTest {
 protected:
  void SetUp() override {
    test::HostCommandDbTest::SetUp();
    if (IsSkipped()) return;
    CreateReportDatabase(
        [](QSqlDatabase db) {
          demo::DemoSummary summary;
          const Result<> created = demo::CreateDemoGroup(db, summary);
          ASSERT_TRUE(created) << created.error().toStdString();
        },
        GetParam());
    QSqlQuery query(db());
    // Takes the H001 item with the lowest id together with its cell's row and column. This lets
    // the historical-rate tests name the item either by its id or by its cell address.
    ASSERT_TRUE(query.exec("SELECT I.FITEM_SID, C.FHCELL_RNO, C.FHCELL_CNO FROM TBB_ITEM I JOIN TBB_HCELL C"
                           " ON C.FHBB_NO = I.FHBB_NO AND C.FHCELL_ID = I.FITEM_SID WHERE I.FHBB_NO = 'H001'"
                           " ORDER BY I.FITEM_SID"));
    ASSERT_TRUE(query.next());
    item_ = query.value(0).toString().trimmed();
    address_ = CellAddress(query.value(1).toInt(), query.value(2).toInt());
  }

  QString Scalar(const QString& sql) {
    QSqlQuery query(db());
    // A failed query gives "?", so it can never equal an expected count.
    return query.exec(sql) && query.next() ? query.value(0).toString().trimmed() : QStringLiteral("?");
  }
  // Joins the counts as group/unit/historical. The tests show this meaning: "currency group" fills
  // TBB_JTBZ, "currency unit" fills TBB_DWBZ, and "currency historical" fills TBB_LSHL. A fresh
  // demo group reads "0/0/0".
  QString StoredRows() {
    return Scalar("SELECT COUNT(*) FROM TBB_JTBZ") + "/" + Scalar("SELECT COUNT(*) FROM TBB_DWBZ") + "/" +
           Scalar("SELECT COUNT(*) FROM TBB_LSHL");
  }
  test::HostOutcome Consolidate() {
    // Saves, so a refused run can be checked against the count of stored TBB_HDATA rows.
    return Kq({"consolidate", "--report", "H001", "--unit", "01", "--period", "2025-03", "--save", "--format", "csv"});
  }

  QString item_;
  QString address_;
};

TEST_P(CurrencyCommand, AUnitsCurrencyIsListedAndTranslatedByConsolidate) {
  const QString before = Kq({"currency", "list", "--format", "csv"}).out;
  // Before any command, the group and every unit are listed in CNY with the last column empty.
  EXPECT_TRUE(before.startsWith("单位,名称,币种,外币\n集团,,CNY,\n")) << before.toStdString();
  EXPECT_TRUE(before.contains("0102,华夏贸易有限公司,CNY,\n")) << before.toStdString();
  const test::HostOutcome inCny = Consolidate();
  ASSERT_EQ(inCny.exitCode, 0) << inCny.err.toStdString();

  // A lowercase code is accepted and listed as HKD. The "*" marks a unit whose currency differs
  // from the group's.
  ASSERT_EQ(Kq({"currency", "unit", "--unit", "0102", "hkd"}).exitCode, 0);
  const QString listed = Kq({"currency", "list", "--format", "csv"}).out;
  EXPECT_TRUE(listed.contains("0102,华夏贸易有限公司,HKD,*\n")) << listed.toStdString();
  EXPECT_TRUE(listed.contains("0101,华夏科技有限公司,CNY,\n")) << listed.toStdString();

  const QString saved = Scalar("SELECT COUNT(*) FROM TBB_HDATA");
  // HKD has no rate row for 2025-03 yet. The save must be refused, naming the missing currency,
  // and the stored row count must not change.
  const test::HostOutcome refused = Consolidate();
  EXPECT_NE(refused.exitCode, 0);
  EXPECT_TRUE(refused.err.contains("缺少币种 HKD")) << refused.err.toStdString();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBB_HDATA"), saved);

  QSqlQuery rate(db());
  // Inserts closing and average rates of 0.5 for March 2025. From then on, the subsidiary's
  // figures are translated, and the output differs from the CNY run.
  ASSERT_TRUE(rate.exec("INSERT INTO TBB_HL (FHL_BZ, FHL_KIND, FHL_YEAR, FHL_MON, FHL_DAY, FHL_QMHL, FHL_PJHL)"
                        " VALUES ('HKD', 'Y', 2025, 3, 0, '0.5', '0.5')"));
  const test::HostOutcome translated = Consolidate();
  ASSERT_EQ(translated.exitCode, 0) << translated.err.toStdString();
  EXPECT_NE(translated.out, inCny.out);

  // The group's own currency takes the unit's row away again.
  ASSERT_EQ(Kq({"currency", "unit", "--unit", "0102", "CNY"}).exitCode, 0);
  // Setting a unit back to the group's currency deletes its TBB_DWBZ row rather than storing CNY,
  // and the output matches the first run again.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TBB_DWBZ"), "0");
  EXPECT_EQ(Consolidate().out, inCny.out);
}

TEST_P(CurrencyCommand, TheGroupsCurrencyAbsorbsUnitsReportingInIt) {
  ASSERT_EQ(Kq({"currency", "unit", "--unit", "0102", "HKD"}).exitCode, 0);
  ASSERT_EQ(Kq({"currency", "unit", "--unit", "0103", "USD"}).exitCode, 0);
  ASSERT_EQ(Kq({"currency", "group", "HKD"}).exitCode, 0);
  // The unit row for 0102 is gone because HKD is now the group's currency. This leaves one group
  // row and one unit row (0103).
  EXPECT_EQ(StoredRows(), "1/1/0");
  const QString listed = Kq({"currency", "list", "--format", "csv"}).out;
  EXPECT_TRUE(listed.contains("集团,,HKD,\n")) << listed.toStdString();
  // 0101 has no unit row, so it now follows the group into HKD without a "*".
  EXPECT_TRUE(listed.contains("0101,华夏科技有限公司,HKD,\n")) << listed.toStdString();
  EXPECT_TRUE(listed.contains("0103,华夏物业服务有限公司,USD,*\n")) << listed.toStdString();
}

TEST_P(CurrencyCommand, HistoricalRatesAreSetByCellOrIdKeptExactlyAndRemoved) {
  const QStringList set = {"currency", "historical", "--report", "H001", "--unit", "0102", "--item"};
  const test::HostOutcome byCell = Kq(set + QStringList{address_, "0.876543"});
  // The item is set first by its cell address and then by its id. Both address the same row, so
  // the second replaces it and only one historical row exists.
  ASSERT_EQ(byCell.exitCode, 0) << byCell.err.toStdString();
  ASSERT_EQ(Kq(set + QStringList{item_, "7.10"}).exitCode, 0);  // replaces, by the item's id
  EXPECT_EQ(StoredRows(), "0/0/1");
  const test::HostOutcome listed = Kq({"currency", "historical", "--report", "H001", "--format", "csv"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
  // The stored 7.10 is listed as 7.1.
  EXPECT_EQ(listed.out, QStringLiteral("项目,单元,单位,历史汇率\n%1,%2,0102,7.1\n").arg(item_, address_));
  // All six decimals of 123.456789 must survive a round trip.
  ASSERT_EQ(Kq(set + QStringList{item_, "123.456789"}).exitCode, 0);
  EXPECT_EQ(Kq({"currency", "historical", "--report", "H001"}).out.contains("123.456789"), true);
  // An empty rate deletes the row.
  ASSERT_EQ(Kq(set + QStringList{address_, ""}).exitCode, 0);
  EXPECT_EQ(StoredRows(), "0/0/0");
}

// Refused codes include HK, HKDX, H1D and US$, while the lowercase hkd above is accepted. Refused
// rates have more than six decimals, an exponent, letters, a minus sign (after "--" so it is not
// read as an option) or a value of zero. Also refused: an unknown item, unit or report, and a
// missing --unit. Every case must exit with 2, name the value, and write no row to any of the
// three tables.
TEST_P(CurrencyCommand, FaultyValuesAreRefusedNamedAndNothingIsWritten) {
  const QStringList historical = {"currency", "historical", "--report", "H001", "--item"};
  const struct {
    QStringList args;
    QString named;
  } cases[] = {
      {{"currency", "unit", "--unit", "9999", "HKD"}, "单位[ 9999 ]不存在."},
      {{"currency", "unit", "--unit", "0102", "HK"}, "“HK”"},
      {{"currency", "unit", "--unit", "0102", "HKDX"}, "“HKDX”"},
      {{"currency", "unit", "--unit", "0102", "H1D"}, "“H1D”"},
      {{"currency", "unit", "0102", "HKD"}, "--unit"},
      {{"currency", "group", "US$"}, "“US$”"},
      {{"currency", "group"}, "currency"},
      {historical + QStringList{item_, "--unit", "0102", "0.1234567"}, "0.1234567"},
      {historical + QStringList{item_, "--unit", "0102", "1e3"}, "1e3"},
      {historical + QStringList{item_, "--unit", "0102", "abc"}, "abc"},
      {historical + QStringList{item_, "--unit", "0102", "--", "-1"}, "-1"},
      {historical + QStringList{item_, "--unit", "0102", "0.000000"}, "0"},
      {historical + QStringList{"ZZ99", "--unit", "0102", "1"}, "ZZ99"},
      {historical + QStringList{item_, "--unit", "9999", "1"}, "单位[ 9999 ]不存在."},
      {historical + QStringList{item_, "1"}, "--unit"},
      {{"currency", "historical", "--report", "H999"}, "报表[ H999 ]不存在."},
  };
  for (const auto& c : cases) {
    const test::HostOutcome outcome = Kq(c.args);
    EXPECT_EQ(outcome.exitCode, 2) << c.args.join(' ').toStdString() << ": " << outcome.err.toStdString();
    EXPECT_TRUE(outcome.err.contains(c.named)) << c.named.toStdString() << " in " << outcome.err.toStdString();
    EXPECT_EQ(StoredRows(), "0/0/0") << c.args.join(' ').toStdString();
  }
}

KQ_INSTANTIATE_REPORT_DB_TEST(CurrencyCommand);

}  // namespace kq::currency_test
