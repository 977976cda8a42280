/*
 * Converts a page set-up's paper, orientation and margins to and from a QPrinter's QPageLayout,
 * and wraps the system print dialog around that round trip. kPapers is the one table both paper
 * lookups read. ShowPrinterSetup pushes the set-up into a fresh printer, runs the dialog and pulls
 * the printer's choices back.
 */
#include "sheet/ui/printer_setup.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace kq {

namespace {

constexpr std::pair<int, QPageSize::PageSizeId> kPapers[] = {
    {9, QPageSize::A4},  {8, QPageSize::A3},     {11, QPageSize::A5},
    {13, QPageSize::B5}, {1, QPageSize::Letter}, {5, QPageSize::Legal}};

}  // namespace

QPageSize::PageSizeId PageSizeFromPaperCode(int paperSize) {
  for (const auto& [code, size] : kPapers)
    if (code == paperSize) return size;
  // Unknown codes print as A4.
  return QPageSize::A4;
}

int PaperCodeFromPageSize(QPageSize::PageSizeId size) {
  for (const auto& [code, id] : kPapers)
    if (id == size) return code;
  return 9;
}

void ApplyPageSetup(const PageSetup& page, QPrinter& printer) {
  const QPageLayout::Orientation orientation = page.orientation == PageOrientation::Landscape
                                                   ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait;
  const QMarginsF margins(page.leftMargin, page.topMargin, page.rightMargin, page.bottomMargin);
  // Margins are passed in inches, and PageSetupFromPrinter reads them back in inches, so they
  // round-trip without conversion.
  printer.setPageLayout(QPageLayout(QPageSize(PageSizeFromPaperCode(page.paperSize)), orientation,
                                    margins, QPageLayout::Inch));
}

// page is taken by value and returned, so fields the printer does not hold, such as scale or
// header, are kept.
PageSetup PageSetupFromPrinter(const QPrinter& printer, PageSetup page) {
  const QPageLayout layout = printer.pageLayout();
  page.paperSize = PaperCodeFromPageSize(layout.pageSize().id());
  page.orientation = layout.orientation() == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                    : PageOrientation::Portrait;
  const QMarginsF margins = layout.margins(QPageLayout::Inch);
  page.leftMargin = margins.left();
  page.topMargin = margins.top();
  page.rightMargin = margins.right();
  page.bottomMargin = margins.bottom();
  return page;
}

bool ShowPrinterSetup(QWidget* parent, PageSetup& page) {
  QPrinter printer;
  ApplyPageSetup(page, printer);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("打印机设置"));
  if (dialog.exec() != QDialog::Accepted) return false;
  // On cancel, page is left as it was.
  page = PageSetupFromPrinter(printer, page);
  return true;
}

}  // namespace kq
