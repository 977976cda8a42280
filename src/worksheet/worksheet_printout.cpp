/*
 * Renders a sheet's area, rows 1 to MaxRow and columns 1 to MaxCol, as plain text.
 */
#include "worksheet/worksheet_printout.h"

#include <QStringList>
#include <algorithm>
#include <vector>

#include "operate/amount.h"
#include "operate/report_printout.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

// Empty cells give an empty field, and numbers go through Amount for their text. Any other value
// is quoted, with inner quotes doubled, so a"b becomes "a""b".
QString CsvField(const CellValue& value) {
  if (value.isEmpty()) return {};
  if (value.isNumber()) return AmountToText(AmountFromDouble(value.asNumber()));
  QString text = value.toString();
  text.replace(u'"', QStringLiteral("\"\""));
  return u'"' + text + u'"';
}

}  // namespace

// Works in two passes. The first pass finds each column's widest displayed text by DisplayWidth.
// The second pass pads every cell to that width, right-aligning numbers and left-aligning
// everything else. Columns of width 0 are skipped, columns are joined by two spaces and trailing
// spaces are cut from each line.
QString WorksheetTableText(const Workbook& book, int sheet) {
  const Worksheet& worksheet = book.worksheet(sheet);
  const int rows = worksheet.MaxRow();
  const int cols = worksheet.MaxCol();
  std::vector<int> widths(static_cast<size_t>(cols), 0);
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      int& width = widths[static_cast<size_t>(col - 1)];
      width = std::max(width, DisplayWidth(book.formattedText(sheet, row, col)));
    }
  }
  QString text;
  for (int row = 1; row <= rows; ++row) {
    QStringList line;
    for (int col = 1; col <= cols; ++col) {
      const int width = widths[static_cast<size_t>(col - 1)];
      if (width == 0) continue;
      const QString shown = book.formattedText(sheet, row, col);
      const QString padding(width - DisplayWidth(shown), u' ');
      line << (book.value(sheet, row, col).isNumber() ? padding + shown : shown + padding);
    }
    QString joined = line.join(QStringLiteral("  "));
    while (joined.endsWith(u' ')) joined.chop(1);
    text += joined + u'\n';
  }
  return text;
}

// Every column is written, even when all its fields are empty.
QString WorksheetCsvText(const Workbook& book, int sheet) {
  const Worksheet& worksheet = book.worksheet(sheet);
  QString text;
  for (int row = 1; row <= worksheet.MaxRow(); ++row) {
    QStringList fields;
    for (int col = 1; col <= worksheet.MaxCol(); ++col) fields << CsvField(book.value(sheet, row, col));
    text += fields.join(u',') + u'\n';
  }
  return text;
}

}  // namespace kq
