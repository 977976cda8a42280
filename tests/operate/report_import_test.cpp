// Entries taken from another book into the data cells of an operated report, and the
// preparation of a report book for printing: titles, scraps, the page fitted to the paper.

#include <gtest/gtest.h>

#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "operate/report_import.h"
#include "operate/report_operation.h"
#include "operate/report_print_setup.h"
#include "operate_fixture.h"
#include "print/page_layout.h"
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

// A page nobody set is fitted to the paper's width; a scale or a fit chosen by the user stays.
TEST(ReportPrintSetupTest, APageLeftAtItsDefaultsFitsThePaperWidth) {
  const struct {
    int scale;
    bool fit;
    int wide;
    int expectedScale;
    bool expectedFit;
    int expectedWide;
  } cases[] = {{100, false, 1, 100, true, 1}, {80, false, 1, 80, false, 1}, {100, true, 2, 100, true, 2}};
  for (const auto& c : cases) {
    Workbook book;
    PrintSettings print = book.worksheet(1).printSettings();
    print.page.scale = c.scale;
    print.page.fitToPages = c.fit;
    print.page.fitPagesWide = c.wide;
    book.worksheet(1).setPrintSettings(print);
    PrepareReportPrinting(book, 7, 2);
    const PageSetup& page = book.worksheet(1).printSettings().page;
    EXPECT_EQ(page.scale, c.expectedScale) << c.scale << c.fit;
    EXPECT_EQ(page.fitToPages, c.expectedFit) << c.scale << c.fit;
    EXPECT_EQ(page.fitPagesWide, c.expectedWide) << c.scale << c.fit;
  }
}

class DemoReportPrintTest : public ReportDbTest {
 protected:
  ScriptedMessages messages_;
};

// The demo balance sheet is a little wider than A4 portrait: fitted, its last column and
// "单位：元" stay on the first page.
TEST_P(DemoReportPrintTest, TheDemoBalanceSheetPrintsOnOnePage) {
  demo::DemoSummary summary;
  ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), QString());
  ReportOperation operation(db());
  ASSERT_EQ(operation.Open(demo::kDemoConsolidatedReport, demo::kParentUnit, {.year = demo::kDemoYear, .month = 12}),
            QString());
  Workbook& book = operation.book();
  PrepareReportPrinting(book, operation.definition().rowCount, operation.definition().colCount);
  const SheetPageLayout layout = LayoutSheetPages(book, 1);
  EXPECT_EQ(layout.pagesAcross, 1);
  EXPECT_EQ(layout.pages.size(), 1u);
  EXPECT_LT(layout.scale, 100);
  EXPECT_EQ(layout.area.right, book.worksheet(1).LastCol());
}

KQ_INSTANTIATE_REPORT_DB_TEST(DemoReportPrintTest);

}  // namespace
}  // namespace kq
