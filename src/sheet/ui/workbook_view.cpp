/*
 * A scrollable grid widget that shows the active sheet of a shared Workbook, with an optional edit
 * bar above, sheet tabs below and a floating in-cell editor. Across calls it keeps topLeft_ (the
 * first scrolled cell, mirrored into the sheet and the scroll bars), a pending-refresh flag and
 * the edit in progress. refresh is the central resync: tabs, scroll ranges, active entry text,
 * editor position and a repaint. Book change signals are merged into one refresh per event-loop
 * turn. Pixel positions come from a fresh GridGeometry each time, and painting draws the cells of
 * each of four blocks, then selection, frozen-band lines and headings over them.
 */
#include "sheet/ui/workbook_view.h"

#include "sheet/cell_painter.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <algorithm>

namespace kq {

namespace {

const QColor kHeadingFill(240, 240, 240);
const QColor kHeadingSelectedFill(210, 210, 210);
const QColor kHeadingLine(170, 170, 170);
const QColor kSelectionFill(0, 100, 200, 40);
const QColor kSelectionLine(0, 90, 190);
const QColor kFrozenLine(100, 100, 100);

// The first track from which tracks up to `last` fit into `available` pixels.
template <typename SizeOf>
int FirstFitting(int last, double available, SizeOf sizeOf) {
  // Walks back from last, adding sizes until the sum passes available; the last index that still
  // fitted is returned. Example: last 10, each size 20, available 50: rows 10 and 9 fit (40), row
  // 8 makes 60, so 9 is returned. If last alone does not fit, last is returned. Hidden tracks add
  // 0 and are absorbed.
  double used = 0;
  int first = last;
  for (int index = last; index >= 1; --index) {
    used += sizeOf(index);
    if (used > available) break;
    first = index;
  }
  return first;
}

// Rectangles of `range` in the blocks of the grid that show it.
std::vector<QRectF> RangeRects(const GridGeometry& g, const CellRange& range) {
  // A range can straddle the frozen band, so it is clipped to each of the four blocks separately,
  // using that block's origin. Rectangles come out in block order: corner, frozen rows, frozen
  // columns, scrolled.
  std::vector<QRectF> rects;
  auto add = [&](const TrackLayout& rows, const TrackLayout& cols, QPointF origin) {
    if (rows.sizes.empty() || cols.sizes.empty()) return;
    const int top = std::max(range.top, rows.first);
    const int bottom = std::min(range.bottom, rows.last());
    const int left = std::max(range.left, cols.first);
    const int right = std::min(range.right, cols.last());
    // The range does not reach into this block.
    if (top > bottom || left > right) return;
    const QPointF topLeft(origin.x() + cols.start(left), origin.y() + rows.start(top));
    const QPointF bottomRight(origin.x() + cols.start(right) + cols.size(right),
                              origin.y() + rows.start(bottom) + rows.size(bottom));
    const QRectF rect(topLeft, bottomRight);
    // Zero-size results, such as one whose edge rows are hidden, are dropped.
    if (!rect.isEmpty()) rects.push_back(rect);
  };
  add(g.frozenRows, g.frozenCols, {g.headingWidth, g.headingHeight});
  add(g.frozenRows, g.cols, {g.scrollLeft(), g.headingHeight});
  add(g.rows, g.frozenCols, {g.headingWidth, g.scrollTop()});
  add(g.rows, g.cols, {g.scrollLeft(), g.scrollTop()});
  return rects;
}

}  // namespace

WorkbookView::WorkbookView(QWidget* parent)
    : QAbstractScrollArea(parent), book_(std::make_shared<Workbook>()) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  // paintEvent fills the whole viewport white itself, so Qt need not erase it first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("editBarPanel"));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* nameBox = new QLabel(bar);
  nameBox->setObjectName(QStringLiteral("nameBox"));
  nameBox->setMinimumWidth(60);
  layout->addWidget(nameBox);
  editBar_ = new QLineEdit(bar);
  editBar_->setReadOnly(true);
  editBar_->installEventFilter(this);
  layout->addWidget(editBar_, 1);

  tabs_ = new QTabBar(this);
  tabs_->setShape(QTabBar::RoundedSouth);
  tabs_->setDrawBase(false);
  // updatingTabs_ skips the tab changes syncTabs makes itself. When commitEdit fails, the tab bar
  // is put back on the current sheet instead of switching.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (updatingTabs_ || index < 0) return;
    if (!commitEdit()) {
      syncTabs();
      return;
    }
    // Tab indices are zero-based and sheet numbers one-based.
    book_->setSheet(index + 1);
    // A selected drawing belonged to the previous sheet.
    selectedDrawing_.reset();
    const Worksheet& sheet = book_->worksheet(book_->Sheet());
    // Each sheet keeps its own scroll position.
    topLeft_ = sheet.topLeftCell();
    refresh();
    emit OnSelChange();
  });

  cellEditor_ = new QLineEdit(viewport());
  cellEditor_->setFrame(false);
  cellEditor_->hide();
  cellEditor_->installEventFilter(this);
  // Both editors show the same text while a cell is edited, whichever one is typed into.
  connect(editBar_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Copied into the cell editor only for an edit whose source is the cell.
    if (edit_ && edit_->source == EditSource::Cell) cellEditor_->setText(text);
  });
  connect(cellEditor_, &QLineEdit::textEdited, this, [this](const QString& text) {
    editBar_->setText(text);
    placeEditor();  // grows with the text
  });

  connectBook();
  updateChrome();
  refresh();
}

WorkbookView::~WorkbookView() = default;

void WorkbookView::setBook(std::shared_ptr<Workbook> book) {
  // A null book or the same book is ignored. Any edit in progress is cancelled, and the old book's
  // signals are disconnected before it is replaced.
  if (!book || book == book_) return;
  CancelEdit();
  disconnect(book_.get(), nullptr, this, nullptr);
  book_ = std::move(book);
  drawing_.reset();
  selectedDrawing_.reset();
  const Worksheet& sheet = book_->worksheet(book_->Sheet());
  topLeft_ = sheet.topLeftCell();
  connectBook();
  updateChrome();
  refresh();
}

void WorkbookView::connectBook() {
  // A loop writing many cells signals each write: refresh once when control returns.
  connect(book_.get(), &Workbook::changed, this, [this](int) {
    if (refreshPending_) return;
    refreshPending_ = true;
    // A zero-delay timer fires once the current event is done. If refresh ran directly in the
    // meantime, it cleared refreshPending_ and this call is skipped.
    QTimer::singleShot(0, this, [this] {
      if (refreshPending_) refresh();
    });
  });
}

const BookView& WorkbookView::view() const { return book_->view(); }

void WorkbookView::setView(const BookView& view) {
  // With in-cell editing turned off, an open edit is cancelled.
  if (!view.AllowInCellEditing) CancelEdit();
  book_->setView(view);
  updateChrome();
  refresh();
}

void WorkbookView::refresh() {
  // Cleared first so a queued coalesced refresh becomes a no-op.
  refreshPending_ = false;
  syncTabs();
  // Scroll bars are updated, which clamps topLeft_, before the editor is placed, so placement uses
  // the clamped position.
  updateScrollBars();
  showActiveEntry();
  placeEditor();
  viewport()->update();
}

void WorkbookView::updateChrome() {
  const BookView& view = book_->view();
  QWidget* bar = editBar_->parentWidget();
  bar->setVisible(view.ShowEditBar);
  tabs_->setVisible(view.ShowTabs);
  setHorizontalScrollBarPolicy(view.ShowHScrollBar ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(view.ShowVScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // Viewport margins reserve the strips where the bar and tabs, children of the scroll area, are
  // then placed by hand.
  const int top = view.ShowEditBar ? bar->sizeHint().height() : 0;
  const int bottom = view.ShowTabs ? tabs_->sizeHint().height() : 0;
  setViewportMargins(0, top, 0, bottom);
  const QRect area = viewport()->geometry();
  bar->setGeometry(area.left(), area.top() - top, area.width(), top);
  // QRect::bottom() is inclusive, hence the +1.
  tabs_->setGeometry(area.left(), area.bottom() + 1, area.width(), bottom);
}

void WorkbookView::syncTabs() {
  const int count = book_->NumSheets();
  bool same = tabs_->count() == count;
  // Tabs are rebuilt only when the count or any name differs.
  for (int i = 0; same && i < count; ++i) same = tabs_->tabText(i) == book_->sheetName(i + 1);
  // The flag covers removeTab, addTab and setCurrentIndex, so their currentChanged signals do not
  // switch sheets.
  updatingTabs_ = true;
  if (!same) {
    while (tabs_->count() > 0) tabs_->removeTab(0);
    for (int i = 1; i <= count; ++i) tabs_->addTab(book_->sheetName(i));
  }
  tabs_->setCurrentIndex(book_->Sheet() - 1);
  updatingTabs_ = false;
}

void WorkbookView::showActiveEntry() {
  const int row = book_->Row();
  const int col = book_->Col();
  if (auto* nameBox = findChild<QLabel*>(QStringLiteral("nameBox")))
    nameBox->setText(CellAddress(row, col));
  // While editing, the bar holds the edit text and is left alone.
  if (edit_) return;
  editBar_->setText(book_->entry(book_->Sheet(), row, col));
  // Cursor at 0 so a long entry shows from its start.
  editBar_->setCursorPosition(0);
}

GridGeometry WorkbookView::gridGeometry() const {
  return GridGeometry::Compute(*book_, book_->Sheet(), viewport()->size(), topLeft_);
}

QRect WorkbookView::cellRect(int row, int col) const {
  return gridGeometry().cellRect(row, col).toAlignedRect();
}

void WorkbookView::updateScrollBars() {
  const Worksheet& sheet = book_->worksheet(book_->Sheet());
  const GridGeometry g = gridGeometry();
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  // The bars' signals stay on: the scroll area shows or hides a bar when its range changes
  // (a zoomed sheet that no longer fits needs its bar). Their moves here are not scrolling.
  const QScopedValueRollback<bool> adjusting(adjustingScrollBars_, true);
  // The last page is full: the scroll range ends where the last row/column just fits.
  const double ppt = g.pixelsPerTwip;
  // Example: MaxRow 100, rows 20 pixels, 200 pixels free: rows 91 to 100 fit, so the bar stops at
  // 91 and the last page is full.
  const int lastTop = FirstFitting(
      std::max(1, sheet.MaxRow()), viewport()->height() - g.scrollTop(),
      [&](int r) { return sheet.isRowHidden(r) ? 0.0 : sheet.rowHeight(r) * ppt; });
  const int lastLeft = FirstFitting(
      std::max(1, sheet.MaxCol()), viewport()->width() - g.scrollLeft(),
      [&](int c) { return sheet.isColHidden(c) ? 0.0 : sheet.colWidth(c) * ppt; });
  // The max covers a frozen band that ends past the last fitting row.
  vertical->setRange(g.firstScrollRow, std::max(g.firstScrollRow, lastTop));
  vertical->setPageStep(g.fullyVisibleRows(viewport()->height()));
  horizontal->setRange(g.firstScrollCol, std::max(g.firstScrollCol, lastLeft));
  horizontal->setPageStep(g.fullyVisibleCols(viewport()->width()));
  // topLeft_ is pulled into the new range, for example after a zoom or resize shrinks it.
  topLeft_.row = std::clamp(topLeft_.row, vertical->minimum(), vertical->maximum());
  topLeft_.col = std::clamp(topLeft_.col, horizontal->minimum(), horizontal->maximum());
  vertical->setValue(topLeft_.row);
  horizontal->setValue(topLeft_.col);
}

void WorkbookView::scrollContentsBy(int, int) {
  // Moves made by updateScrollBars are ignored. The pixel deltas are unused: topLeft_ is a cell
  // position taken from the bar values and stored on the sheet.
  if (adjustingScrollBars_) return;
  topLeft_ = {verticalScrollBar()->value(), horizontalScrollBar()->value()};
  book_->worksheet(book_->Sheet()).setTopLeftCell(topLeft_);
  placeEditor();
  viewport()->update();
}

void WorkbookView::scrollToCell(int row, int col) {
  const GridGeometry g = gridGeometry();
  const Worksheet& sheet = book_->worksheet(book_->Sheet());
  const double ppt = g.pixelsPerTwip;
  auto rowSize = [&](int r) { return sheet.isRowHidden(r) ? 0.0 : sheet.rowHeight(r) * ppt; };
  auto colSize = [&](int c) { return sheet.isColHidden(c) ? 0.0 : sheet.colWidth(c) * ppt; };
  // Rows in the frozen band leave the scroll position as it is.
  if (row >= g.firstScrollRow) {
    const int visible = g.fullyVisibleRows(viewport()->height());
    // A row above the view becomes the top row.
    if (row < topLeft_.row) {
      topLeft_.row = row;
    } else if (row >= topLeft_.row + visible) {
      topLeft_.row = std::max(g.firstScrollRow,
                              FirstFitting(row, viewport()->height() - g.scrollTop(), rowSize));
    }
  }
  if (col >= g.firstScrollCol) {
    const int visible = g.fullyVisibleCols(viewport()->width());
    if (col < topLeft_.col) {
      topLeft_.col = col;
    } else if (col >= topLeft_.col + visible) {
      topLeft_.col = std::max(g.firstScrollCol,
                              FirstFitting(col, viewport()->width() - g.scrollLeft(), colSize));
    }
  }
  // The sheet stores the new position, and updateScrollBars moves the bars under the adjusting
  // flag, so scrollContentsBy does not react.
  book_->worksheet(book_->Sheet()).setTopLeftCell(topLeft_);
  updateScrollBars();
  placeEditor();
  viewport()->update();
}

void WorkbookView::resizeEvent(QResizeEvent* event) {
  // After a resize, the chrome strips and the scroll ranges are recomputed.
  QAbstractScrollArea::resizeEvent(event);
  updateChrome();
  updateScrollBars();
}

void WorkbookView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), Qt::white);
  const GridGeometry g = gridGeometry();
  const BookView& view = book_->view();
  const int sheet = book_->Sheet();
  const Worksheet& ws = book_->worksheet(sheet);

  CellPaintOptions options;
  options.pixelsPerTwip = g.pixelsPerTwip;
  options.showGridLines = view.ShowGridLines;
  options.showZeroValues = view.ShowZeroValues;
  CellPainter painter(*book_, sheet, options);
  // Each block is painted with its own origin; empty blocks are skipped.
  auto paintBlock = [&](const TrackLayout& rows, const TrackLayout& cols, QPointF origin) {
    if (rows.sizes.empty() || cols.sizes.empty()) return;
    painter.paintRange(p, {rows.first, cols.first, rows.last(), cols.last()}, origin);
  };
  paintBlock(g.frozenRows, g.frozenCols, {g.headingWidth, g.headingHeight});
  paintBlock(g.frozenRows, g.cols, {g.scrollLeft(), g.headingHeight});
  paintBlock(g.rows, g.frozenCols, {g.headingWidth, g.scrollTop()});
  paintBlock(g.rows, g.cols, {g.scrollLeft(), g.scrollTop()});
  // Counted after the cells and before the drawings.
  lastPaintedCells_ = painter.cellsPainted();
  // Drawings are painted only over the scrolled block and clipped to it, so they stay off the
  // frozen panes and headings.
  if (!g.rows.sizes.empty() && !g.cols.sizes.empty()) {
    p.save();
    p.setClipRect(QRectF(g.scrollLeft(), g.scrollTop(), viewport()->width(), viewport()->height()));
    painter.paintDrawings(p, {g.rows.first, g.cols.first, g.rows.last(), g.cols.last()},
                          {g.scrollLeft(), g.scrollTop()});
    paintDrawingMarks(p, g);
    p.restore();
  }

  // Selection: shaded ranges outlined, the active cell left clear with a heavier frame.
  const CellPos active = ws.activeCell();
  const QRectF activeRect = g.cellRect(active.row, active.col);
  // With several ranges only shading is drawn; the outline appears for a single range only.
  const bool single = ws.selection().size() == 1;
  for (const CellRange& range : ws.selection()) {
    const std::vector<QRectF> rects = RangeRects(g, range);
    if (rects.empty()) continue;
    QRegion shade;
    for (const QRectF& rect : rects) shade += rect.toAlignedRect();
    // The active cell is cut out of the shade and gets its own frame below.
    shade -= activeRect.toAlignedRect();
    p.save();
    p.setClipRegion(shade);
    p.fillRect(viewport()->rect(), kSelectionFill);
    p.restore();
    if (!single) continue;
    QRectF outline = rects.front();
    // The union of the block pieces gives one frame around the whole range, even across the frozen
    // line.
    for (const QRectF& rect : rects) outline = outline.united(rect);
    p.setPen(QPen(kSelectionLine, 2));
    p.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the 2-pixel pen inside the cell area.
    p.drawRect(outline.adjusted(0, 0, -1, -1));
  }
  if (!activeRect.isEmpty()) {
    p.setPen(QPen(kSelectionLine, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(activeRect.adjusted(0, 0, -1, -1));
  }

  // Lines under the frozen band.
  p.setPen(QPen(kFrozenLine, 1));
  // The half-pixel offset puts the 1-pixel line on a whole pixel row.
  if (!g.frozenRows.sizes.empty())
    p.drawLine(QPointF(0, g.scrollTop() - 0.5), QPointF(viewport()->width(), g.scrollTop() - 0.5));
  if (!g.frozenCols.sizes.empty())
    p.drawLine(QPointF(g.scrollLeft() - 0.5, 0),
               QPointF(g.scrollLeft() - 0.5, viewport()->height()));

  // Headings.
  FontFormat headingFont;
  p.setFont(CellFont(headingFont, g.pixelsPerTwip));
  // A heading is highlighted when any selected range covers its index.
  auto isSelected = [&](bool isColumn, int index) {
    return std::any_of(ws.selection().begin(), ws.selection().end(), [&](const CellRange& r) {
      return isColumn ? index >= r.left && index <= r.right : index >= r.top && index <= r.bottom;
    });
  };
  auto drawHeading = [&](const QRectF& rect, const QString& text, bool selected) {
    p.fillRect(rect, selected ? kHeadingSelectedFill : kHeadingFill);
    p.setPen(kHeadingLine);
    p.drawLine(rect.topRight() + QPointF(-0.5, 0), rect.bottomRight() + QPointF(-0.5, 0));
    p.drawLine(rect.bottomLeft() + QPointF(0, -0.5), rect.bottomRight() + QPointF(0, -0.5));
    p.setPen(Qt::black);
    p.drawText(rect, Qt::AlignCenter, text);
  };
  if (g.headingHeight > 0) {
    // Frozen columns first, then scrolled ones; hidden columns (width 0) get no heading.
    for (const TrackLayout* cols : {&g.frozenCols, &g.cols}) {
      for (int col = cols->first; !cols->sizes.empty() && col <= cols->last(); ++col) {
        const auto [x, width] = g.colSpan(col);
        if (width <= 0) continue;
        drawHeading(QRectF(x, 0, width, g.headingHeight), ColumnName(col), isSelected(true, col));
      }
    }
  }
  if (g.headingWidth > 0) {
    for (const TrackLayout* rows : {&g.frozenRows, &g.rows}) {
      for (int row = rows->first; !rows->sizes.empty() && row <= rows->last(); ++row) {
        const auto [y, height] = g.rowSpan(row);
        if (height <= 0) continue;
        drawHeading(QRectF(0, y, g.headingWidth, height), QString::number(row),
                    isSelected(false, row));
      }
    }
  }
  // The blank corner box is drawn last, over both heading strips.
  if (g.headingWidth > 0 && g.headingHeight > 0)
    drawHeading(QRectF(0, 0, g.headingWidth, g.headingHeight), QString(), false);
}

}  // namespace kq
