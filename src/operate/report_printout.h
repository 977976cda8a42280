#pragma once
// The report area of an operated report as text: a table as an accountant reads it, or CSV.

#include <QString>

namespace kq {

class ReportOperation;

// Caption, status text, then the rows of the report area as shown (figures "#,##0.00", zero
// values hidden), columns aligned; double-width characters count two columns.
QString ReportTableText(const ReportOperation& operation);

// "row,col,cell_id,kind,value" and one line per cell of kinds A to F: numbers in their
// shortest decimal form, texts quoted.
QString ReportCsvText(const ReportOperation& operation);

// Columns a text takes in a terminal.
int DisplayWidth(const QString& text);

}  // namespace kq
