#pragma once
// A formula text parsed alone, as written on a sheet of a book, without writing it into a
// cell: the least that reading a formula costs (the frame benchmark's bound).

#include <QString>

namespace kq {

class Workbook;

// The instructions the formula compiles to. Throws FormulaError when it does not parse.
int ParseFormulaAlone(Workbook& book, int sheet, const QString& formula);

}  // namespace kq
