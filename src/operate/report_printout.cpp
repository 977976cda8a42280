/*
 * Renders the operated report as plain text in two forms. The table form reads every cell of the
 * report area through ShownCell into a grid and takes each column's widest DisplayWidth. It then
 * pads numbers to the right edge and texts to the left, and joins the columns with two spaces. The
 * CSV form walks the operation's data cells in their stored order and writes each raw value rather
 * than the formatted one.
 */
#include "operate/report_printout.h"

#include <QStringList>
#include <vector>

#include "calc/cell_attribute.h"
#include "operate/amount.h"
#include "operate/report_operation.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

// Code points in the East Asian wide and fullwidth ranges take two terminal columns; U+303F is cut
// out of its block.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

struct Shown {
  QString text;
  bool number = false;
};

Shown ShownCell(const Workbook& book, int row, int col) {
  const CellValue value = book.value(kFaceSheet, row, col);
  if (value.isEmpty()) return {};
  // A zero is blanked only when the book's view hides zero values, so the text matches the sheet.
  if (value.isNumber() && value.asNumber() == 0 && !book.view().ShowZeroValues) return {};
  return {book.formattedText(kFaceSheet, row, col), value.isNumber()};
}

QString Padded(const Shown& cell, int width) {
  // The width is the column's maximum, so the padding is never negative: "1,234.00" (8 columns) in
  // a column 10 wide gets two spaces.
  const QString padding(width - DisplayWidth(cell.text), u' ');
  return cell.number ? padding + cell.text : cell.text + padding;
}

QString CsvQuoted(const QString& text) {
  QString quoted = text;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

QString CsvValue(const CellValue& value) {
  if (value.isEmpty()) return {};
  // Numbers go out as Amount text, not through the cell's display format.
  if (value.isNumber()) return AmountToText(AmountFromDouble(value.asNumber()));
  return CsvQuoted(value.toString());
}

}  // namespace

int DisplayWidth(const QString& text) {
  int width = 0;
  // toUcs4 makes a surrogate pair count as one character; "合计A" is 2 + 2 + 1 = 5 columns.
  for (const char32_t c : text.toUcs4()) width += IsWide(c) ? 2 : 1;
  return width;
}

QString ReportTableText(const ReportOperation& operation) {
  const Workbook& book = operation.book();
  const int rows = operation.definition().rowCount;
  const int cols = operation.definition().colCount;
  std::vector<std::vector<Shown>> cells(rows, std::vector<Shown>(cols));
  std::vector<int> widths(cols, 0);
  for (int row = 1; row <= rows; ++row) {
    for (int col = 1; col <= cols; ++col) {
      Shown& cell = cells[row - 1][col - 1];
      cell = ShownCell(book, row, col);
      widths[col - 1] = std::max(widths[col - 1], DisplayWidth(cell.text));
    }
  }
  QString text = operation.caption() + u'\n' + operation.statusText() + QStringLiteral("\n\n");
  for (const std::vector<Shown>& row : cells) {
    QStringList line;
    for (int col = 0; col < cols; ++col) {
      // A column that is empty in every row gets width 0 and is left out of every line.
      if (widths[col] > 0) line << Padded(row[col], widths[col]);
    }
    QString joined = line.join(QStringLiteral("  "));
    while (joined.endsWith(u' ')) joined.chop(1);
    text += joined + u'\n';
  }
  return text;
}

QString ReportCsvText(const ReportOperation& operation) {
  const Workbook& book = operation.book();
  QString text = QStringLiteral("row,col,cell_id,kind,value\n");
  for (const DataCell& cell : operation.dataCells()) {
    text += QStringLiteral("%1,%2,%3,%4,%5\n")
                .arg(cell.row)
                .arg(cell.col)
                .arg(cell.id, QString(CellKindCode(cell.kind)), CsvValue(book.value(kFaceSheet, cell.row, cell.col)));
  }
  return text;
}

}  // namespace kq
