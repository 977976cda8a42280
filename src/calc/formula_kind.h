#pragma once
// Whether a formula yields a number or a text, as the definition editor needs it to match a
// formula to the kind of its cell.

#include <QChar>
#include <QString>

namespace kq {

class Workbook;

// Every fetch call N(...) replaced by 1 and T(...) by "" (each with all it contains).
QString ReduceFetchCalls(const QString& formula);

// 'B' numeric, 'A' text, 'W' invalid (does not parse, or yields a logical or an error),
// ' ' anything else. Evaluated on the book's current sheet; nothing is written to the book.
QChar FormulaKindOf(Workbook& book, const QString& formula);

}  // namespace kq
