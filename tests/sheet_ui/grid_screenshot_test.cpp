// Renders a formatted balance sheet in the grid to a PNG for review and checks the pixels
// that matter: border lines are dark, filled cells carry their colour, Chinese text is drawn.
#include "output_checks.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"
#include "ui_application.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace kq {
namespace {

// The heading row's fill, compared later with a single grid pixel, so the drawn fill has to match
// this colour exactly.
const QColor kHeadingFill(255, 242, 204);
const QString kAmount = QStringLiteral("#,##0.00");

void BuildBalanceSheet(Workbook& book) {
  // All cell writes go to sheet 1; sizes use the units of setColWidth and setRowHeight.
  const int s = 1;
  Worksheet& sheet = book.worksheet(s);
  sheet.setColWidth(1, 2600);
  sheet.setColWidth(2, 700);
  sheet.setColWidth(3, 1700);
  sheet.setColWidth(4, 1700);
  sheet.setRowHeight(1, 520);
  sheet.setMaxRow(40);
  sheet.setMaxCol(12);

  book.setText(s, 1, 1, QStringLiteral("资产负债表"));
  book.modifyFormat(s, {1, 1, 1, 5}, [](CellFormat& f) {
    f.font.size = 16;
    f.font.bold = true;
    f.hAlign = HAlign::CenterAcross;
    f.vAlign = VAlign::Center;
  });
  book.setText(s, 2, 1, QStringLiteral("编制单位：坤舟集团"));
  book.setText(s, 2, 4, QStringLiteral("单位：元"));
  book.modifyFormat(s, CellRange::cell(2, 4), [](CellFormat& f) { f.hAlign = HAlign::Right; });

  const QStringList headings{QStringLiteral("项目"), QStringLiteral("行次"),
                             QStringLiteral("年初数"), QStringLiteral("期末数"),
                             QStringLiteral("备注")};
  for (int col = 1; col <= headings.size(); ++col) book.setText(s, 3, col, headings[col - 1]);
  // Rows 3–10, columns 1–5 get thin lines on every side; the heading and total rows then change
  // parts of this format.
  const CellRange table{3, 1, 10, 5};
  book.modifyFormat(s, table, [](CellFormat& f) {
    const BorderLine thin{BorderStyle::Thin, QColor()};
    f.borders = {thin, thin, thin, thin};
  });
  book.modifyFormat(s, {3, 1, 3, 5}, [](CellFormat& f) {
    f.font.bold = true;
    f.hAlign = HAlign::Center;
    f.fill = {1, kHeadingFill, QColor()};
  });

  const QStringList items{QStringLiteral("货币资金"), QStringLiteral("应收账款"),
                          QStringLiteral("存货"),     QStringLiteral("长期投资"),
                          QStringLiteral("固定资产"), QStringLiteral("无形资产")};
  // A zero in each column: opening at row 7 and closing at row 6 (D6), which the view hides once
  // ShowZeroValues is off.
  const double opening[] = {1234567.5, 380000, 912345.67, 0, 2500000, 150000.25};
  const double closing[] = {1456789.1, 402300.4, 0, 1000000, 2450000, 140000};
  for (int i = 0; i < items.size(); ++i) {
    const int row = 4 + i;
    book.setText(s, row, 1, items[i]);
    book.setNumber(s, row, 2, i + 1);
    book.setNumber(s, row, 3, opening[i]);
    book.setNumber(s, row, 4, closing[i]);
  }
  // E4 holds 1, but its four-section literal format shows ** for any value.
  book.setNumber(s, 4, 5, 1);
  book.modifyFormat(s, CellRange::cell(4, 5), [](CellFormat& f) {
    f.numberFormat = QStringLiteral("\"**\";\"**\";\"**\";\"**\"");
    f.hAlign = HAlign::Center;
  });
  book.setText(s, 10, 1, QStringLiteral("资产总计"));
  book.setFormula(s, 10, 3, QStringLiteral("SUM(C4:C9)"));
  book.setFormula(s, 10, 4, QStringLiteral("SUM(D4:D9)"));
  book.modifyFormat(s, {4, 2, 10, 2}, [](CellFormat& f) { f.hAlign = HAlign::Center; });
  book.modifyFormat(s, {4, 3, 10, 4}, [](CellFormat& f) { f.numberFormat = kAmount; });
  book.modifyFormat(s, {10, 1, 10, 5}, [](CellFormat& f) {
    f.font.bold = true;
    // The total row's bottom becomes Medium, which the border check expects to be at least two
    // dark pixels thick.
    f.borders.top.style = BorderStyle::Double;
    f.borders.bottom.style = BorderStyle::Medium;
  });
  book.modifyFormat(s, CellRange::cell(10, 1), [](CellFormat& f) {
    f.font.color = QColor(160, 0, 0);
  });
  sheet.setFrozenPanes({1, 1, 0, 0});
  sheet.setDrawings({DrawingObject{DrawingKind::Line, 1, 12, 4, 12, Qt::darkBlue, 2, 0, {}, {}}});
  // Rows 7–8, columns 3–4 overlap none of the cells whose pixels are checked below.
  book.selectRange(7, 3, 8, 4);
}


// One darkness threshold, 110, serves both the border-line and the text-ink checks.
int BorderPixels(const QImage& image, const QRect& area) { return test::DarkPixels(image, area, 110); }

TEST(GridScreenshot, BalanceSheetRendersWithBordersFillsAndChinese) {
  test::EnsureApplication();
  WorkbookView view;
  BuildBalanceSheet(view.book());
  BookView settings = view.view();
  // Hides zero values, so D6 must stay blank in the ink check below.
  settings.ShowZeroValues = false;
  view.setView(settings);
  view.resize(760, 420);
  view.show();
  view.refresh();

  // The full widget, headers included, is saved for viewing; the checks below use the viewport
  // grab instead.
  const QImage shot = view.grab().toImage();
  QDir().mkpath(QStringLiteral(KQ_SCREENSHOT_DIR));
  ASSERT_TRUE(shot.save(QStringLiteral(KQ_SCREENSHOT_DIR "/grid_sample.png")));

  // Pixels are read from the viewport's own rendering, in viewport coordinates.
  const QImage grid = view.viewport()->grab().toImage();
  const QRect heading = view.cellRect(3, 1);
  const QRect total = view.cellRect(10, 3);
  ASSERT_FALSE(heading.isEmpty());
  ASSERT_FALSE(total.isEmpty());

  // Border lines across the bottom edge of a cell, counted in a short vertical strip.
  auto darkAcross = [&](const QRect& cell) {
    return BorderPixels(grid, QRect(cell.left() + 3, cell.bottom() - 2, 1, 5));
  };
  EXPECT_EQ(darkAcross(heading), 1);  // thin
  EXPECT_GE(darkAcross(total), 2);    // medium
  EXPECT_EQ(darkAcross(view.cellRect(14, 3)), 0);
  // The heading fill, away from the centred text.
  EXPECT_EQ(QColor(grid.pixel(heading.left() + 4, heading.top() + 4)), kHeadingFill);
  // A plain cell outside the table stays white.
  const QRect blank = view.cellRect(14, 6);
  EXPECT_EQ(QColor(grid.pixel(blank.center())), QColor(Qt::white));
  // The title and the item names are inked; a hidden zero (D6) is not.
  EXPECT_GT(BorderPixels(grid, view.cellRect(1, 1).united(view.cellRect(1, 4))), 80);
  EXPECT_GT(BorderPixels(grid, view.cellRect(4, 1).adjusted(2, 2, -2, -2)), 20);
  EXPECT_EQ(BorderPixels(grid, view.cellRect(6, 4).adjusted(2, 2, -2, -2)), 0);
  // C10 sums the opening column: 1234567.5 + 380000 + 912345.67 + 0 + 2500000 + 150000.25 =
  // 5176913.42, shown with the amount format's thousands separators.
  EXPECT_EQ(view.book().formattedText(1, 10, 3), QStringLiteral("5,176,913.42"));
}

}  // namespace
}  // namespace kq
