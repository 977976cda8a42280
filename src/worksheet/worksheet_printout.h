#pragma once
// A built worksheet sheet as text: a table as it reads on screen, or CSV.

#include <QString>

namespace kq {

class Workbook;

// Every row of the sheet's area, cells as displayed, columns aligned (double-width
// characters count two); empty columns are left out.
QString WorksheetTableText(const Workbook& book, int sheet);

// One line per row of the sheet's area, one field per column: numbers in their shortest
// decimal form, texts quoted.
QString WorksheetCsvText(const Workbook& book, int sheet);

}  // namespace kq
