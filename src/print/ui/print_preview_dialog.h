#pragma once
// The print preview window: given a book whose print titles and page set-up are already
// set, it shows the first sheet page by page as it will print, zooms, and prints it to a
// printer or a PDF file on request.

#include "print/page_layout.h"

#include <QDialog>

class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

namespace kq {

class Workbook;

class PrintPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PrintPreviewDialog(const Workbook& book, QWidget* parent = nullptr);

  int pageCount() const { return static_cast<int>(layout_.pages.size()); }
  int currentPage() const { return page_; }  // 0-based
  void showPage(int index);
  int zoom() const { return zoom_; }  // percent of the paper's real size on a 96 dpi screen
  void setZoom(int percent);

  // Prints every page on a configured printer; returns the pages printed.
  int printTo(QPrinter& printer);

 private:
  void printWithDialog();
  void exportPdf();
  void refresh();

  const Workbook& book_;
  SheetPageLayout layout_;
  int page_ = 0;
  int zoom_ = 100;
  QLabel* pageImage_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
};

}  // namespace kq
