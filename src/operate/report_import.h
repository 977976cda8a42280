#pragma once
// Taking the entries of another book (an Excel file read by the caller) into the data cells
// of an operated report.

namespace kq {

class ReportOperation;
class Workbook;

// For every cell of kinds A to F of the report that lies within the source's last used row
// and column of its first sheet, the source cell's entry becomes the cell's entry on the
// report face (an entry that does not parse as a formula is kept as text). Labels and cells
// without kind are never written. Returns the cells written.
int ImportDataEntries(ReportOperation& operation, const Workbook& source);

}  // namespace kq
