/*
 * Renders a book's sheet as a text table of displayed cells and turns a single cell value into a
 * CSV field.
 */
#include "commands/book_text.h"

#include "cli/text_table.h"
#include "operate/amount.h"
#include "sheet/workbook.h"

namespace kq::commands {

namespace {

// Blank for an empty value, and for a zero number when the view hides zeros; otherwise the
// formatted text, right-aligned for numbers.
cli::TableCell ShownCell(const Workbook& book, int sheet, int row, int col) {
  const CellValue value = book.value(sheet, row, col);
  if (value.isEmpty()) return {};
  if (value.isNumber() && value.asNumber() == 0 && !book.view().ShowZeroValues) return {};
  return {book.formattedText(sheet, row, col), value.isNumber() ? cli::Align::Right : cli::Align::Left};
}

}  // namespace

QString BookTableText(const Workbook& book, int sheet, int rows, int columns) {
  // A negative row count gives an empty table.
  std::vector<cli::TableRow> table(static_cast<std::size_t>(std::max(rows, 0)));
  for (int row = 1; row <= rows; ++row) {
    cli::TableRow& cells = table[static_cast<std::size_t>(row - 1)];
    for (int col = 1; col <= columns; ++col) cells.push_back(ShownCell(book, sheet, row, col));
  }
  return cli::TableText(table);
}

QString CsvValue(const CellValue& value) {
  if (value.isEmpty()) return {};
  // Numbers are written through the amount type, not in the cell's display format.
  if (value.isNumber()) return AmountToText(AmountFromDouble(value.asNumber()));
  // Texts and any other values are quoted by CsvQuoted.
  return cli::CsvQuoted(value.toString());
}

}  // namespace kq::commands
