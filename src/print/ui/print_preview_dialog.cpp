/*
 * The dialog lays out sheet 1 once, at construction, and keeps that layout. Each page change or
 * zoom calls refresh, which renders the current page to an image at 96 dpi scaled by the zoom.
 * Printing and PDF export do not use that layout: both call PrintBookSheet on the same sheet with
 * only the book and the printer.
 */
#include "print/ui/print_preview_dialog.h"

#include "print/sheet_printer.h"
#include "print/ui/grid_printing.h"
#include "sheet/workbook.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {
namespace {

constexpr double kScreenDpi = 96;
const int kZooms[] = {50, 75, 100, 150, 200};

QToolButton* Button(const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return button;
}

}  // namespace

PrintPreviewDialog::PrintPreviewDialog(const Workbook& book, QWidget* parent)
    : QDialog(parent), book_(book), layout_(LayoutSheetPages(book, 1)) {
  setWindowTitle(QStringLiteral("打印预览"));
  auto* bar = new QHBoxLayout;
  QToolButton* print = Button(QStringLiteral("打印..."), this);
  QToolButton* pdf = Button(QStringLiteral("输出PDF..."), this);
  previous_ = Button(QStringLiteral("上一页"), this);
  next_ = Button(QStringLiteral("下一页"), this);
  auto* zoomBox = new QComboBox(this);
  for (const int zoom : kZooms) zoomBox->addItem(QStringLiteral("%1%").arg(zoom), zoom);
  // Index 2 is the 100% entry, matching zoom_'s initial 100. It is set before the signal is
  // connected, so it triggers no refresh.
  zoomBox->setCurrentIndex(2);
  QToolButton* close = Button(QStringLiteral("关闭"), this);
  pageLabel_ = new QLabel(this);
  for (QWidget* widget : {static_cast<QWidget*>(print), static_cast<QWidget*>(pdf),
                          static_cast<QWidget*>(previous_), static_cast<QWidget*>(next_),
                          static_cast<QWidget*>(zoomBox), static_cast<QWidget*>(pageLabel_)})
    bar->addWidget(widget);
  bar->addStretch();
  bar->addWidget(close);

  pageImage_ = new QLabel(this);
  pageImage_->setAlignment(Qt::AlignCenter);
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(pageImage_);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll_, 1);
  resize(900, 700);

  connect(print, &QToolButton::clicked, this, &PrintPreviewDialog::printWithDialog);
  connect(pdf, &QToolButton::clicked, this, &PrintPreviewDialog::exportPdf);
  connect(previous_, &QToolButton::clicked, this, [this] { showPage(page_ - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { showPage(page_ + 1); });
  connect(close, &QToolButton::clicked, this, &QDialog::accept);
  connect(zoomBox, &QComboBox::currentIndexChanged, this,
          [this, zoomBox](int index) { setZoom(zoomBox->itemData(index).toInt()); });
  refresh();
}

void PrintPreviewDialog::showPage(int index) {
  // Out-of-range requests are ignored, so the previous and next lambdas need no bounds checks of
  // their own; with no pages, every index is rejected.
  if (index < 0 || index >= pageCount()) return;
  page_ = index;
  refresh();
}

void PrintPreviewDialog::setZoom(int percent) {
  // The zoom is clamped to 10–400 although the box offers only 50–200, because setZoom is public;
  // for example, 1000 becomes 400.
  zoom_ = std::clamp(percent, 10, 400);
  refresh();
}

int PrintPreviewDialog::printTo(QPrinter& printer) { return PrintBookSheet(book_, 1, printer); }

void PrintPreviewDialog::printWithDialog() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Zero pages printed, whether because there was nothing to print or because the device could not
  // be painted, gives the same message.
  if (printTo(printer) == 0)
    QMessageBox::information(this, QStringLiteral("提示:"), QStringLiteral("打印失败!   "));
}

void PrintPreviewDialog::exportPdf() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("输出PDF"), QString(),
                                                    QStringLiteral("PDF文件(*.pdf)"));
  if (path.isEmpty()) return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  if (printTo(printer) == 0)
    QMessageBox::information(this, QStringLiteral("提示:"), QStringLiteral("输出PDF失败!   "));
}

void PrintPreviewDialog::refresh() {
  const int pages = pageCount();
  pageLabel_->setText(pages == 0 ? QStringLiteral("无可打印内容")
                                 : QStringLiteral("第 %1 页 / 共 %2 页").arg(page_ + 1).arg(pages));
  previous_->setEnabled(page_ > 0);
  next_->setEnabled(page_ + 1 < pages);
  if (pages == 0) {
    pageImage_->clear();
    return;
  }
  // The resolution scales with zoom: at 150% the page renders at 96 × 150 / 100 = 144 dpi, an
  // image 1.5 times the paper's size on a 96 dpi screen.
  const QImage image = RenderSheetPage(book_, layout_, page_, kScreenDpi * zoom_ / 100.0);
  pageImage_->setPixmap(QPixmap::fromImage(image));
  // The label is resized to the image so the scroll area's scroll bars cover the whole page.
  pageImage_->resize(image.size());
}

}  // namespace kq
