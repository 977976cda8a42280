#pragma once
// A sheet of a book as the report and worksheet commands print it: a table of the cells as
// displayed, or CSV values.

#include <QString>

namespace kq {
class CellValue;
class Workbook;
}  // namespace kq

namespace kq::commands {

// Rows 1..rows and columns 1..columns of the sheet, cells as displayed (zero values hidden
// when the book's view hides them), numbers aligned right, columns empty throughout left out.
QString BookTableText(const Workbook& book, int sheet, int rows, int columns);

// Empty, a number in its shortest decimal form, or a text quoted.
QString CsvValue(const CellValue& value);

}  // namespace kq::commands
