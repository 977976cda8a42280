/*
 * Estimates how wide text is from its characters alone and widens columns to fit the widest
 * formatted text among their cells. TextWidthTwips counts each wide character or high surrogate as
 * one em and every other character as kNarrowEm, converts the ems to twips at the font's point
 * size and adds a fixed margin. FitColumnsToContent reads each cell's value, format and formatted
 * text from the workbook and feeds them to TextWidthTwips.
 */
#include "sheet/column_fit.h"

#include <algorithm>
#include <cmath>

#include "sheet/cell_format.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

constexpr double kNarrowEm = 0.62;       // digits, Latin letters, punctuation
// This fixed 120 twips is added to every width.
constexpr int kMarginTwips = 2 * 30 + 60;  // the grid's inner padding and a little air

bool IsWide(QChar ch) {
  const char16_t code = ch.unicode();
  return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
         (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
         (code >= 0xFFE0 && code <= 0xFFE6) || ch.isSurrogate();
}

}  // namespace

int TextWidthTwips(const QString& text, double points) {
  double ems = 0;
  // A surrogate pair counts as one em in all, since the high half adds 1.0 and the low half 0. For
  // example, "123" at 10 points is 3 × 0.62 = 1.86 em; 1.86 × 10 × 20 = 372 twips, plus 120 gives
  // 492.
  for (const QChar ch : text) ems += IsWide(ch) ? (ch.isLowSurrogate() ? 0.0 : 1.0) : kNarrowEm;
  return static_cast<int>(std::ceil(ems * points * 20)) + kMarginTwips;
}

void FitColumnsToContent(Workbook& book, int sheet, int firstRow, int lastRow, int firstCol, int lastCol) {
  Worksheet& worksheet = book.worksheet(sheet);
  for (int col = firstCol; col <= lastCol; ++col) {
    // Starting from the current width is what keeps a column from ever narrowing.
    int needed = worksheet.colWidth(col);
    for (int row = firstRow; row <= lastRow; ++row) {
      if (book.value(sheet, row, col).isEmpty()) continue;
      const CellFormat format = book.format(sheet, row, col);
      if (format.wrapText || format.hAlign == HAlign::CenterAcross) continue;
      needed = std::max(needed, TextWidthTwips(book.formattedText(sheet, row, col), format.font.size));
    }
    // The width is written only when it actually grew.
    if (needed != worksheet.colWidth(col)) worksheet.setColWidth(col, needed);
  }
}

}  // namespace kq
