/*
 * A tool window with one button per border pattern, 1 to kBorderPatternCount. Each button's icon
 * is drawn by applying its pattern to a throwaway 2 x 2 workbook and painting the borders that
 * result. A click applies the pattern to every selected range on the current sheet of the view's
 * book, marks the book modified, refreshes the view and hides the palette. The book is fetched
 * from view_ at click time, so the palette acts on whatever book the view holds then.
 */
#include "define/ui/border_palette.h"

#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "define/border_patterns.h"
#include "sheet/cell_format.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// Side of the square icon in pixels.
constexpr int kIconSize = 20;

// A picture of the pattern: the lines it draws on a 2 x 2 block of cells.
QPixmap PatternIcon(int pattern) {
  Workbook sample;
  sample.worksheet(1).setMaxRow(2);
  sample.worksheet(1).setMaxCol(2);
  ApplyBorderPattern(sample, 1, {1, 1, 2, 2}, pattern);
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  // With the 20-pixel icon, (20 - 4) / 2 = 8-pixel cells, so the block spans pixels 2 to 18 and
  // leaves a 2-pixel margin on each side.
  const int cell = (kIconSize - 4) / 2;
  painter.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
  // The dotted gray frame shows the block's outline even where the pattern draws no line.
  painter.drawRect(2, 2, 2 * cell, 2 * cell);
  for (int row = 1; row <= 2; ++row) {
    for (int column = 1; column <= 2; ++column) {
      // Neighbouring cells can both carry a shared edge; it is then drawn twice on the same
      // pixels.
      const CellBorders borders = sample.format(1, row, column).borders;
      const int x = 2 + (column - 1) * cell;
      const int y = 2 + (row - 1) * cell;
      const auto line = [&painter](const BorderLine& border, int x1, int y1, int x2, int y2) {
        if (border.style == BorderStyle::None) return;
        // Medium lines are 2 px wide, and every other style that is not None is 1 px.
        painter.setPen(QPen(Qt::black, border.style == BorderStyle::Medium ? 2 : 1));
        painter.drawLine(x1, y1, x2, y2);
      };
      line(borders.top, x, y, x + cell, y);
      line(borders.bottom, x, y + cell, x + cell, y + cell);
      line(borders.left, x, y, x, y + cell);
      line(borders.right, x + cell, y, x + cell, y + cell);
    }
  }
  return pixmap;
}

}  // namespace

BorderPalette::BorderPalette(WorkbookView* view, QWidget* parent) : QWidget(parent, Qt::Tool), view_(view) {
  setObjectName(u"BorderPalette"_s);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(1);
  grid->setContentsMargins(2, 2, 2, 2);
  for (int pattern = 1; pattern <= kBorderPatternCount; ++pattern) {
    auto* button = new QToolButton;
    button->setObjectName(u"pattern%1"_s.arg(pattern));
    button->setAutoRaise(true);
    button->setIcon(QIcon(PatternIcon(pattern)));
    connect(button, &QToolButton::clicked, this, [this, pattern] { Apply(pattern); });
    // Four buttons per row: for example, pattern 5 goes to row 1, column 0.
    grid->addWidget(button, (pattern - 1) / 4, (pattern - 1) % 4);
  }
}

// Looked up by the object name set in the constructor; gives nullptr for a number that has no
// button.
QToolButton* BorderPalette::button(int pattern) const { return findChild<QToolButton*>(u"pattern%1"_s.arg(pattern)); }

void BorderPalette::Apply(int pattern) {
  Workbook& book = view_->book();
  // The book is marked modified and the view refreshed even when there are no selected ranges.
  for (int i = 0; i < book.SelectionCount(); ++i) ApplyBorderPattern(book, book.Sheet(), book.selection(i), pattern);
  book.setModified(true);
  view_->refresh();
  hide();
}

}  // namespace kq
