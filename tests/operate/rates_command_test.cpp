// "rates import" and "rates list" run as a user runs them: a sheet of rates stored exactly,
// every faulty sheet refused naming its line, with nothing stored.

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

#include "host_command.h"
#include "sheet/formats/book_formats.h"
#include "sheet/workbook.h"

namespace kq::rates_test {

using Row = std::vector<QVariant>;  // 币种, 期间, 期末汇率, 平均汇率: texts, or numbers as Excel keeps them

class RatesCommand : public test::HostCommandDbTest {
 protected:
  void SetUp() override {
    test::HostCommandDbTest::SetUp();
    if (IsSkipped()) return;
    CreateReportDatabase([](QSqlDatabase) {}, GetParam());
  }

  QString Sheet(const std::vector<Row>& rows) {
    Workbook book;
    const QStringList titles{"币种", "期间", "期末汇率", "平均汇率"};
    for (int col = 1; col <= 4; ++col) book.setText(1, 1, col, titles[col - 1]);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      for (int col = 1; col <= static_cast<int>(rows[r].size()); ++col) {
        const QVariant& value = rows[r][col - 1];
        if (value.typeId() == QMetaType::Double) book.setNumber(1, r + 2, col, value.toDouble());
        else book.setText(1, r + 2, col, value.toString());
      }
    }
    // Each call writes a new numbered file, so sheets of one test never overwrite each other.
    const QString path = filePath(QStringLiteral("rates%1.xlsx").arg(++files_));
    QString error;
    EXPECT_TRUE(WriteBook(book, path, BookFormat::Excel, &error)) << error.toStdString();
    return path;
  }

  int StoredRates() {
    QSqlQuery query(db());
    // -1 on a failed query keeps an error from passing as 0 stored rates.
    return query.exec("SELECT COUNT(*) FROM TBB_HL") && query.next() ? query.value(0).toInt() : -1;
  }

  int files_ = 0;
};

TEST_P(RatesCommand, ImportedRatesAreListedExactly) {
  // Number and text cells are mixed on purpose; "usd" is listed upper-case, "7.123450" as 7.12345
  // and 7.0 as 7, and the 2004-Q1 row is imported but left out of the 2004-03 list.
  const QString path = Sheet({{"HKD", "2004-03", 0.912345, "0.903456"},
                              {"usd", "2004-03", "7.123450", 7.0},
                              {"HKD", "2004-Q1", "0.91", "0.9"}});
  const test::HostOutcome imported = Kq({"rates", "import", path});
  ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
  EXPECT_EQ(imported.out.trimmed().toStdString(), "导入汇率 3 条");
  const test::HostOutcome listed = Kq({"rates", "list", "--period", "2004-03", "--format", "csv"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err.toStdString();
  EXPECT_EQ(listed.out.toStdString(),
            "币种,期间,期末汇率,平均汇率\nHKD,2004-03,0.912345,0.903456\nUSD,2004-03,7.12345,7\n");
  // Importing again replaces, never duplicates.
  ASSERT_EQ(Kq({"rates", "import", Sheet({{"HKD", "2004-03", "0.95", "0.94"}})}).exitCode, 0);
  // The second import replaces HKD 2004-03, so the count stays at 3.
  EXPECT_EQ(StoredRates(), 3);
  EXPECT_TRUE(Kq({"rates", "list", "--period", "2004-03"}).out.contains("0.95"));
}

TEST_P(RatesCommand, FaultySheetsAreRefusedByLineAndNothingIsStored) {
  const struct {
    std::vector<Row> rows;
    const char* named;
  } cases[] = {
      {{{"HKD", "2004-03", "0.9", "0.9"}, {"HKD", "2004-04", "abc", "0.9"}}, "第 3 行"},
      {{{"HKD", "2004-03", 0.1234567, "0.9"}}, "第 2 行"},
      {{{"HKD", "2004-03", "0.9", "0.9"}, {"HKD", "2004-03", "0.8", "0.8"}}, "第 3 行"},
      {{{"HK$", "2004-03", "0.9", "0.9"}}, "第 2 行"},
      {{{"HKD", "2004-13", "0.9", "0.9"}}, "第 2 行"},
      {{{"HKD", "2004-03", "0", "0.9"}}, "第 2 行"},
      {{{"HKD", "2004-03", "-1", "0.9"}}, "第 2 行"},
      {{{"HKD", "2004-03", "1e3", "0.9"}}, "第 2 行"},
      {{{"HKD", "2004-03", "0.9"}}, "第 2 行"},
  };
  // Each sheet has one fault: a non-numeric rate, seven decimals (0.1234567, where the six-place
  // 0.912345 passes), a repeated currency and period, a bad currency code, month 13, a zero or
  // negative rate, an exponent, or a missing column.
  for (const auto& c : cases) {
    const test::HostOutcome outcome = Kq({"rates", "import", Sheet(c.rows)});
    EXPECT_EQ(outcome.exitCode, 2) << c.named;
    EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.named))) << outcome.err.toStdString();
    // TBB_HL stays empty even when lines before the faulty one were valid.
    EXPECT_EQ(StoredRates(), 0) << outcome.err.toStdString();
  }
  QFile damaged(filePath("damaged.xlsx"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // A file that starts like a zip archive but holds no workbook must still be refused with exit 2.
  damaged.write("PK\x03\x04 not really a workbook");
  damaged.close();
  EXPECT_EQ(Kq({"rates", "import", damaged.fileName()}).exitCode, 2);
  // A bad month for list, an extra file argument to list and --period on import are each refused
  // with exit 2.
  EXPECT_EQ(Kq({"rates", "list", "--period", "2004-99"}).exitCode, 2);
  EXPECT_EQ(Kq({"rates", "list", "--period", "2004-03", damaged.fileName()}).exitCode, 2);
  EXPECT_EQ(Kq({"rates", "import", "--period", "2004-03", Sheet({{"HKD", "2004-03", "0.9", "0.9"}})}).exitCode, 2);
  EXPECT_EQ(StoredRates(), 0);
}

KQ_INSTANTIATE_REPORT_DB_TEST(RatesCommand);

}  // namespace kq::rates_test
