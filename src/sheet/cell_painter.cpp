/*
 * Lays out rows and columns as whole-pixel tracks and paints a sheet's cells and drawing objects
 * through a QPainter, at the scale given by CellPaintOptions. paintRange works row by row in three
 * passes over a reused row buffer. The first pass reads each visible cell's format and formatted
 * text and paints its fill. The second draws the texts, letting them spread over empty neighbours.
 * The third draws borders, so within a row borders lie over text and text lies over fills.
 * paintDrawings maps each object's fractional row and column coordinates into the same pixel space
 * and hands charts to paintChart.
 */
#include "sheet/cell_painter.h"

#include "sheet/workbook.h"
#include "sheet/worksheet.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <cmath>

namespace kq {

namespace {

// Families tried after the cell's own font, so that Chinese always finds glyphs.
const QStringList kFallbackFamilies{QStringLiteral("WenQuanYi Micro Hei"),
                                    QStringLiteral("Noto Sans CJK SC"),
                                    QStringLiteral("Droid Sans Fallback")};

// Horizontal padding inside a cell; the vertical padding is half of it.
constexpr double kPaddingTwips = 30;  // 2 pixels at 100 %

const QColor kChartBar(70, 110, 180);

struct CellText {
  CellFormat format;
  QString text;
  bool isNumber = false;
  bool isCentered = false;  // logicals and errors centre under General alignment
};

// Running totals are rounded rather than each size, so rounding never accumulates: at 1/15 pixel
// per twip, three 20-twip tracks end at 1, 3 and 4 pixels and get sizes 1, 2 and 1. A hidden track
// leaves the total unchanged and so gets size 0.
TrackLayout Layout(int first, int last, double pixelsPerTwip,
                   const std::function<bool(int)>& hidden, const std::function<int(int)>& twips) {
  // Edges fall on whole pixels so that grid lines and borders stay crisp.
  TrackLayout layout;
  layout.first = first;
  double totalTwips = 0;
  double start = 0;
  for (int index = first; index <= last; ++index) {
    if (!hidden(index)) totalTwips += twips(index);
    const double end = std::round(totalTwips * pixelsPerTwip);
    layout.starts.push_back(start);
    layout.sizes.push_back(end - start);
    start = end;
  }
  return layout;
}

// Maps fill patterns 2 and up onto Qt hatch brushes: pattern 2 takes the first entry, and the list
// repeats every 12 patterns. Callers pass only patterns above 1.
Qt::BrushStyle PatternBrush(int pattern) {
  static const Qt::BrushStyle styles[] = {
      Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern, Qt::HorPattern,
      Qt::VerPattern,    Qt::BDiagPattern,  Qt::FDiagPattern,  Qt::CrossPattern,
      Qt::DiagCrossPattern, Qt::Dense3Pattern, Qt::Dense2Pattern, Qt::Dense7Pattern};
  const int count = static_cast<int>(std::size(styles));
  return styles[(pattern - 2) % count];
}

QColor OrBlack(const QColor& color) { return color.isValid() ? color : QColor(Qt::black); }

// Explicit alignments win, and Fill and Justify start at the left. Under General, logicals and
// errors centre, numbers go right and text goes left.
Qt::Alignment HorizontalFlags(const CellText& cell) {
  switch (cell.format.hAlign) {
    case HAlign::Left:
    case HAlign::Fill:
    case HAlign::Justify:
      return Qt::AlignLeft;
    case HAlign::Center:
    case HAlign::CenterAcross:
      return Qt::AlignHCenter;
    case HAlign::Right:
      return Qt::AlignRight;
    case HAlign::General:
      break;
  }
  if (cell.isCentered) return Qt::AlignHCenter;
  return cell.isNumber ? Qt::AlignRight : Qt::AlignLeft;
}

Qt::Alignment VerticalFlags(VAlign align) {
  switch (align) {
    case VAlign::Top:
      return Qt::AlignTop;
    case VAlign::Center:
      return Qt::AlignVCenter;
    case VAlign::Bottom:
      break;
  }
  return Qt::AlignBottom;
}

// Widths are multiples of one unit, rounded to whole device pixels and never under 1. A double
// line is two strokes, one unit either side of the edge; the edge counts as horizontal when both
// ends share a y.
void DrawBorder(QPainter& painter, const BorderLine& line, QPointF from, QPointF to,
                double unit) {
  if (line.style == BorderStyle::None) return;
  QPen pen(OrBlack(line.color));
  pen.setCapStyle(Qt::SquareCap);
  double width = unit;
  switch (line.style) {
    case BorderStyle::Medium:
      width = 2 * unit;
      break;
    case BorderStyle::Thick:
      width = 3 * unit;
      break;
    case BorderStyle::Dashed:
      pen.setStyle(Qt::DashLine);
      break;
    case BorderStyle::Dotted:
    case BorderStyle::Hair:
      pen.setStyle(Qt::DotLine);
      break;
    default:
      break;
  }
  pen.setWidthF(std::max(1.0, std::round(width)));
  painter.setPen(pen);
  if (line.style != BorderStyle::Double) {
    painter.drawLine(from, to);
    return;
  }
  const bool horizontal = from.y() == to.y();
  const QPointF offset = horizontal ? QPointF(0, unit) : QPointF(unit, 0);
  painter.drawLine(from - offset, to - offset);
  painter.drawLine(from + offset, to + offset);
}

}  // namespace

TrackLayout LayoutRows(const Worksheet& sheet, int first, int last, double pixelsPerTwip) {
  return Layout(
      first, last, pixelsPerTwip, [&](int row) { return sheet.isRowHidden(row); },
      [&](int row) { return sheet.rowHeight(row); });
}

TrackLayout LayoutCols(const Worksheet& sheet, int first, int last, double pixelsPerTwip) {
  return Layout(
      first, last, pixelsPerTwip, [&](int col) { return sheet.isColHidden(col); },
      [&](int col) { return sheet.colWidth(col); });
}

// Points become pixels through twips, at 20 per point: 9 pt at 1/15 pixel per twip gives 12 px.
// Very small scales still give a 1-pixel font.
QFont CellFont(const FontFormat& font, double pixelsPerTwip) {
  QFont result;
  QStringList families{font.name};
  families.append(kFallbackFamilies);
  result.setFamilies(families);
  result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 20 * pixelsPerTwip))));
  result.setBold(font.bold);
  result.setItalic(font.italic);
  result.setUnderline(font.underline);
  result.setStrikeOut(font.strikeout);
  return result;
}

CellPainter::CellPainter(const Workbook& book, int sheet, CellPaintOptions options)
    : book_(book), sheet_(sheet), options_(options) {}

void CellPainter::paintRange(QPainter& painter, const CellRange& range, QPointF origin) {
  if (!range.isValid()) return;
  const Worksheet& sheet = book_.worksheet(sheet_);
  const double scale = options_.pixelsPerTwip;
  const TrackLayout rows = LayoutRows(sheet, range.top, range.bottom, scale);
  const TrackLayout cols = LayoutCols(sheet, range.left, range.right, scale);
  // One unit is a pixel at 100 % and grows with the scale; border widths are built from it.
  const double unit = std::max(1.0, scale * 15);
  const double padding = kPaddingTwips * scale;
  const int width = range.colCount();

  painter.save();
  const QRectF area(origin, QSizeF(cols.end(), rows.end()));
  // Borders of the first row and column sit on the line just above / left of the range.
  painter.setClipRect(area.adjusted(-2 * unit, -2 * unit, 0, 0), Qt::IntersectClip);

  if (options_.showGridLines) {
    // Width 0 is Qt's cosmetic pen, one device pixel wide at any scale.
    painter.setPen(QPen(options_.gridColor, 0));
    for (int col = range.left; col <= range.right; ++col) {
      if (cols.size(col) <= 0) continue;
      // Each line sits on the centre of the last pixel of its track, so only right and bottom
      // edges get one. Hidden tracks get none.
      const double x = origin.x() + cols.start(col) + cols.size(col) - 0.5;
      painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    for (int row = range.top; row <= range.bottom; ++row) {
      if (rows.size(row) <= 0) continue;
      const double y = origin.y() + rows.start(row) + rows.size(row) - 0.5;
      painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
  }

  // One slot per column of the range, reused for each row so that the text pass can tell whether
  // neighbours are empty.
  std::vector<CellText> line(static_cast<size_t>(width));
  // Most cells share a few fonts; building a QFont per cell would dominate the paint.
  std::optional<FontFormat> lastFont;
  QFont font;
  std::optional<QFontMetricsF> metricsCache;
  for (int row = range.top; row <= range.bottom; ++row) {
    const double height = rows.size(row);
    if (height <= 0) continue;
    const double top = origin.y() + rows.start(row);

    for (int col = range.left; col <= range.right; ++col) {
      CellText& cell = line[static_cast<size_t>(col - range.left)];
      // Reset first, so that a skipped hidden column keeps empty text and a text may spill across
      // it.
      cell = CellText{};
      if (cols.size(col) <= 0) continue;
      // Counts only cells in visible rows and columns.
      ++cellsPainted_;
      cell.format = book_.format(sheet_, row, col);
      const CellValue value = book_.value(sheet_, row, col);
      cell.isNumber = value.isNumber();
      cell.isCentered = value.isLogical() || value.isError();
      // A hidden zero still gets its fill and borders, just no text.
      const bool hiddenZero = cell.isNumber && value.asNumber() == 0 && !options_.showZeroValues;
      if (!value.isEmpty() && !hiddenZero) cell.text = book_.formattedText(sheet_, row, col);

      const CellFill& fill = cell.format.fill;
      if (fill.pattern <= 0) continue;
      const QRectF rect(origin.x() + cols.start(col), top, cols.size(col), height);
      // Pattern 1 is solid in the fill colour, or black when automatic. Hatches paint the
      // background colour first, if one is set, then the pattern on top.
      if (fill.pattern == 1) {
        painter.fillRect(rect, OrBlack(fill.color));
        continue;
      }
      if (fill.backgroundColor.isValid()) painter.fillRect(rect, fill.backgroundColor);
      painter.fillRect(rect, QBrush(OrBlack(fill.color), PatternBrush(fill.pattern)));
    }

    for (int col = range.left; col <= range.right; ++col) {
      const CellText& cell = line[static_cast<size_t>(col - range.left)];
      if (cell.text.isEmpty()) continue;
      // The QFont and its metrics are rebuilt only when a text cell's font format differs from the
      // previous one, across rows too.
      if (!lastFont || !(*lastFont == cell.format.font)) {
        lastFont = cell.format.font;
        font = CellFont(cell.format.font, scale);
        metricsCache.emplace(font);
      }
      const QFontMetricsF& metrics = *metricsCache;
      QString text = cell.text;
      const Qt::Alignment horizontal = HorizontalFlags(cell);
      const bool wrap = cell.format.wrapText || cell.format.hAlign == HAlign::Justify;

      // The box the text may use: its own cell, widened over empty neighbours.
      int from = col;
      int to = col;
      auto isFree = [&](int other) {
        return line[static_cast<size_t>(other - range.left)].text.isEmpty();
      };
      // Centre-across widens only over following empty cells that are themselves set to
      // centre-across; the text then centres in the joined box.
      if (cell.format.hAlign == HAlign::CenterAcross) {
        while (to < range.right && isFree(to + 1) &&
               line[static_cast<size_t>(to + 1 - range.left)].format.hAlign ==
                   HAlign::CenterAcross)
          ++to;
      }
      const double ownWidth = cols.size(col) - 2 * padding;
      double textWidth = metrics.horizontalAdvance(text);
      // Only unwrapped text spills. Left-aligned text grows right, right-aligned text grows left,
      // and centred text grows right first and then left. Each direction stops at the range edge,
      // at a non-empty cell, or once the box is wide enough.
      if (!wrap && !cell.isNumber && textWidth > ownWidth) {
        const double needed = textWidth + 2 * padding;
        auto span = [&] { return cols.start(to) + cols.size(to) - cols.start(from); };
        if (horizontal != Qt::AlignRight)
          while (span() < needed && to < range.right && isFree(to + 1)) ++to;
        if (horizontal != Qt::AlignLeft)
          while (span() < needed && from > range.left && isFree(from - 1)) --from;
      }
      // A number that does not fit becomes '#' marks filling its own cell: 50 px of room at 7 px
      // per '#' gives 7 marks, and never fewer than one.
      if (cell.isNumber && !wrap && textWidth > ownWidth) {
        const double hash = metrics.horizontalAdvance(QLatin1Char('#'));
        text = QString(std::max(1, static_cast<int>(ownWidth / hash)), QLatin1Char('#'));
        textWidth = metrics.horizontalAdvance(text);
      }
      // Fill alignment repeats the text as many whole times as fit: 60 px of room and 25 px of
      // text give two copies.
      if (cell.format.hAlign == HAlign::Fill && textWidth > 0) {
        text = text.repeated(std::max(1, static_cast<int>(ownWidth / textWidth)));
        textWidth = metrics.horizontalAdvance(text);
      }

      const QRectF box(origin.x() + cols.start(from), top,
                       cols.start(to) + cols.size(to) - cols.start(from), height);
      // The inner box takes the full padding at left and right and half of it at top and bottom.
      const QRectF inner = box.adjusted(padding, padding / 2, -padding, -padding / 2);
      painter.setFont(font);
      painter.setPen(OrBlack(cell.format.font.color));
      if (wrap) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
        const int flags =
            static_cast<int>(horizontal | VerticalFlags(cell.format.vAlign)) | Qt::TextWordWrap;
        painter.drawText(inner, flags, text);
        painter.restore();
        continue;
      }
      // One line placed by hand: much cheaper than a text layout per cell.
      const double x = horizontal == Qt::AlignLeft    ? inner.left()
                       : horizontal == Qt::AlignRight ? inner.right() - textWidth
                                                      : inner.center().x() - textWidth / 2;
      // Top puts the baseline one ascent below the inner top, and bottom puts it one descent above
      // the inner bottom. Centre places the middle of the glyph box on the inner centre.
      const double y = cell.format.vAlign == VAlign::Top ? inner.top() + metrics.ascent()
                       : cell.format.vAlign == VAlign::Center
                           ? inner.center().y() + (metrics.ascent() - metrics.descent()) / 2
                           : inner.bottom() - metrics.descent();
      // Clipping only when the text runs past the padding or the row height keeps the extra save
      // and restore off the common path.
      const bool overflows = textWidth > inner.width() || metrics.height() > box.height();
      if (overflows) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
      }
      painter.drawText(QPointF(x, y), text);
      if (overflows) painter.restore();
    }

    for (int col = range.left; col <= range.right; ++col) {
      const CellText& cell = line[static_cast<size_t>(col - range.left)];
      const double cellWidth = cols.size(col);
      if (cellWidth <= 0) continue;
      CellBorders borders = cell.format.borders;
      // A line on the range's edge may belong to the neighbour outside it.
      if (col == range.left && col > 1 && borders.left.style == BorderStyle::None)
        borders.left = book_.format(sheet_, row, col - 1).borders.right;
      if (row == range.top && row > 1 && borders.top.style == BorderStyle::None)
        borders.top = book_.format(sheet_, row - 1, col).borders.bottom;
      const double left = origin.x() + cols.start(col);
      // Right and bottom lines sit on the last pixel of the track, and left and top lines on the
      // pixel before its first. A shared edge therefore lands on one pixel line for both cells.
      const double right = left + cellWidth - 0.5;
      const double bottom = top + height - 0.5;
      const double leftEdge = left - 0.5;
      const double topEdge = top - 0.5;
      DrawBorder(painter, borders.top, {leftEdge, topEdge}, {right, topEdge}, unit);
      DrawBorder(painter, borders.bottom, {leftEdge, bottom}, {right, bottom}, unit);
      DrawBorder(painter, borders.left, {leftEdge, topEdge}, {leftEdge, bottom}, unit);
      DrawBorder(painter, borders.right, {right, topEdge}, {right, bottom}, unit);
    }
  }
  painter.restore();
}

void CellPainter::paintChart(QPainter& painter, const QRectF& box, const CellRange& source) const {
  painter.save();
  painter.setBrush(Qt::white);
  painter.drawRect(box);
  std::vector<double> figures;
  // Figures are read through the book's number(); an invalid source gives none and leaves the
  // panel empty.
  for (int row = source.top; source.isValid() && row <= source.bottom; ++row)
    for (int col = source.left; col <= source.right; ++col) figures.push_back(book_.number(sheet_, row, col));
  // Starting both bounds at 0 keeps the zero line inside the plot; all-zero figures give high ==
  // low and no bars.
  double low = 0;
  double high = 0;
  for (const double figure : figures) {
    low = std::min(low, figure);
    high = std::max(high, figure);
  }
  if (!figures.empty() && high > low) {
    // Bars stand on the zero line, which lies between the lowest and the highest figure.
    const QRectF plot = box.adjusted(box.width() * 0.06, box.height() * 0.08, -box.width() * 0.06, -box.height() * 0.08);
    const double perUnit = plot.height() / (high - low);
    const double zero = plot.bottom() + low * perUnit;
    const double slot = plot.width() / static_cast<double>(figures.size());
    painter.setPen(Qt::NoPen);
    painter.setBrush(kChartBar);
    for (size_t i = 0; i < figures.size(); ++i) {
      // Each bar takes the middle 70 % of its slot; normalized() lets a negative bar hang below
      // zero.
      const double left = plot.left() + slot * (static_cast<double>(i) + 0.15);
      painter.drawRect(QRectF(QPointF(left, zero), QPointF(left + slot * 0.7, zero - figures[i] * perUnit)).normalized());
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
  }
  painter.restore();
}

void CellPainter::paintDrawings(QPainter& painter, const CellRange& range, QPointF origin) {
  const Worksheet& sheet = book_.worksheet(sheet_);
  const auto& drawings = sheet.drawings();
  if (drawings.empty()) return;
  const double scale = options_.pixelsPerTwip;

  // Position of a fractional column/row coordinate relative to the range's first track.
  auto position = [&](double coordinate, int first, bool isColumn) {
    // The whole part picks the track, and the fraction is a share of that track's size. With first
    // column 2, the coordinate 3.5 is column 2's width plus half of column 3's. A coordinate
    // before the first track counts backward and comes out negative.
    const int index = std::max(1, static_cast<int>(std::floor(coordinate)));
    const double fraction = coordinate - index;
    auto size = [&](int track) {
      if (isColumn) return sheet.isColHidden(track) ? 0.0 : sheet.colWidth(track) * scale;
      return sheet.isRowHidden(track) ? 0.0 : sheet.rowHeight(track) * scale;
    };
    double offset = 0;
    for (int track = first; track < index; ++track) offset += size(track);
    for (int track = index; track < first; ++track) offset -= size(track);
    return offset + fraction * size(index);
  };

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const DrawingObject& object : drawings) {
    const QPointF p1(origin.x() + position(object.x1, range.left, true),
                     origin.y() + position(object.y1, range.top, false));
    const QPointF p2(origin.x() + position(object.x2, range.left, true),
                     origin.y() + position(object.y2, range.top, false));
    QPen pen(object.lineColor);
    // The line width is in pixels at 100 % and scales with the painter, never dropping below 1.
    pen.setWidthF(std::max(1.0, object.lineWidth * scale * 15));
    // Style 1 is dashed, 2 is dotted, and anything else is solid.
    pen.setStyle(object.lineStyle == 1 ? Qt::DashLine
                 : object.lineStyle == 2 ? Qt::DotLine
                                         : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(object.fillColor.isValid() ? QBrush(object.fillColor) : QBrush());
    const QRectF box = QRectF(p1, p2).normalized();
    switch (object.kind) {
      case DrawingKind::Line:
        painter.drawLine(p1, p2);
        break;
      case DrawingKind::Rectangle:
        painter.drawRect(box);
        break;
      case DrawingKind::Ellipse:
        painter.drawEllipse(box);
        break;
      case DrawingKind::Arc: {
        // A quarter ellipse from p1 to p2, bulging away from the box's corner at (p2.x, p1.y).
        QPainterPath path(p1);
        // A quadratic curve uses that corner as its control point. The brush is cleared so the arc
        // is never filled.
        path.quadTo(QPointF(p2.x(), p1.y()), p2);
        painter.setBrush(QBrush());
        painter.drawPath(path);
        break;
      }
      case DrawingKind::Chart:
        // paintChart saves and restores, so its white panel and bar brush do not carry into later
        // objects.
        paintChart(painter, box, object.source);
        break;
    }
  }
  painter.restore();
}

}  // namespace kq
