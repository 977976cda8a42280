#include "items/ui/formula_dialog_support.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace kq {

void ScaleFormToScreen(QWidget& form) {
  const QScreen* screen = form.screen() != nullptr ? form.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const double factor = screen->availableGeometry().width() / 640.0;
  if (std::abs(factor - 1.0) < 0.01) return;
  const double growth = factor - 1.0;
  const QRect place = form.geometry();
  form.setGeometry(static_cast<int>(std::lround(place.x() * factor)), static_cast<int>(std::lround(place.y() * factor)),
                   static_cast<int>(std::lround(place.width() * factor - 8 * growth)),
                   static_cast<int>(std::lround(place.height() * factor - 27 * growth - 20)));
}

int PrintListing(QPrinter& printer, const FormulaListing& listing) {
  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  const QRect page = painter.viewport();
  QFont titleFont(QStringLiteral("黑体"));
  titleFont.setPointSize(16);
  QFont lineFont(QStringLiteral("宋体"));
  lineFont.setPointSize(12);
  int pages = 1;
  int y = 0;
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

}  // namespace kq
