/*
 * Converts between 1-based row and column numbers and A1-style text. Column numbers become
 * bijective base-26 letters, and positions and ranges become addresses. Text parses back into
 * positions and into ranges with ordered corners.
 */
#include "sheet/cell_range.h"

namespace kq {

QString ColumnName(int col) {
  QString name;
  while (col > 0) {
    // Subtracting 1 first makes the letters bijective: 28 gives digit 1 ("B"), then col 1 gives
    // "A", so "AB". Zero or a negative number gives an empty name.
    const int digit = (col - 1) % 26;
    name.prepend(QChar(u'A' + digit));
    col = (col - 1) / 26;
  }
  return name;
}

QString CellAddress(int row, int col) { return ColumnName(col) + QString::number(row); }

QString RangeAddress(const CellRange& range) {
  const QString first = CellAddress(range.top, range.left);
  if (range.top == range.bottom && range.left == range.right) return first;
  return first + u':' + CellAddress(range.bottom, range.right);
}

std::optional<CellPos> ParseCellAddress(QStringView text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  if (i < n && text[i] == u'$') ++i;
  int col = 0;
  int letters = 0;
  // Only ASCII letters count, in either case, so "b3" parses as B3.
  for (; i < n && text[i].isLetter() && text[i].unicode() < 128; ++i, ++letters) {
    if (letters == 3) return std::nullopt;  // a name, not a column: stop before the sum overflows
    col = col * 26 + (text[i].toUpper().unicode() - u'A' + 1);
  }
  if (letters == 0) return std::nullopt;
  if (i < n && text[i] == u'$') ++i;
  int row = 0;
  int digits = 0;
  for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
    row = row * 10 + (text[i].unicode() - u'0');
    if (row > kMaxSheetRows) return std::nullopt;
  }
  // Rejects row 0, trailing text, and columns past kMaxSheetCols such as "XFE3".
  if (digits == 0 || i != n || row < 1 || col > kMaxSheetCols) return std::nullopt;
  return CellPos{row, col};
}

std::optional<CellRange> ParseRangeAddress(QStringView text) {
  const qsizetype colon = text.indexOf(u':');
  if (colon < 0) {
    const auto cell = ParseCellAddress(text);
    if (!cell) return std::nullopt;
    return CellRange::cell(cell->row, cell->col);
  }
  const auto first = ParseCellAddress(text.left(colon));
  const auto last = ParseCellAddress(text.mid(colon + 1));
  if (!first || !last) return std::nullopt;
  // Corners are sorted, so "D7:B3" gives the same range as "B3:D7".
  return CellRange{std::min(first->row, last->row), std::min(first->col, last->col),
                   std::max(first->row, last->row), std::max(first->col, last->col)};
}

}  // namespace kq
