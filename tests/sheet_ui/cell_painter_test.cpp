#include "output_checks.h"
#include "sheet/cell_painter.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "ui_application.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <iostream>

namespace kq {
namespace {

// Paints `range` of sheet 1 at the image origin, 100 % on a 96 dpi screen.
QImage Paint(const Workbook& book, const CellRange& range, CellPaintOptions options = {}) {
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  CellPainter cells(book, 1, options);
  cells.paintRange(painter, range, QPointF(0, 0));
  return image;
}

int InkPixels(const QImage& image, const QRect& area) { return test::DarkPixels(image, area, 128); }

class CellPainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    sheet().setDefaultColWidth(1500);  // 100 pixels
    sheet().setDefaultRowHeight(300);  // 20 pixels
  }
  Worksheet& sheet() { return book.worksheet(1); }
  // Pixel box of a cell of a range painted from A1.
  static QRect Box(int row, int col) { return {(col - 1) * 100, (row - 1) * 20, 100, 20}; }

  Workbook book;
};

TEST_F(CellPainterTest, ZeroValuesAreBlankOnlyWhenHidden) {
  book.setNumber(1, 1, 1, 0);
  book.setFormula(1, 1, 2, QStringLiteral("A1*2"));
  for (const bool show : {true, false}) {
    CellPaintOptions options;
    options.showZeroValues = show;
    options.showGridLines = false;
    const QImage image = Paint(book, {1, 1, 1, 2}, options);
    EXPECT_EQ(InkPixels(image, Box(1, 1)) > 0, show);
    EXPECT_EQ(InkPixels(image, Box(1, 2)) > 0, show);
  }
}

TEST_F(CellPainterTest, GridLinesFollowTheOption) {
  for (const bool grid : {true, false}) {
    CellPaintOptions options;
    options.showGridLines = grid;
    const QImage image = Paint(book, {1, 1, 2, 2}, options);
    EXPECT_EQ(QColor(image.pixel(99, 10)) == options.gridColor, grid);
    EXPECT_EQ(QColor(image.pixel(50, 19)) == options.gridColor, grid);
  }
}

TEST_F(CellPainterTest, LongTextSpillsOnlyIntoEmptyNeighbours) {
  const QString text = QStringLiteral("合并资产负债表合并资产负债表合并资产负债表");
  book.setText(1, 1, 1, text);
  book.setText(1, 2, 1, text);
  book.setNumber(1, 2, 2, 1);
  CellPaintOptions options;
  options.showGridLines = false;
  const QImage image = Paint(book, {1, 1, 2, 3}, options);
  EXPECT_GT(InkPixels(image, Box(1, 2)), 30);  // row 1: B is empty, the title runs on
  // Row 2: B holds a number; only its digit is drawn there, right-aligned.
  EXPECT_EQ(InkPixels(image, Box(2, 2).adjusted(0, 0, -30, 0)), 0);
}

TEST_F(CellPainterTest, NumbersTooWideShowHashesAndFormatsApply) {
  sheet().setColWidth(1, 300);  // 20 pixels
  book.setNumber(1, 1, 1, 123456789);
  book.setNumber(1, 1, 2, 1234.5);
  CellFormat format;
  format.numberFormat = QStringLiteral("#,##0.00");
  format.fill = {1, QColor(200, 230, 255), QColor()};
  book.setFormat(1, 1, 2, format);
  const QImage image = Paint(book, {1, 1, 1, 2});
  EXPECT_GT(InkPixels(image, QRect(0, 0, 20, 20)), 0);
  EXPECT_EQ(InkPixels(image, QRect(20, 0, 100, 20)) > 0, true);
  EXPECT_EQ(QColor(image.pixel(22, 2)), QColor(200, 230, 255));
  EXPECT_EQ(book.formattedText(1, 1, 2), QStringLiteral("1,234.50"));
}

TEST_F(CellPainterTest, HiddenColumnsTakeNoSpaceAndAreNotPainted) {
  sheet().setColHidden(2, true);
  book.setText(1, 1, 3, QStringLiteral("期末数"));
  CellPainter cells(book, 1, {});
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  cells.paintRange(painter, {1, 1, 3, 3}, QPointF(0, 0));
  EXPECT_EQ(cells.cellsPainted(), 6);
  const TrackLayout cols = LayoutCols(sheet(), 1, 3, 1.0 / 15);
  EXPECT_EQ(cols.size(2), 0);
  EXPECT_EQ(cols.start(3), 100);
  EXPECT_GT(InkPixels(image, Box(1, 2)), 0);  // column C now sits where B was
}

TEST_F(CellPainterTest, BordersOfNeighboursOutsideTheRangeAreDrawnOnItsEdges) {
  CellFormat format;
  format.borders.right = {BorderStyle::Thin, QColor()};
  format.borders.bottom = {BorderStyle::Thin, QColor()};
  book.setFormat(1, 1, 1, format);  // A1: right and bottom lines
  CellPaintOptions options;
  options.showGridLines = false;
  // Painting from B2 at (10, 10): the lines of A1 bound B1's left and A2's top.
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  CellPainter(book, 1, options).paintRange(painter, {1, 2, 2, 2}, QPointF(10, 10));
  CellPainter(book, 1, options).paintRange(painter, {2, 1, 2, 1}, QPointF(10, 100));
  EXPECT_GT(InkPixels(image, QRect(8, 12, 2, 15)), 10);    // left edge of B1
  EXPECT_GT(InkPixels(image, QRect(12, 98, 80, 2)), 60);   // top edge of A2
  EXPECT_EQ(InkPixels(image, QRect(12, 32, 80, 2)), 0);    // B1/B2 line: nobody's
}

TEST_F(CellPainterTest, AChartShowsABarPerFigureOnTheZeroLine) {
  // Figures in E1:E3; the chart's box covers A1 to the top-left of D11: 300 x 200 pixels.
  book.setNumber(1, 1, 5, 1);
  book.setNumber(1, 2, 5, 3);
  book.setNumber(1, 3, 5, 2);
  DrawingObject chart;
  chart.kind = DrawingKind::Chart;
  chart.x1 = 1;
  chart.y1 = 1;
  chart.x2 = 4;
  chart.y2 = 11;
  chart.source = {1, 5, 3, 5};
  sheet().setDrawings({chart});
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    CellPainter(book, 1).paintDrawings(painter, {1, 1, 10, 4}, QPointF(0, 0));
  }
  // The plot keeps a margin of 6 % and 8 %: 264 x 168 pixels, three slots of 88, bars from y 184.
  const auto barHeight = [&](int slot) { return test::DarkPixels(image, QRect(62 + 88 * slot, 5, 1, 190), 128); };
  EXPECT_NEAR(barHeight(0), 56, 3);
  EXPECT_NEAR(barHeight(1), 168, 3);
  EXPECT_NEAR(barHeight(2), 112, 3);
  EXPECT_EQ(test::DarkPixels(image, QRect(330, 0, 70, 200), 128), 0);  // nothing outside the box

  // A negative figure hangs below the zero line, which moves up.
  book.setNumber(1, 1, 5, -1);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    CellPainter(book, 1).paintDrawings(painter, {1, 1, 10, 4}, QPointF(0, 0));
  }
  EXPECT_NEAR(test::DarkPixels(image, QRect(62, 5, 1, 120), 128), 0, 2);  // above the zero line: none
  EXPECT_NEAR(barHeight(0), 42, 3);  // 168 / 4 per unit
}

TEST_F(CellPainterTest, OneScreenOfNumbersPaintTime) {
  for (int row = 1; row <= 40; ++row)
    for (int col = 1; col <= 13; ++col) book.setNumber(1, row, col, row * 1000.25 + col);
  sheet().setDefaultColWidth(1080);
  sheet().setDefaultRowHeight(290);
  QImage image(1024, 800, QImage::Format_RGB32);
  QPainter painter(&image);
  CellPainter cells(book, 1, {});
  cells.paintRange(painter, {1, 1, 40, 13}, QPointF(0, 0));  // warms the glyph cache
  QElapsedTimer timer;
  timer.start();
  cells.paintRange(painter, {1, 1, 40, 13}, QPointF(0, 0));
  std::cout << "cell painter, 40 x 13 cells: " << timer.nsecsElapsed() / 1000 << " us\n";
  EXPECT_EQ(cells.cellsPainted(), 2 * 40 * 13);
}

}  // namespace
}  // namespace kq
