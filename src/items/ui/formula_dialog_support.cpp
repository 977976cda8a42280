/*
 * The helpers keep no state of their own. ScaleFormToScreen works from the form's current
 * geometry, so it is meant to run once the form has its designed size. The print and export
 * commands both stop with the caller's message on an empty list, before any printer or file dialog
 * opens. PrintListing is the one that paints, turning to a new page whenever the next line would
 * overflow.
 */
#include "items/ui/formula_dialog_support.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <cmath>

#include "env/messages.h"
#include "items/item_messages.h"
#include "items/ui/dialog_widgets.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/workbook.h"

namespace kq {

// Example: on a screen 1280 wide the factor is 2.0 and the growth 1.0. A 400x300 form at (10,20)
// moves to (20,40) and becomes 792 wide and 553 high (600 − 27 − 20).
void ScaleFormToScreen(QWidget& form) {
  const QScreen* screen = form.screen() != nullptr ? form.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const double factor = screen->availableGeometry().width() / 640.0;
  // Without this early return, a 640-wide screen would still take 20 pixels off the height.
  if (std::abs(factor - 1.0) < 0.01) return;
  const double growth = factor - 1.0;
  const QRect place = form.geometry();
  form.setGeometry(static_cast<int>(std::lround(place.x() * factor)), static_cast<int>(std::lround(place.y() * factor)),
                   static_cast<int>(std::lround(place.width() * factor - 8 * growth)),
                   static_cast<int>(std::lround(place.height() * factor - 27 * growth - 20)));
}

void ShowPickingFrame(WorkbookView& view, std::shared_ptr<Workbook> frame) {
  // The view settings are read before the frame is moved into the view.
  BookView look = frame->view();
  view.setBook(std::move(frame));
  look.ShowEditBar = false;
  look.ShowTabs = false;
  look.AllowInCellEditing = false;
  look.AllowDelete = false;
  view.setView(look);
}

void MarkActiveSide(QPlainTextEdit& active, QToolButton& clearActive, QPlainTextEdit& other, QToolButton& clearOther) {
  static const QColor kInfoBackground(255, 255, 225);
  Colour(active, kInfoBackground);
  // The other box gets its window palette's Base colour back, undoing an earlier highlight.
  Colour(other, other.window()->palette().color(QPalette::Base));
  clearActive.setEnabled(true);
  clearOther.setEnabled(false);
}

int PrintListing(QPrinter& printer, const FormulaListing& listing) {
  QPainter painter;
  // If painting cannot start on the printer, the count is 0 and nothing is printed.
  if (!painter.begin(&printer)) return 0;
  const QRect page = painter.viewport();
  QFont titleFont(QStringLiteral("黑体"));
  titleFont.setPointSize(16);
  QFont lineFont(QStringLiteral("宋体"));
  lineFont.setPointSize(12);
  int pages = 1;
  int y = 0;
  // The font is set before its line spacing is measured. A line that would cross the page bottom
  // starts a new page at y 0 and raises the count.
  const auto write = [&](const QFont& font, const QString& text) {
    painter.setFont(font);
    const int height = QFontMetrics(font, &printer).lineSpacing();
    if (y + height > page.height()) {
      printer.newPage();
      ++pages;
      y = 0;
    }
    painter.drawText(QRect(0, y, page.width(), height), Qt::AlignLeft | Qt::AlignVCenter, text);
    y += height;
  };
  write(titleFont, listing.title);
  write(lineFont, QString());
  for (const QString& line : listing.lines) write(lineFont, line);
  painter.end();
  return pages;
}

void PrintFormulaList(QWidget* parent, bool empty, const QString& nothing,
                      const std::function<void(QPrinter&)>& print) {
  if (empty) {
    ShowInfo(kItemCaption, nothing);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() == QDialog::Accepted) print(printer);
}

void ExportFormulaList(bool empty, const ListingExport& how, const FormulaListing& listing) {
  if (empty) {
    ShowInfo(kItemCaption, how.nothing);
    return;
  }
  const std::optional<QString> chosen = CurrentMessageSink().saveFileName(how.caption, QString(), how.filter);
  if (!chosen) return;
  // When the fileName hook is set, it maps the chosen name; otherwise the name is used as chosen.
  const QString fileName = how.fileName ? how.fileName(*chosen) : *chosen;
  if (!AppendListing(fileName, listing)) {
    ShowInfo(kItemCaption, QStringLiteral("无法写入文件 ") + fileName);
    return;
  }
  // The done message appears only when the listing had lines. A failed append shows the file name
  // instead.
  if (!listing.lines.isEmpty()) ShowInfo(kItemCaption, how.done);
}

}  // namespace kq
