/*
 * Compiles a formula text against one sheet through the book's engine and returns only the number
 * of instructions produced.
 */
#include "sheet/formula_parse.h"

#include "sheet/internal/book_engine.h"
#include "sheet/workbook.h"

namespace kq {

int ParseFormulaAlone(Workbook& book, int sheet, const QString& formula) {
  BookEngine& engine = book.engine();
  return static_cast<int>(engine.compile(formula, &engine.sheetAt(sheet)).code.size());
}

}  // namespace kq
