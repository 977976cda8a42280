#pragma once
// Print titles and manual page breaks of a frame: the rows repeated on every page and the
// break lists kept in the defined names "行分页" and "列分页".

#include <QString>
#include <optional>

namespace kq {

class Workbook;

inline constexpr int kMaxTitleRows = 20;

// The last row of the face's print titles; absent when there are none.
std::optional<int> PrintTitleEndRow(const Workbook& book);

// The typed end row as it is used: empty gives 1, above 20 gives 20.
int BoundedTitleEndRow(const QString& typed);

// Rows 1 to `endRow` over all columns become the face's print titles.
void SetPrintTitleRows(Workbook& book, int endRow);

// Text of a defined name holding a text; empty when absent or unreadable.
QString DefinedText(const Workbook& book, const QString& name);

// The report size the break lists are checked against: "报表行数" (65536 when unreadable)
// and "报表列数" (256).
int ReportRowCount(const Workbook& book);
int ReportColumnCount(const Workbook& book);

// Why the manual breaks cannot be stored: a piece of either comma list that is not a whole
// number from 1 to the row (column) count.
std::optional<QString> PageBreakRefusal(const QString& rows, const QString& columns, int rowCount, int columnCount);

// Stores the trimmed lists in "行分页" and "列分页" (empty texts clear them).
void SetPageBreaks(Workbook& book, const QString& rows, const QString& columns);

}  // namespace kq
