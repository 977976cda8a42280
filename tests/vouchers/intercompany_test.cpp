// The intercompany schedule: Excel import taken whole or refused row by row, reconciliation of
// reciprocal items between member units, and the proposals for the matched ones.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include "elimination_group.h"
#include "operate/report_checks.h"
#include "qstring_printer.h"
#include "sheet/formats/book_formats.h"
#include "sheet/workbook.h"
#include "vouchers/intercompany_file.h"
#include "vouchers/reconciliation.h"

namespace kq::test {
namespace {

using Rows = std::vector<QStringList>;

// Sets up the elimination group with two reciprocal pairs and writes schedule files into a
// temporary directory that is removed with the fixture.
class IntercompanyTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    CreateEliminationGroup(db());
    // The third field is the tolerance: one cent for receivables against payables, one unit for
    // sales against purchases.
    ASSERT_TRUE(SaveReciprocalPair(db(), "H001", {"内部应收", "内部应付", Cents(1), "30", "2", "31"}).ok());
    ASSERT_TRUE(SaveReciprocalPair(db(), "H001", {"内部销售", "内部采购", Cents(100), "32", "1", "33"}).ok());
  }

  static Amount Cents(qint64 cents) { return cents * 100; }

  // An xlsx of the title row and `rows`.
  QString WriteSchedule(const Rows& rows, const QStringList& titles = IntercompanyTitles()) {
    Workbook book;
    for (int col = 1; col <= titles.size(); ++col) book.setText(1, 1, col, titles[col - 1]);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      for (int col = 1; col <= rows[row].size(); ++col) {
        // Unit codes and items are text cells, as in the template: "0101" keeps its zero.
        if (col >= 4 && col <= 6) {
          book.setText(1, row + 2, col, rows[row][col - 1]);
        } else {
          book.setEntry(1, row + 2, col, rows[row][col - 1]);
        }
      }
    }
    const QString path = dir_.filePath(QStringLiteral("schedule%1.xlsx").arg(++files_));
    QString error;
    EXPECT_TRUE(WriteBook(book, path, BookFormat::Excel, &error)) << error.toStdString();
    return path;
  }

  int StoredBalances() {
    QSqlQuery query(db());
    EXPECT_TRUE(query.exec("select count(*) from TBB_NBWL"));
    return query.next() ? query.value(0).toInt() : -1;
  }

  // Reconciles report H001 for parent 01 over the group period; a failure is reported and gives an
  // empty list.
  std::vector<ReconciliationRow> ReconcileGroup() {
    const Result<ReportDefinition> report = ReadWorkableReport(db(), "H001");
    EXPECT_TRUE(report.ok());
    Result<std::vector<ReconciliationRow>> rows = Reconcile(db(), *report, "01", kGroupPeriod);
    EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
    return rows.ok() ? *rows : std::vector<ReconciliationRow>{};
  }

  QTemporaryDir dir_;
  int files_ = 0;
};

// Only the first four rows reconcile: 500 against 500.004 differs by 0.004, within one cent; 1000
// against 990 differs by 10, beyond the one-unit tolerance. The last two rows are imported but
// left out.
const Rows kGoodRows = {
    {"2025", "12", "0", "0101", "0102", "内部应收", "500"},
    {"2025", "12", "0", "0102", "0101", "内部应付", "500.004"},
    {"2025", "12", "0", "01", "0101", "内部销售", "1000"},
    {"2025", "12", "0", "0101", "01", "内部采购", "990"},
    {"2025", "12", "0", "01", "02", "内部应收", "70"},  // 02 is outside the group
    {"2025", "11", "0", "0101", "01", "内部采购", "1000"},  // another month
};

TEST_P(IntercompanyTest, HostileFilesAreRefusedByRowAndNothingIsImported) {
  if (IsSkipped()) return;
  const QString damaged = dir_.filePath("damaged.xlsx");
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file with the right name that holds no readable workbook.
    file.write("PK\x03\x04 this is no workbook");
  }
  QStringList wrongTitles = IntercompanyTitles();
  // Column 7's title is replaced, so the file is refused at row 1 before any data.
  wrongTitles[6] = "数额";
  Rows badAmount = kGoodRows;
  // kGoodRows[2] is row 4 of the sheet, since the titles take row 1.
  badAmount[2][6] = "一千";
  Rows unknownUnit = kGoodRows;
  // Changes the counterparty column of row 5 to a unit that does not exist.
  unknownUnit[3][4] = "0999";
  Rows repeated = kGoodRows;
  // The copy lands at row 8 and repeats kGoodRows[1], which is row 3.
  repeated.push_back(kGoodRows[1]);
  Rows blankItem = kGoodRows;
  blankItem[0][5] = "";
  const struct {
    const char* name;
    QString path;
    QString message;  // the start of the refusal
  } cases[] = {
      {"damaged", damaged, "无法读取文件"},
      {"wrong columns", WriteSchedule(kGoodRows, wrongTitles), "第1行: 第7列标题应为“金额”，文件中为“数额”"},
      {"non-numeric amount", WriteSchedule(badAmount), "第4行: 金额“一千”不是数字"},
      {"unknown unit", WriteSchedule(unknownUnit), "第5行: 单位[ 0999 ]不存在."},
      {"repeated row", WriteSchedule(repeated), "第8行: 与第3行重复"},
      {"blank item", WriteSchedule(blankItem), "第2行: 项目为空"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Result<int> imported = ImportIntercompanyFile(db(), c.path);
    EXPECT_FALSE(imported.ok());
    EXPECT_TRUE(imported.error().startsWith(c.message)) << imported.error().toStdString();
    // Every refusal leaves the balance table empty: a file is stored whole or not at all.
    EXPECT_EQ(StoredBalances(), 0);
  }
  const Result<int> imported = ImportIntercompanyFile(db(), WriteSchedule(kGoodRows));
  ASSERT_TRUE(imported.ok()) << imported.error().toStdString();
  // All six rows are stored, including the outside unit and the other month.
  EXPECT_EQ(*imported, static_cast<int>(kGoodRows.size()));
  EXPECT_EQ(StoredBalances(), static_cast<int>(kGoodRows.size()));
  // Importing the same file again replaces the stored rows instead of adding to them, so the count
  // stays six.
  EXPECT_TRUE(ImportIntercompanyFile(db(), WriteSchedule(kGoodRows)).ok()) << "a second import replaces";
  EXPECT_EQ(StoredBalances(), static_cast<int>(kGoodRows.size()));
}

TEST_P(IntercompanyTest, OneMismatchedPairIsListedWithItsDifferenceAndTheMatchedOnesBalance) {
  if (IsSkipped()) return;
  const Result<int> imported = ImportIntercompanyFile(db(), WriteSchedule(kGoodRows));
  ASSERT_TRUE(imported.ok()) << imported.error().toStdString();
  const std::vector<ReconciliationRow> rows = ReconcileGroup();
  // The two left are the 0101/0102 receivables and the 01/0101 sales.
  ASSERT_EQ(rows.size(), 2u) << "the outside unit and the other month are left out";
  std::vector<const ReconciliationRow*> mismatched;
  for (const ReconciliationRow& row : rows) {
    if (!row.matched()) mismatched.push_back(&row);
  }
  ASSERT_EQ(mismatched.size(), 1u);
  EXPECT_EQ(mismatched[0]->pair.item, "内部销售");
  EXPECT_EQ(mismatched[0]->unit, "01");
  EXPECT_EQ(mismatched[0]->counterparty, "0101");
  // 1000 − 990 = 10.00, that is Cents(1000).
  EXPECT_EQ(mismatched[0]->difference(), Cents(1000));

  const Result<ReportDefinition> report = ReadWorkableReport(db(), "H001");
  // Only the matched pair is proposed, so one voucher with two lines.
  const std::vector<ProposedVoucher> vouchers = ProposeIntercompanyEliminations(*report, rows, kGroupPeriod);
  ASSERT_EQ(vouchers.size(), 1u);
  const ProposedVoucher& voucher = vouchers[0];
  EXPECT_EQ(TotalsOf(voucher).difference(), 0);
  ASSERT_EQ(voucher.lines.size(), 2u);
  EXPECT_EQ(voucher.lines[0].entry.item, "30");
  EXPECT_EQ(voucher.lines[0].entry.unit, "0101");
  EXPECT_EQ(voucher.lines[0].entry.direction, "2");
  EXPECT_EQ(voucher.lines[1].entry.item, "31");
  EXPECT_EQ(voucher.lines[1].entry.unit, "0102");
  // The amount is 500.00, the receivable's figure, not the payable's 500.004.
  EXPECT_EQ(voucher.lines[1].entry.amount, Cents(50000));
}

// Each case reimports, replacing the previous schedule. Differences of exactly one cent still
// match; 500.0101 and 499.9899 differ by 0.0101, just over the tolerance, and do not.
TEST_P(IntercompanyTest, ADifferenceJustOverTheToleranceIsAMismatch) {
  if (IsSkipped()) return;
  const struct {
    const char* payable;
    bool matched;
  } cases[] = {{"500.01", true}, {"499.99", true}, {"500.0101", false}, {"499.9899", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payable);
    ASSERT_TRUE(ImportIntercompanyFile(db(), WriteSchedule({{"2025", "12", "0", "0101", "0102", "内部应收", "500"},
                                                            {"2025", "12", "0", "0102", "0101", "内部应付", c.payable}}))
                    .ok());
    const std::vector<ReconciliationRow> rows = ReconcileGroup();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].matched(), c.matched);
  }
}

KQ_INSTANTIATE_REPORT_DB_TEST(IntercompanyTest);

}  // namespace
}  // namespace kq::test
