// Drawing objects in the grid: drawn by a drag after beginDrawing, chosen by a click,
// deleted, and marked while chosen.
#include "sheet/ui/workbook_view.h"

#include "sheet/workbook.h"
#include "sheet/worksheet.h"

#include <QLineF>
#include <QPainter>
#include <cmath>

namespace kq {

namespace {

constexpr double kHitPixels = 4;  // how near a click must come to a line
// Side, in pixels, of the square handles drawn on a chosen object.
constexpr double kMarkPixels = 5;
const QColor kMarkColor(0, 90, 190);

// The position inside a track: its index plus the fraction of its size.
double Coordinate(int index, std::pair<double, double> span, double at) {
  // A track of no size gives the bare index, which is its start.
  if (span.second <= 0) return index;
  // Example: column 3 starting at x=100 with width 80 and a position x=120 gives 3.25. Positions
  // past either edge clamp to 3.0 or 4.0.
  return index + std::clamp((at - span.first) / span.second, 0.0, 1.0);
}

}  // namespace

void WorkbookView::beginDrawing(DrawingKind kind, const CellRange& source) {
  // An open edit is dropped without being committed before drawing starts.
  CancelEdit();
  // from stays empty until pressDrawing sees a press inside the cells. Until then, moves and
  // releases are not routed to the drawing.
  drawing_ = DrawingDrag{kind, source, std::nullopt, {}};
  viewport()->setCursor(Qt::CrossCursor);
}

std::optional<int> WorkbookView::selectedDrawing() const {
  const auto& drawings = book_->worksheet(book_->Sheet()).drawings();
  // An index past the end of the current sheet's list counts as no choice.
  if (!selectedDrawing_ || *selectedDrawing_ >= static_cast<int>(drawings.size())) return std::nullopt;
  return selectedDrawing_;
}

void WorkbookView::selectDrawing(std::optional<int> index) {
  selectedDrawing_ = index;
  viewport()->update();
}

void WorkbookView::deleteSelectedDrawing() {
  const std::optional<int> index = selectedDrawing();
  if (!index) return;
  Worksheet& sheet = book_->worksheet(book_->Sheet());
  // Edits a copy of the list and stores it back through setDrawings.
  std::vector<DrawingObject> drawings = sheet.drawings();
  drawings.erase(drawings.begin() + *index);
  sheet.setDrawings(drawings);
  // Later indices shift down after the erase, so the choice is cleared rather than kept.
  selectedDrawing_.reset();
  book_->setModified(true);
  viewport()->update();
  emit drawingsChanged();
}

std::optional<QPointF> WorkbookView::gridPointAt(QPoint position) const {
  const GridGeometry g = gridGeometry();
  const int row = g.rowAt(position.y());
  const int col = g.colAt(position.x());
  // Headings and places without a cell give no positive row or column, and so no point.
  if (row <= 0 || col <= 0) return std::nullopt;
  return QPointF(Coordinate(col, g.colSpan(col), position.x()), Coordinate(row, g.rowSpan(row), position.y()));
}

std::optional<QPointF> WorkbookView::viewportPointOf(const GridGeometry& g, QPointF gridPoint) const {
  // Inverse of gridPointAt: the integer part picks the track and the fraction places the point
  // inside it. Example: x=3.5 in a column starting at 200 with width 60 gives 230.
  const int col = std::max(1, static_cast<int>(std::floor(gridPoint.x())));
  const int row = std::max(1, static_cast<int>(std::floor(gridPoint.y())));
  const auto [x, width] = g.colSpan(col);
  const auto [y, height] = g.rowSpan(row);
  // A track with no width or height gives no viewport point, so nothing is drawn or hit there.
  if (width <= 0 || height <= 0) return std::nullopt;
  return QPointF(x + (gridPoint.x() - col) * width, y + (gridPoint.y() - row) * height);
}

void WorkbookView::pressDrawing(QPoint position) {
  if (const std::optional<QPointF> at = gridPointAt(position)) {
    // Both ends start at the press. A release with no movement leaves them equal, and nothing is
    // drawn.
    drawing_->from = at;
    drawing_->to = *at;
    return;
  }
  // A press outside the cells gives the drawing up.
  drawing_.reset();
  viewport()->unsetCursor();
}

void WorkbookView::moveDrawing(QPoint position) {
  if (const std::optional<QPointF> at = gridPointAt(position)) drawing_->to = *at;
  viewport()->update();
}

void WorkbookView::releaseDrawing(QPoint position) {
  if (const std::optional<QPointF> at = gridPointAt(position)) drawing_->to = *at;
  // Copied because drawing_ is reset before the object is built.
  const DrawingDrag drag = *drawing_;
  drawing_.reset();
  viewport()->unsetCursor();
  // A press that never landed inside the cells, or a click without a drag, ends drawing mode
  // without adding anything.
  if (!drag.from || *drag.from == drag.to) {
    viewport()->update();
    return;
  }
  DrawingObject object;
  object.kind = drag.kind;
  object.x1 = drag.from->x();
  object.y1 = drag.from->y();
  object.x2 = drag.to.x();
  object.y2 = drag.to.y();
  object.source = drag.source;
  Worksheet& sheet = book_->worksheet(book_->Sheet());
  std::vector<DrawingObject> drawings = sheet.drawings();
  drawings.push_back(object);
  sheet.setDrawings(drawings);
  // The new object is last in the list and becomes the chosen one.
  selectedDrawing_ = static_cast<int>(drawings.size()) - 1;
  book_->setModified(true);
  viewport()->update();
  emit drawingsChanged();
}

std::optional<int> WorkbookView::drawingAt(QPoint position) const {
  const GridGeometry g = gridGeometry();
  const auto& drawings = book_->worksheet(book_->Sheet()).drawings();
  // The object drawn last lies on top.
  for (int i = static_cast<int>(drawings.size()) - 1; i >= 0; --i) {
    const DrawingObject& object = drawings[static_cast<size_t>(i)];
    const std::optional<QPointF> p1 = viewportPointOf(g, {object.x1, object.y1});
    const std::optional<QPointF> p2 = viewportPointOf(g, {object.x2, object.y2});
    if (!p1 || !p2) continue;
    if (object.kind == DrawingKind::Line) {
      const QLineF line(*p1, *p2);
      // The normal vector is moved to start at the click. Where it crosses the line's infinite
      // extension is the foot of the perpendicular from the click.
      const QLineF normal = line.normalVector().translated(QPointF(position) - *p1);
      QPointF crossing;
      // A hit needs the click within kHitPixels of that foot, and inside the line's bounding box
      // grown by the same margin. The box check stops hits beyond the segment's ends.
      if (line.intersects(normal, &crossing) != QLineF::NoIntersection &&
          QLineF(crossing, position).length() <= kHitPixels &&
          QRectF(*p1, *p2).normalized().adjusted(-kHitPixels, -kHitPixels, kHitPixels, kHitPixels).contains(position))
        return i;
      continue;
    }
    // Every other kind is hit anywhere inside its rectangle, grown by the margin.
    if (QRectF(*p1, *p2).normalized().adjusted(-kHitPixels, -kHitPixels, kHitPixels, kHitPixels).contains(position))
      return i;
  }
  return std::nullopt;
}

void WorkbookView::paintDrawingMarks(QPainter& painter, const GridGeometry& g) const {
  // save and restore keep this pen and brush out of the rest of the paint.
  painter.save();
  // During a drag, a dashed outline previews the object being drawn.
  if (drawing_ && drawing_->from) {
    const std::optional<QPointF> p1 = viewportPointOf(g, *drawing_->from);
    const std::optional<QPointF> p2 = viewportPointOf(g, drawing_->to);
    if (p1 && p2) {
      painter.setPen(QPen(kMarkColor, 1, Qt::DashLine));
      painter.setBrush(Qt::NoBrush);
      if (drawing_->kind == DrawingKind::Line)
        painter.drawLine(*p1, *p2);
      else
        painter.drawRect(QRectF(*p1, *p2).normalized());
    }
  }
  if (const std::optional<int> chosen = selectedDrawing()) {
    const DrawingObject& object = book_->worksheet(book_->Sheet()).drawings()[static_cast<size_t>(*chosen)];
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMarkColor);
    // The marks go at all four corners of the object's rectangle.
    for (const QPointF corner : {QPointF(object.x1, object.y1), QPointF(object.x2, object.y2),
                                 QPointF(object.x1, object.y2), QPointF(object.x2, object.y1)}) {
      // A line is marked only at its two end points.
      if (object.kind == DrawingKind::Line && corner != QPointF(object.x1, object.y1) &&
          corner != QPointF(object.x2, object.y2))
        continue;
      if (const std::optional<QPointF> at = viewportPointOf(g, corner))
        painter.drawRect(QRectF(*at - QPointF(kMarkPixels / 2, kMarkPixels / 2), QSizeF(kMarkPixels, kMarkPixels)));
    }
  }
  painter.restore();
}

}  // namespace kq
