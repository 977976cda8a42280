// The cell formula parser and evaluator: the input is up to eight lines, written as entries
// into row 1 (a line starting with "=" is a formula) and as a defined name, evaluated
// beside row 2's number, huge number, text, error and NaN, and every value shown through
// every line taken as a number format.

#include "fuzz_input.h"
#include "sheet/number_format.h"
#include "sheet/workbook.h"

#include <QStringList>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QStringList lines = kq::fuzz::Input{data, size}.text().split(u'\n').mid(0, 8);
  kq::Workbook book;
  book.setNumber(1, 2, 1, 3.5);
  book.setNumber(1, 2, 2, -1e308);
  book.setText(1, 2, 3, QStringLiteral("abc"));
  book.setValue(1, 2, 4, kq::CellValue::error(kq::ErrorCode::Div0));
  book.setNumber(1, 2, 5, std::numeric_limits<double>::quiet_NaN());
  int column = 0;
  for (const QString& line : lines) {
    try {
      book.setEntry(1, 1, ++column, line);
    } catch (const kq::FormulaError&) {
    }
  }
  try {
    book.setDefinedName(QStringLiteral("名称"), lines.value(0));
    book.evaluate(lines.value(0));
  } catch (const kq::FormulaError&) {
  }
  for (int col = 1; col <= column; ++col) {
    const kq::CellValue value = book.value(1, 1, col);
    for (const QString& format : lines) {
      kq::FormatValue(value, format);
      if (value.isNumber()) kq::FormatNumber(value.asNumber(), format);
    }
    book.formula(1, 1, col);
  }
  book.insertRows(1, 1, 1);
  book.deleteCols(1, 1, 1);
  return 0;
}
