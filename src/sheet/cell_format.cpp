/*
 * Hashes a CellFormat so it can key Qt hash containers. Every field that the defaulted == compares
 * is folded in, so equal formats give equal hashes. Colours and border lines go through helpers
 * that chain the running seed.
 */
#include "sheet/cell_format.h"

#include <QHash>

namespace kq {

namespace {

size_t HashColor(const QColor& color, size_t seed) {
  // Folding in isValid keeps an automatic colour apart from any colour that has been set.
  return qHashMulti(seed, color.isValid(), color.rgba());
}

size_t HashBorder(const BorderLine& line, size_t seed) {
  return HashColor(line.color, qHashMulti(seed, static_cast<int>(line.style)));
}

}  // namespace

size_t qHash(const CellFormat& format, size_t seed) noexcept {
  size_t h = qHashMulti(seed, format.numberFormat, format.font.name, format.font.size,
                        format.font.bold, format.font.italic, format.font.underline,
                        format.font.strikeout);
  h = HashColor(format.font.color, h);
  h = qHashMulti(h, static_cast<int>(format.hAlign), static_cast<int>(format.vAlign),
                 format.wrapText, format.fill.pattern, format.locked, format.hidden);
  h = HashColor(format.fill.color, h);
  h = HashColor(format.fill.backgroundColor, h);
  for (const BorderLine* line : {&format.borders.left, &format.borders.top,
                                 &format.borders.right, &format.borders.bottom}) {
    h = HashBorder(*line, h);
  }
  return h;
}

}  // namespace kq
