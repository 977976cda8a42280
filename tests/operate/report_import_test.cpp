// Entries taken from another book into the data cells of an operated report, and the
// preparation of a report book for printing.

#include <gtest/gtest.h>

#include "operate/report_import.h"
#include "operate/report_operation.h"
#include "operate/report_print_setup.h"
#include "operate_fixture.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {
namespace {

class ReportImportTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    test::AddUnitsAndItems(db());
    test::AddReport(db(), "H001", "01", "Y");
  }
  ScriptedMessages messages_;
};

TEST_P(ReportImportTest, OnlyDataCellsWithinTheSourceAreaTakeItsEntries) {
  ReportOperation operation(db());
  ASSERT_TRUE(operation.Open("H001", "01", {.year = 2004, .month = 3}).isEmpty());
  Workbook excel;
  for (int row = 1; row <= 4; ++row) {
    for (int col = 1; col <= 3; ++col) excel.setText(1, row, col, QStringLiteral("外%1%2").arg(row).arg(col));
  }
  excel.setNumber(1, 2, 2, 500.25);
  excel.setEntry(1, 4, 2, "=B2*2");

  EXPECT_EQ(ImportDataEntries(operation, excel), 3);  // B2, B3, B4; B5 to B7 lie below the source
  const Workbook& book = operation.book();
  EXPECT_EQ(book.number(1, 2, 2), 500.25);
  EXPECT_EQ(book.value(1, 3, 2).toString(), "外32");
  EXPECT_EQ(book.formula(1, 4, 2), "B2*2");
  EXPECT_EQ(book.number(1, 4, 2), 1000.5);
  EXPECT_EQ(book.value(1, 2, 1).toString(), "货币资金");     // a label
  EXPECT_TRUE(book.value(1, 2, 3).isEmpty());                // outside the report area
  EXPECT_EQ(book.formula(1, 7, 2), "B2-B2");                 // below the source's used rows
}

KQ_INSTANTIATE_REPORT_DB_TEST(ReportImportTest);

TEST(ReportPrintSetupTest, TitlesWithoutAbsoluteReferencesBecomeTheFirstEightRows) {
  const struct {
    const char* titles;
    const char* expected;
  } cases[] = {{"", "$A$1:$IV$8"}, {"A1:B2", "$A$1:$IV$8"}, {"$A$1:$IV$3", "$A$1:$IV$3"}};
  for (const auto& c : cases) {
    Workbook book;
    PrintSettings print = book.worksheet(1).printSettings();
    print.printTitles = c.titles;
    book.worksheet(1).setPrintSettings(print);
    PrepareReportPrinting(book, 7, 2);
    EXPECT_EQ(book.worksheet(1).printSettings().printTitles, c.expected) << c.titles;
  }
}

TEST(ReportPrintSetupTest, CellsRightOfTheReportAreaAreCleared) {
  Workbook book;
  for (const auto& [row, col] : std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {8, 256}, {9, 3}, {3, 257}})
    book.setNumber(1, row, col, row * 1000 + col);
  PrepareReportPrinting(book, 7, 2);
  EXPECT_EQ(book.number(1, 1, 2), 1002);      // inside the report
  EXPECT_TRUE(book.value(1, 1, 3).isEmpty());
  EXPECT_TRUE(book.value(1, 8, 256).isEmpty());
  EXPECT_EQ(book.number(1, 9, 3), 9003);      // two rows below the report
  EXPECT_EQ(book.number(1, 3, 257), 3257);    // beyond the printed columns

  Workbook clean;
  clean.setNumber(1, 7, 2, 1);
  clean.setModified(false);
  PrepareReportPrinting(clean, 7, 2);
  EXPECT_FALSE(clean.Modified());
}

}  // namespace
}  // namespace kq
