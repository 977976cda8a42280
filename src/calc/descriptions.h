#pragma once
// Units, reports, periods and cells in words, as formula explanations, the audit report and
// the item dialogs show them. Lookups never fail visibly: a missing row gives a fallback text.

#include <QString>

namespace kq {

class Workbook;

// Two callers use the descriptions with slightly different texts: the definition editor and the
// item, balance, check, voucher and formula-explanation dialogs.
enum class ServiceSet { Editor, Dialogs };

// Cell ids belong to a base report (TBB_CELL) or to a consolidated one (TBB_HCELL).
enum class ReportSide { Base, Consolidated };

struct CellPlace {
  int row = 0;
  int column = 0;
  friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// "未知单位" / "未知报表" when absent.
QString UnitName(const QString& unit);
QString ReportName(const QString& report);
// The time kind letter (FBB_DKIND) of a base report; " " when absent. Named apart from the
// enum ReportKind of the period arithmetic, which shares the namespace.
QString ReportKindCode(const QString& report);

// 0, 0 when absent.
CellPlace CellPosition(const QString& cellId, const QString& report, ReportSide side);
// The identification code of a cell; "" when absent.
QString CellCode(const QString& cellId, const QString& report, ReportSide side);

// "B7" -> row 7, column 2; "CU9" -> 9, 99 (the largest column); anything else 0, 0.
CellPlace AddressToPosition(const QString& address);

// Kind index of a period kind letter: "N" 0 ... "R" 5, anything else -1.
int PeriodKindIndex(const QString& kind);
// The display name of a period token for a kind index.
QString PeriodName(int kindIndex, const QString& token, ServiceSet set = ServiceSet::Editor);

// "[row heading][column heading]" of a cell of sheet 1, or the bracketed text of its kind.
QString DescribeCell(const Workbook& book, int row, int column, ServiceSet set = ServiceSet::Editor);
// "A1:C4" (every cell, row by row, joined by " + ") or a single address.
QString DescribeRange(const Workbook& book, const QString& range, ServiceSet set = ServiceSet::Editor);
// "id~id" (the rectangle between the two cells) or a single id of `report`.
QString DescribeCellById(const Workbook& book, const QString& cells, const QString& report, ReportSide side,
                         ServiceSet set = ServiceSet::Editor);

}  // namespace kq
