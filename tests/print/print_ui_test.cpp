// The preview window pages through the first sheet and prints it through a QPrinter; a list
// grid prints its visible columns, with their titles, on as many pages as its rows need.

#include "output_checks.h"
#include "print/list_printer.h"
#include "print/ui/grid_printing.h"
#include "print/ui/print_preview_dialog.h"
#include "sheet/workbook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

namespace kq {
namespace {

using test::PdfPageCount;

// One QApplication for the whole test program, built on the first call, with arguments that
// outlive it.
QApplication& App() {
  static int argc = 1;
  static char name[] = "print_ui_test";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Size of the first label that holds a pixmap, which is the rendered page; an empty size if there
// is none.
QSize ShownPageSize(const PrintPreviewDialog& form) {
  for (const QLabel* label : form.findChildren<QLabel*>())
    if (!label->pixmap().isNull()) return label->pixmap().size();
  return {};
}

// PDF output, so the printed pages can be counted from the file.
void PdfPrinter(QPrinter& printer, const QString& path) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
}

TEST(PrintPreviewForm, PagesThroughTheFirstSheetAndPrintsIt) {
  App();
  Workbook book;
  for (int row = 1; row <= 120; ++row) book.setText(1, row, 1, QStringLiteral("第%1行").arg(row));
  book.insertSheets(2);
  book.setNumber(2, 500, 1, 1);  // a later sheet does not count
  PrintPreviewDialog form(book);
  // 120 rows at 48 a page make 48 + 48 + 24, so 3 pages. Sheet 2's row 500 adds none.
  ASSERT_EQ(form.pageCount(), 3);  // 48 rows a page

  // Page indexes start at 0, so index 2 is the last page, labelled 第 3 页, and index 3 is refused.
  form.showPage(2);
  EXPECT_EQ(form.currentPage(), 2);
  form.showPage(3);  // past the end: stays
  EXPECT_EQ(form.currentPage(), 2);
  bool labelled = false;
  for (const QLabel* label : form.findChildren<QLabel*>())
    labelled = labelled || label->text() == QStringLiteral("第 3 页 / 共 3 页");
  EXPECT_TRUE(labelled);

  const QSize shown = ShownPageSize(form);
  ASSERT_FALSE(shown.isEmpty());
  // Half the zoom gives half the width, within a pixel of rounding.
  form.setZoom(50);
  EXPECT_NEAR(ShownPageSize(form).width(), shown.width() / 2, 1);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("preview.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  PdfPrinter(printer, path);
  EXPECT_EQ(form.printTo(printer), 3);
  EXPECT_EQ(PdfPageCount(path), 3);
}

TEST(GridPrinting, PrintsTheVisibleColumnsOnEnoughPages) {
  App();
  // 150 rows, with 摘要 hidden and 金额 moved first, so only columns 2 and 0 print, in that order.
  QStandardItemModel model(150, 3);
  model.setHorizontalHeaderLabels({QStringLiteral("凭证号"), QStringLiteral("摘要"), QStringLiteral("金额")});
  for (int row = 0; row < model.rowCount(); ++row) {
    model.setItem(row, 0, new QStandardItem(QString::number(row + 1)));
    model.setItem(row, 1, new QStandardItem(QStringLiteral("抵销内部往来")));
    model.setItem(row, 2, new QStandardItem(QStringLiteral("1,000.00")));
  }
  QTableView view;
  view.setModel(&model);
  view.setColumnWidth(0, 60);
  view.setColumnWidth(2, 90);
  view.setColumnHidden(1, true);
  view.horizontalHeader()->moveSection(2, 0);  // 金额 shown first

  ListPrintOptions options;
  options.columns = {2, 0};
  options.widths = {90, 60};
  options.title = QStringLiteral("抵销凭证");
  const ListPageLayout layout = LayoutList(model, options);
  EXPECT_EQ(layout.columns, (std::vector<int>{2, 0}));
  // Pixel widths become twips at 15 each: 90 gives 1350 and 60 gives 900.
  EXPECT_EQ(layout.widths, (std::vector<double>{90 * 15, 60 * 15}));
  ASSERT_GT(layout.pages, 1);
  // The page count is the row count divided by rows per page, rounded up.
  EXPECT_EQ(layout.pages, (150 + layout.rowsPerPage - 1) / layout.rowsPerPage);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grid.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  PdfPrinter(printer, path);
  // Printing the view itself gives the same page count as the layout worked out from the options.
  EXPECT_EQ(PrintTableView(view, printer, options.title), layout.pages);
  EXPECT_EQ(PdfPageCount(path), layout.pages);
}

TEST(ListLayout, NarrowsColumnsTooWideForThePaper) {
  App();
  QStandardItemModel model(3, 4);
  ListPrintOptions options;
  // 1600 pixels make 24000 twips. They are scaled down to 11906 - 2 × 0.6 × 1440 = 10178 in total,
  // about 2544.5 each, and equal columns stay equal.
  options.widths = {400, 400, 400, 400};  // 24000 twips, the A4 paper holds 10178
  const ListPageLayout layout = LayoutList(model, options);
  double total = 0;
  for (const double width : layout.widths) total += width;
  EXPECT_NEAR(total, 11906 - 2 * 0.6 * 1440, 10);
  EXPECT_DOUBLE_EQ(layout.widths[0], layout.widths[3]);
  EXPECT_EQ(layout.pages, 1);
}

}  // namespace
}  // namespace kq
