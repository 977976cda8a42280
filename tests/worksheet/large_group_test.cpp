// A group of 1,500 member units: the worksheet reads every member's figures in one statement
// and shows each in its own column; the members add up to the consolidation's total. The
// times of "合并" and of the build are printed.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cstdio>

#include "operate/report_operation.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "worksheet/consolidation_worksheet.h"
#include "worksheet_fixture.h"

namespace kq {
namespace {

constexpr int kMembers = 1500;

class LargeGroupTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    test::AddWorksheetReports(db());
    // Units 0110001..0111500 under "01", each with figure i of B10 and 2i of B20 in March.
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                .arg(kMembers);
    Exec("INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) " + numbers +
         "SELECT '01' || CAST(10000 + i AS VARCHAR(10)), '成员' || CAST(i AS VARCHAR(10)), 'D' FROM n");
    for (const auto& [cell, factor] : {std::pair{"B10", 1}, std::pair{"B20", 2}}) {
      Exec(QStringLiteral("INSERT INTO TBB_DATA (FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, "
                          "FDATA_VALUE) ") +
           numbers + QStringLiteral("SELECT 'B001', '%1', '01' || CAST(10000 + i AS VARCHAR(10)), 2004, 3, 0, i * %2 FROM n")
                         .arg(QLatin1String(cell))
                         .arg(factor));
    }
  }

  ScriptedMessages messages_;
};

TEST_P(LargeGroupTest, EveryMemberHasItsColumn) {
  QElapsedTimer timer;
  timer.start();
  {
    ReportOperation operation(db());
    ASSERT_EQ(operation.Open("H001", "01", {.year = 2004, .month = 3}), QString());
    ASSERT_TRUE(operation.RunConsolidation());
    ASSERT_EQ(operation.SaveReportData(), QString());
  }
  const qint64 consolidation = timer.restart();
  Workbook book;
  ASSERT_EQ(ConsolidationWorksheet(db(), "H001", "01", test::kMarch2004).Build(book, 1), QString());
  std::printf("合并 %lld ms, worksheet %lld ms\n", static_cast<long long>(consolidation),
              static_cast<long long>(timer.elapsed()));

  // The fixture's 0101 and 0102 (without March figures) come first in code order.
  const int members = kMembers + 2;
  const int width = members + 7;
  EXPECT_EQ(book.worksheet(1).MaxCol(), 2 * width);
  const int cashRow = 7;     // 货币资金, left side
  const int payableRow = 7;  // 应付账款, right side
  for (const int member : {1, 2, 750, kMembers}) {
    EXPECT_EQ(book.value(1, 4, 4 + member).toString(), QStringLiteral("成员%1").arg(member));
    EXPECT_EQ(book.number(1, cashRow, 4 + member), member);
    EXPECT_EQ(book.number(1, payableRow, width + 4 + member), 2 * member);
  }
  const double total = static_cast<double>(kMembers) * (kMembers + 1) / 2;
  EXPECT_EQ(book.number(1, cashRow, 3 + members), total);
  EXPECT_EQ(book.number(1, payableRow, width + 3 + members), 2 * total);
}

KQ_INSTANTIATE_REPORT_DB_TEST(LargeGroupTest);

}  // namespace
}  // namespace kq
