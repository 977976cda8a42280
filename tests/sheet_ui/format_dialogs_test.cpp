/*
 * Tests the cell-format, size and page-setup dialogs against a Workbook. Each dialog is loaded
 * with a value, then read back or applied to the book's selection, and the result is compared
 * field by field. A format dialog only edits the parts of CellFormat its pages cover, so what it
 * gives back is the loaded format with those pages' edits laid over it. The page-setup tests drive
 * the modal dialog from a zero-delay timer queued before the blocking call. The printer test
 * round-trips a PageSetup through a PDF-mode QPrinter.
 */
#include "sheet/workbook.h"
#include "sheet/ui/cell_format_dialog.h"
#include "sheet/ui/format_pages.h"
#include "sheet/ui/page_setup_dialog.h"
#include "sheet/ui/printer_setup.h"
#include "sheet/ui/size_dialog.h"
#include "sheet/worksheet.h"
#include "ui_application.h"

#include <QApplication>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kq {
namespace {

// Sets non-default number, font, alignment, border and fill values and clears locked, so a page
// that drops or resets any of these fails the round trip; the border colours mix a default QColor
// with a set one.
CellFormat SampleFormat() {
  CellFormat format;
  format.numberFormat = QStringLiteral("#,##0.00");
  format.font = {QStringLiteral("黑体"), 14, true, true, true, false, QColor(200, 0, 0)};
  format.hAlign = HAlign::CenterAcross;
  format.vAlign = VAlign::Top;
  format.wrapText = true;
  format.borders.left = {BorderStyle::Thin, QColor()};
  format.borders.bottom = {BorderStyle::Double, QColor(0, 0, 255)};
  format.fill = {5, QColor(255, 255, 0), QColor(0, 128, 0)};
  format.locked = false;
  return format;
}

class FormatDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureApplication(); }
};

TEST_F(FormatDialogsTest, EveryPageGivesBackTheFormatItWasGiven) {
  const CellFormatDialog::Pages cases[] = {
      CellFormatDialog::All,       CellFormatDialog::Font,   CellFormatDialog::Alignment,
      CellFormatDialog::Number,    CellFormatDialog::Border, CellFormatDialog::Fill};
  // Each single page, and All, must hand back the whole format, including parts it has no page
  // for; the streamed pages.toInt() names the failing case.
  for (const CellFormatDialog::Pages pages : cases) {
    CellFormatDialog dialog(pages);
    dialog.setFormat(SampleFormat());
    EXPECT_EQ(dialog.format(), SampleFormat()) << pages.toInt();
  }
}

TEST_F(FormatDialogsTest, APageChangesOnlyItsOwnPart) {
  // Only the Font and Fill pages are built, so alignmentPage() is null while format() still keeps
  // the alignment, number and border parts loaded by setFormat.
  CellFormatDialog dialog(CellFormatDialog::Font | CellFormatDialog::Fill);
  dialog.setFormat(SampleFormat());
  FontFormat font;
  font.size = 20;
  dialog.fontPage()->setValue(font);
  // An empty fill replaces the sample's pattern 5 outright, so a page's value overwrites its part
  // rather than merging with it.
  dialog.fillPage()->setValue({});
  CellFormat expected = SampleFormat();
  expected.font = font;
  expected.fill = {};
  EXPECT_EQ(dialog.format(), expected);
  EXPECT_EQ(dialog.alignmentPage(), nullptr);
}

TEST_F(FormatDialogsTest, ApplyingWritesOnlyTheChangedPartsToEverySelectedCell) {
  Workbook book;
  CellFormat first;
  first.numberFormat = QStringLiteral("0.00");
  CellFormat second;
  second.numberFormat = QStringLiteral("0%");
  second.hAlign = HAlign::Right;
  book.setFormat(1, 1, 1, first);
  book.setFormat(1, 1, 2, second);
  // Two areas: row 1 columns 1–2, plus the single cell at row 3, column 3; cell (2,2) lies outside
  // both and must stay unchanged.
  book.selectRange(1, 1, 1, 2);
  book.addSelection(CellRange::cell(3, 3));

  CellFormatDialog dialog;
  // The dialog is loaded from the first cell only, yet the second cell keeps its own 0% format and
  // right alignment, because only the edited font part is written.
  dialog.setFormat(book.format(1, 1, 1));
  FontFormat bold;
  bold.bold = true;
  dialog.fontPage()->setValue(bold);
  dialog.applyToSelection(book);

  EXPECT_TRUE(book.format(1, 1, 1).font.bold);
  EXPECT_TRUE(book.format(1, 1, 2).font.bold);
  EXPECT_TRUE(book.format(1, 3, 3).font.bold);
  EXPECT_FALSE(book.format(1, 2, 2).font.bold);
  EXPECT_EQ(book.format(1, 1, 1).numberFormat, QStringLiteral("0.00"));
  EXPECT_EQ(book.format(1, 1, 2).numberFormat, QStringLiteral("0%"));
  EXPECT_EQ(book.format(1, 1, 2).hAlign, HAlign::Right);
}

TEST_F(FormatDialogsTest, OutlineBordersGoOnlyOnTheRangeEdges) {
  Workbook book;
  const BorderLine thin{BorderStyle::Thin, QColor()};
  const BorderLine none;
  // With the outline flag set, lines go only on outer edges of rows 2–4, columns 2–4. The expected
  // values show the third CellBorders field is the right edge: corner (2,2) gets the first two
  // lines, corner (4,4) the last two, edge cell (3,4) only the third, centre (3,3) none.
  ApplyBorders(book, 1, {2, 2, 4, 4}, {thin, thin, thin, thin}, true);
  EXPECT_EQ(book.format(1, 2, 2).borders, (CellBorders{thin, thin, none, none}));
  EXPECT_EQ(book.format(1, 3, 3).borders, CellBorders{});
  EXPECT_EQ(book.format(1, 4, 4).borders, (CellBorders{none, none, thin, thin}));
  EXPECT_EQ(book.format(1, 3, 4).borders, (CellBorders{none, none, thin, none}));

  // Without the outline flag every cell of the range, interior ones included, gets all four lines.
  ApplyBorders(book, 1, {2, 2, 4, 4}, {thin, thin, thin, thin}, false);
  EXPECT_EQ(book.format(1, 3, 3).borders, (CellBorders{thin, thin, thin, thin}));
}

TEST_F(FormatDialogsTest, NumberFormatPreviewFollowsTheChosenFormat) {
  NumberFormatPage page;
  // With 1234.5 as sample, "0%" multiplies by 100 to give 123450%, the four-section literal shows
  // ** whatever the value, and an empty format falls back to plain 1234.5.
  page.setSample(CellValue::number(1234.5));
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("#,##0.00"), QStringLiteral("1,234.50")},
      {QStringLiteral("0%"), QStringLiteral("123450%")},
      {QStringLiteral("\"**\";\"**\";\"**\";\"**\""), QStringLiteral("**")},
      {QString(), QStringLiteral("1234.5")},
  };
  for (const auto& [format, shown] : cases) {
    page.setValue(format);
    EXPECT_EQ(page.previewText(), shown) << format.toStdString();
  }
  // The last case set an empty string, which value() reports as "General".
  EXPECT_EQ(page.value(), QStringLiteral("General"));
}

TEST_F(FormatDialogsTest, SizeDialogsConvertAndApplyToTheSelectedRowsOrColumns) {
  Workbook book;
  // Rows 2 to 4 of column 3: the row dialog resizes those three rows, the column dialog only
  // column 3.
  book.selectRange(2, 3, 4, 3);

  SizeDialog rows(SizeDialog::Kind::RowHeight);
  rows.setTwips(400);
  EXPECT_EQ(rows.twips(), 400);  // 20 points
  rows.applyToSelection(book);
  for (const int row : {2, 3, 4}) EXPECT_EQ(book.worksheet(1).rowHeight(row), 400);
  EXPECT_EQ(book.worksheet(1).rowHeight(5), book.worksheet(1).defaultRowHeight());

  SizeDialog cols(SizeDialog::Kind::ColumnWidth);
  cols.setTwips(1080);
  EXPECT_EQ(cols.twips(), 1080);  // 9 characters
  // This overrides the 1080 set above before applying, so column 3 gets 2000.
  cols.setTwips(2000);
  cols.applyToSelection(book);
  EXPECT_EQ(book.worksheet(1).colWidth(3), 2000);
  EXPECT_EQ(book.worksheet(1).colWidth(2), book.worksheet(1).defaultColWidth());
}

TEST_F(FormatDialogsTest, PageSetupGivesBackTheSettingsItWasGiven) {
  PrintSettings settings;
  settings.printTitles = QStringLiteral("$A$1:$IV$8");
  settings.printArea = QStringLiteral("A1:F40");
  settings.rowBreaks = {20, 41};
  PageSetup& page = settings.page;
  page.header = QStringLiteral("合并资产负债表");
  page.footer = QStringLiteral("第&P页");
  page.leftMargin = 0.5;
  page.topMargin = 1.25;
  page.orientation = PageOrientation::Landscape;
  page.paperSize = 8;
  page.fitToPages = true;
  page.fitPagesWide = 1;
  page.fitPagesTall = 3;
  page.centerHorizontally = true;
  page.printGridLines = true;
  page.leftToRight = true;
  page.firstPageNumber = 5;

  PageSetupDialog dialog;
  dialog.setSettings(settings);
  EXPECT_EQ(dialog.settings(), settings);
  // Loading defaults afterwards checks that setSettings replaces the earlier values instead of
  // keeping them in the controls.
  dialog.setSettings(PrintSettings{});
  EXPECT_EQ(dialog.settings(), PrintSettings{});
}

// Runs `act` on the page set-up dialog once it is shown modally.
void WhenPageSetupShown(const std::function<void(PageSetupDialog&)>& act) {
  // The zero-delay timer fires once the event loop runs inside the modal dialog, so it must be
  // queued before EditSheet blocks.
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<PageSetupDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

TEST_F(FormatDialogsTest, PageSetupOkStoresTheSettingsAndCancelKeepsThem) {
  Workbook book;
  book.setModified(false);
  PrintSettings edited;
  edited.page.header = QStringLiteral("&L合并报表");
  WhenPageSetupShown([edited](PageSetupDialog& dialog) {
    dialog.setSettings(edited);
    dialog.reject();
  });
  // Cancel: EditSheet returns false, the sheet keeps default print settings, and the modified flag
  // cleared above stays false.
  EXPECT_FALSE(PageSetupDialog::EditSheet(nullptr, book, 1));
  EXPECT_EQ(book.worksheet(1).printSettings(), PrintSettings{});
  EXPECT_FALSE(book.Modified());

  WhenPageSetupShown([edited](PageSetupDialog& dialog) {
    dialog.setSettings(edited);
    dialog.accept();
  });
  // OK: the edited header lands on sheet 1 and the book is marked modified.
  EXPECT_TRUE(PageSetupDialog::EditSheet(nullptr, book, 1));
  EXPECT_EQ(book.worksheet(1).printSettings().page.header, QStringLiteral("&L合并报表"));
  EXPECT_TRUE(book.Modified());
}

TEST_F(FormatDialogsTest, PrinterTakesAndGivesBackPaperOrientationAndMargins) {
  PageSetup page;
  page.paperSize = 8;
  page.orientation = PageOrientation::Landscape;
  page.leftMargin = 0.5;
  page.topMargin = 1.5;
  page.header = QStringLiteral("页眉");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The test expects paper code 8 to become A3 in the printer's layout.
  ApplyPageSetup(page, printer);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
  // The original page is passed as the base, so the header, which a QPrinter does not hold, comes
  // back from it unchanged.
  const PageSetup back = PageSetupFromPrinter(printer, page);
  EXPECT_EQ(back.paperSize, 8);
  EXPECT_EQ(back.orientation, PageOrientation::Landscape);
  // Margins pass through QPageLayout, so they are compared within 1e-6 instead of exactly.
  EXPECT_NEAR(back.leftMargin, 0.5, 1e-6);
  EXPECT_NEAR(back.topMargin, 1.5, 1e-6);
  EXPECT_EQ(back.header, page.header);
  EXPECT_EQ(PaperCodeFromPageSize(QPageSize::Executive), 9);
}

}  // namespace
}  // namespace kq
