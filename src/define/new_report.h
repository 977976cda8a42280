#pragma once
// A new consolidated report derived from a base report for one consolidating unit: the checks
// of the new-report dialog, the base frame converted into a consolidated frame, and the new
// definition stored (TBB_HDBF with its frame, TBB_HCELL) in one transaction.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "define/report_catalog.h"
#include "env/result.h"
#include "sheet/workbook.h"

namespace kq {

struct NewReportRequest {
  QString number;      // FHBB_NO, as typed (trimmed)
  QString name;        // FHBB_NAME
  QString baseReport;  // FBB_NO
  QString unit;        // FHDW_NO
  bool keepFormulas = true;  // calculation formulas of the base report stay
};

// The choices of the dialog, numbers and names trimmed: the base reports of fixed rows
// (FBB_TYPE "Q"), and the units in the order of their tags.
Result<std::vector<NumberAndName>> FixedRowBaseReports();
Result<std::vector<NumberAndName>> ConsolidatingUnits();

// Letters, digits, "-" and "_" (upper-cased letters are checked, so lower case passes).
bool IsValidReportNumber(const QString& number);

// The lookups of the dialog's checks; a query error counts as "no row".
bool ConsolidatedReportExists(const QString& number);
bool BaseReportExists(const QString& baseReport);
// A unit of tag "D" without units numbered below it (code prefix).
bool IsUnitWithoutSubUnits(const QString& unit);
// The consolidated report already made from this base report for this unit.
std::optional<QString> ExistingConsolidation(const QString& baseReport, const QString& unit);

// The base report's row of TBB_DBF with its frame converted for the new report.
struct DerivedReport {
  QString timeKind;  // FBB_DKIND
  int rowCount = 0;  // FBB_RCOU
  int columnCount = 0;
  QString kinds;     // FBB_KINDS
  std::unique_ptr<Workbook> frame;
};

// Fetch cells become input cells of the same type (F -> C, E -> D), input data is cleared,
// calculation formulas go unless kept, the book is cut to three sheets plus "SHEET_BALANCE",
// the definition names are reset (the cell-id counter and the check formula count kept), the
// title (first non-empty cell of rows 1 to 5) becomes the report name, grid lines are hidden
// and the default font size is 10.
void ConvertBaseFrame(Workbook& frame, const NewReportRequest& request, const DerivedReport& shape);

// Reads and converts the base report. Refusals are "提示:" boxes: "无法读取报表格式, 对应报表[ <no> ]
// 可能已损坏.   " (no row) or "对应报表[ <no> ]已损坏.   " (a frame that does not load).
std::optional<DerivedReport> DeriveConsolidatedReport(const NewReportRequest& request);

// Inserts the TBB_HDBF row with the frame and one TBB_HCELL row per cell record of the report
// area, all or nothing. A failure shows "保存失败, 请在固定报表定义中修复对应报表再新建合并报表.".
bool StoreConsolidatedReport(const NewReportRequest& request, const DerivedReport& report);

}  // namespace kq
