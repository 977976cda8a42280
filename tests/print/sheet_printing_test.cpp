// Printing a formatted report: the PDF has one page per laid-out page, and the preview
// image of page 2 repeats the title rows exactly as page 1 shows them. The first page is
// saved as screenshots/preview_page1.png in the build directory for review.

#include "output_checks.h"
#include "print/sheet_printer.h"
#include "sheet/workbook.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kq {
namespace {

using test::PdfPageCount;

// Creates a QGuiApplication only when no QCoreApplication exists yet, because rendering pages and
// fonts needs a GUI application. argc and argv are static because Qt requires both to stay valid
// for as long as the application lives.
void EnsureApplication() {
  static int argc = 1;
  static char name[] = "sheet_printing_test";
  static char* argv[] = {name, nullptr};
  // The static is initialised on the first call only, so every later test reuses the same
  // application. It is never deleted.
  static QGuiApplication* app = QCoreApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
}

// A balance sheet with a two-row heading repeated on every page, 70 item rows: two pages.
void FillReport(Workbook& book) {
  // Sheet, row and column indices all start at 1. Row 1 is set to 500 twips, the same figure the
  // preview test uses for the title band's height.
  Worksheet& ws = book.worksheet(1);
  book.setText(1, 1, 1, QStringLiteral("合并资产负债表"));
  CellFormat title;
  title.font.size = 16;
  title.font.bold = true;
  title.hAlign = HAlign::CenterAcross;
  // The title format goes on all four columns, so CenterAcross centres the title over A to D.
  for (int col = 1; col <= 4; ++col) book.setFormat(1, 1, col, title);
  ws.setRowHeight(1, 500);

  CellFormat heading;
  heading.font.bold = true;
  heading.hAlign = HAlign::Center;
  heading.fill = {1, QColor(220, 230, 241), {}};
  const BorderLine thin{BorderStyle::Thin, {}};
  heading.borders = {thin, thin, thin, thin};
  const QString heads[] = {QStringLiteral("项目"), QStringLiteral("行次"), QStringLiteral("期末数"),
                           QStringLiteral("期初数")};
  for (int col = 1; col <= 4; ++col) {
    book.setText(1, 2, col, heads[col - 1]);
    book.setFormat(1, 2, col, heading);
  }

  CellFormat item;
  item.borders = {thin, thin, thin, thin};
  CellFormat amount = item;
  amount.numberFormat = QStringLiteral("#,##0.00");
  // Rows 3 to 72 hold 70 items. Column B numbers them 1 to 70, and column D is a formula giving
  // 0.9 times column C of the same row.
  for (int row = 3; row <= 72; ++row) {
    book.setText(1, row, 1, QStringLiteral("资产项目%1").arg(row - 2));
    book.setNumber(1, row, 2, row - 2);
    book.setNumber(1, row, 3, 1234567.891 * row);
    book.setFormula(1, row, 4, QStringLiteral("C%1*0.9").arg(row));
    book.setFormat(1, row, 1, item);
    book.setFormat(1, row, 2, item);
    book.setFormat(1, row, 3, amount);
    book.setFormat(1, row, 4, amount);
  }
  // The widths total 2600 + 700 + 2200 + 2200 = 7700 twips, the figure the preview test scales by
  // 1.2.
  ws.setColWidth(1, 2600);
  ws.setColWidth(2, 700);
  ws.setColWidth(3, 2200);
  ws.setColWidth(4, 2200);
  PrintSettings print;
  // The title range is rows 1 and 2 across all columns $A to $IV. In the layout, the second page
  // has repeatsTitleRows set and the first does not.
  print.printTitles = QStringLiteral("$A$1:$IV$2");
  // These use Excel's header codes: &C centres the text, &A is the sheet name, &P the page number
  // and &N the page count.
  print.page.header = QStringLiteral("&C&A");
  print.page.footer = QStringLiteral("&C第 &P 页 共 &N 页");
  // A scale of 120 percent is why the pixel checks below multiply twip sizes by 1.2.
  print.page.scale = 120;
  ws.setPrintSettings(print);
}

// Returns true only when every pixel is pure white. An image with no pixels counts as blank.
bool IsBlank(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

TEST(SheetPrinting, PdfHasOnePagePerLaidOutPage) {
  EnsureApplication();
  Workbook book;
  FillReport(book);
  const SheetPageLayout layout = LayoutSheetPages(book, 1);
  ASSERT_EQ(layout.pagesDown, 2);
  ASSERT_EQ(layout.pagesAcross, 1);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("报表.pdf"));
  ASSERT_TRUE(WriteSheetPdf(book, 1, path));
  EXPECT_EQ(PdfPageCount(path), 2);

  PrintSettings print = book.worksheet(1).printSettings();
  // With manual breaks after rows 20 and 40, the PDF is expected to have three pages.
  print.rowBreaks = {20, 40};
  book.worksheet(1).setPrintSettings(print);
  // Writes to the same path, replacing the two-page file.
  ASSERT_TRUE(WriteSheetPdf(book, 1, path));
  EXPECT_EQ(PdfPageCount(path), 3);
}

TEST(SheetPrinting, PreviewPagesRepeatTheTitleRows) {
  EnsureApplication();
  Workbook book;
  FillReport(book);
  const SheetPageLayout layout = LayoutSheetPages(book, 1);
  ASSERT_EQ(layout.pages.size(), 2u);
  EXPECT_FALSE(layout.pages[0].repeatsTitleRows);
  EXPECT_TRUE(layout.pages[1].repeatsTitleRows);
  // Page 2's body starts on the row right after page 1's body ends, so no item row is skipped or
  // printed twice.
  EXPECT_EQ(layout.pages[1].body.top, layout.pages[0].body.bottom + 1);

  constexpr double kDpi = 100;
  const QImage first = RenderSheetPage(book, layout, 0, kDpi);
  const QImage second = RenderSheetPage(book, layout, 1, kDpi);
  // The images go to a screenshots directory beside the directory holding the test executable.
  // mkpath also succeeds when the directory already exists.
  const QString shots = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../screenshots"));
  ASSERT_TRUE(QDir().mkpath(shots));
  ASSERT_TRUE(first.save(shots + QStringLiteral("/preview_page1.png")));
  ASSERT_TRUE(second.save(shots + QStringLiteral("/preview_page2.png")));

  // The title band (rows 1 and 2 at 120 %, from the top margin) is drawn identically on
  // both pages; the band below it holds different items.
  const double pixelsPerTwip = kDpi / 1440;
  // Margins are in twips, at 1440 per inch, so at 100 dpi one twip is 100/1440 pixel. For example,
  // a 1440-twip margin becomes 100 pixels.
  const int left = static_cast<int>(layout.margins.left() * pixelsPerTwip);
  const int top = static_cast<int>(layout.margins.top() * pixelsPerTwip);
  // 7700 twips × 1.2 = 9240 twips, and 9240 × 100/1440 ≈ 641.7, which truncates to 641 pixels.
  const int width = static_cast<int>((2600 + 700 + 2200 + 2200) * 1.2 * pixelsPerTwip);
  // Row 1 is 500 twips and row 2 is taken as 290. Then 790 × 1.2 = 948 twips, which is about 65.8
  // pixels, truncated to 65.
  const int titleHeight = static_cast<int>((500 + 290) * 1.2 * pixelsPerTwip);
  const QRect titles(left, top, width, titleHeight);
  EXPECT_FALSE(IsBlank(first.copy(titles)));
  EXPECT_EQ(first.copy(titles), second.copy(titles));
  // The item band starts 2 pixels below the title band and is 200 pixels tall. Page 1 and page 2
  // show different items there, so the images must differ.
  const QRect items(left, top + titleHeight + 2, width, 200);
  EXPECT_NE(first.copy(items), second.copy(items));
  // Nothing is drawn right of the report's columns.
  EXPECT_TRUE(IsBlank(first.copy(QRect(left + width + 4, top, 40, 300))));
}

TEST(SheetPrinting, HeadingsSitLeftOfAndAboveTheCells) {
  EnsureApplication();
  Workbook book;
  FillReport(book);
  constexpr double kDpi = 100;
  // This layout is taken before printHeadings is switched on, so plain and headed describe the
  // same sheet without and with headings.
  const SheetPageLayout plain = LayoutSheetPages(book, 1);
  PrintSettings print = book.worksheet(1).printSettings();
  print.page.printHeadings = true;
  book.worksheet(1).setPrintSettings(print);
  const SheetPageLayout headed = LayoutSheetPages(book, 1);

  const QImage without = RenderSheetPage(book, plain, 0, kDpi);
  const QImage with = RenderSheetPage(book, headed, 0, kDpi);
  const double pixelsPerTwip = kDpi / 1440;
  // The point sits 3 pixels inside the top-left corner of the printable area. With headings it
  // falls in the heading strip, which is filled with gray 230. Without headings it is white.
  const QPoint corner(static_cast<int>(plain.margins.left() * pixelsPerTwip) + 3,
                      static_cast<int>(plain.margins.top() * pixelsPerTwip) + 3);
  EXPECT_EQ(without.pixel(corner), qRgb(255, 255, 255));
  EXPECT_EQ(with.pixel(corner), qRgb(230, 230, 230));
  // The row number column runs down the whole page beside the cells.
  const int headingWidth = static_cast<int>(kHeadingWidthTwips * 1.2 * pixelsPerTwip);
  auto grayRows = [&](const QImage& image) {
    int rows = 0;
    // Scans from corner.y() down to the same distance above the bottom edge. For the headed page,
    // more than half of the image height must be gray, showing the row-number strip runs down the
    // page.
    for (int y = corner.y(); y < image.height() - corner.y(); ++y)
      rows += image.pixel(corner.x() + headingWidth / 2, y) == qRgb(230, 230, 230);
    return rows;
  };
  EXPECT_EQ(grayRows(without), 0);
  EXPECT_GT(grayRows(with), with.height() / 2);
}

}  // namespace
}  // namespace kq
