// Page layout of a sheet: A4 is 11906 x 16838 twips; with the default margins (0.75 inch
// left and right, 1 inch top and bottom) 9746 x 13958 twips remain for the cells. The
// sheet below has 100 rows of 290 twips and 12 columns of 1080 twips.

#include "print/header_footer.h"
#include "print/page_layout.h"
#include "sheet/workbook.h"

#include <gtest/gtest.h>

#include <functional>

namespace kq {
namespace {

void FillGrid(Workbook& book) {
  for (int row = 1; row <= 100; ++row) book.setNumber(1, row, 1, row);
  book.setText(1, 1, 12, QStringLiteral("末列"));
}

struct LayoutCase {
  const char* name;
  std::function<void(PrintSettings&)> setUp;
  int scale;
  int across;
  int down;
  std::vector<Band> firstColumnRows;  // row bands of the pages of the first column band
};

const LayoutCase kCases[] = {
    {"defaults", [](PrintSettings&) {}, 100, 2, 3, {{1, 48}, {49, 96}, {97, 100}}},
    {"half scale", [](PrintSettings& p) { p.page.scale = 50; }, 50, 1, 2, {{1, 96}, {97, 100}}},
    {"narrow margins",
     [](PrintSettings& p) {
       p.page.leftMargin = p.page.rightMargin = p.page.topMargin = p.page.bottomMargin = 0.5;
     },
     100, 2, 2, {{1, 53}, {54, 100}}},
    {"landscape", [](PrintSettings& p) { p.page.orientation = PageOrientation::Landscape; }, 100, 1,
     4, {{1, 31}, {32, 62}, {63, 93}, {94, 100}}},
    {"fit on one page", [](PrintSettings& p) { p.page.fitToPages = true; }, 48, 1, 1, {{1, 100}}},
    {"manual breaks", [](PrintSettings& p) { p.rowBreaks = {10, 30}; }, 100, 2, 4,
     {{1, 9}, {10, 29}, {30, 77}, {78, 100}}},
    // Pages after the first give the two title rows room: 46 rows instead of 48.
    {"title rows", [](PrintSettings& p) { p.printTitles = QStringLiteral("$A$1:$IV$2"); }, 100, 2,
     3, {{1, 48}, {49, 94}, {95, 100}}},
    // Headings take 600 twips of width and 290 of height: 8 columns and 47 rows a page.
    {"headings", [](PrintSettings& p) { p.page.printHeadings = true; }, 100, 2, 3,
     {{1, 47}, {48, 94}, {95, 100}}},
    {"print area", [](PrintSettings& p) { p.printArea = QStringLiteral("$A$51:$C$100"); }, 100, 1, 2,
     {{51, 98}, {99, 100}}},
};

TEST(PageLayout, SplitsTheSheetIntoPages) {
  for (const LayoutCase& test : kCases) {
    SCOPED_TRACE(test.name);
    Workbook book;
    FillGrid(book);
    PrintSettings print;
    test.setUp(print);
    book.worksheet(1).setPrintSettings(print);

    const SheetPageLayout layout = LayoutSheetPages(book, 1);
    EXPECT_EQ(layout.scale, test.scale);
    EXPECT_EQ(layout.pagesAcross, test.across);
    EXPECT_EQ(layout.pagesDown, test.down);
    ASSERT_EQ(layout.pages.size(), size_t(test.across * test.down));
    std::vector<Band> rows;
    for (int page = 0; page < test.down; ++page) {
      const CellRange& body = layout.pages[size_t(page)].body;
      EXPECT_EQ(body.left, layout.area.left);  // down, then over
      rows.push_back({body.top, body.bottom});
    }
    EXPECT_EQ(rows, test.firstColumnRows);
  }
}

TEST(PageLayout, RepeatsTitlesOnlyWhereThePageLacksThem) {
  Workbook book;
  FillGrid(book);
  PrintSettings print;
  print.printTitles = QStringLiteral("$1:$2,$A:$A");
  print.page.leftToRight = true;
  print.page.firstPageNumber = 5;
  book.worksheet(1).setPrintSettings(print);

  const SheetPageLayout layout = LayoutSheetPages(book, 1);
  ASSERT_EQ(layout.titleRows, (Band{1, 2}));
  ASSERT_EQ(layout.titleCols, (Band{1, 1}));
  ASSERT_EQ(layout.pages.size(), 6u);
  // Across, then down: the second page is the right half of the first rows.
  EXPECT_EQ(layout.pages[1].body, (CellRange{1, 10, 48, 12}));
  EXPECT_EQ(layout.pages[1].number, 6);
  for (const PrintPage& page : layout.pages) {
    EXPECT_EQ(page.repeatsTitleRows, page.body.top > 2);
    EXPECT_EQ(page.repeatsTitleCols, page.body.left > 1);
  }
}

TEST(PageLayout, EmptySheetHasNoPages) {
  Workbook book;
  EXPECT_TRUE(LayoutSheetPages(book, 1).pages.empty());
}

TEST(HeaderFooter, ExpandsCodesIntoSections) {
  const HeaderFooterContext context{3, 7, QStringLiteral("资产负债表"), QStringLiteral("/tmp/合并.vts"),
                                    QDateTime(QDate(2026, 1, 31), QTime(9, 5))};
  const std::pair<const char*, HeaderFooterParts> cases[] = {
      {"&C第&P页 共&N页", {{}, QStringLiteral("第3页 共7页"), {}}},
      {"&L&A&R&D &T", {QStringLiteral("资产负债表"), {}, QStringLiteral("2026-01-31 09:05")}},
      {"&\"宋体,加粗\"&12&B&F && 完", {{}, QStringLiteral("合并.vts & 完"), {}}},
      {"", {}},
  };
  for (const auto& [code, expected] : cases)
    EXPECT_EQ(ExpandHeaderFooter(QString::fromUtf8(code), context), expected) << code;
}

}  // namespace
}  // namespace kq
