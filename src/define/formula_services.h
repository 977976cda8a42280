#pragma once
// Formula composition services: names of units, reports and periods, cells described by
// their headings, formulas explained in words, formula export and the removal of references
// to rows or columns about to be deleted. Lookups never fail visibly: a missing row gives a
// fallback text.

#include <QString>
#include <QStringList>
#include <functional>

namespace kq {

class Workbook;

// Two callers use the services with slightly different texts: the definition editor and the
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

// What an explanation needs to know of the edited report: its frame, its number and time kind,
// and the base report it derives from (a reference with an empty report names that one).
struct ExplainContext {
  const Workbook& book;
  QString report;      // the consolidated report edited (cell ids of `book`)
  QString periodKind;  // its time kind letter
  QString baseReport;  // the base report it derives from
  ServiceSet set = ServiceSet::Editor;
};

// "取报表数据( [name], unit name, period name, cells )" for a CHOOSE(它表数据,...) call text.
QString ExplainReportReference(const ExplainContext& context, const QString& callText);
// Each operand of the formula in words, the operators kept between them. A fetch call N(...) or
// T(...) reads as the description of its fetch expression.
QString ExplainFormula(const ExplainContext& context, const QString& formula);

enum class FormulaExportMode { Calculation = 1, Fetch = 2, Both = 3 };

// Called per cell with (cells scanned so far, total cells) so a window can show progress.
using ExportProgress = std::function<void(int done, int total)>;
// The waiting window's texts during an export: before the scan, then per cell.
inline constexpr const char* kExportWaitCaption = "等待提示:系统正在分析数据,请稍候.......";
inline constexpr const char* kExportWaitStart = "系统正在导出公式,请稍等......";
QString ExportProgressText(int done, int total);

// Three lines per formula cell: "<address>=<formula>", "<description>=<explanation>", "".
QStringList ExportFormulas(const ExplainContext& context, const QString& unit, FormulaExportMode mode,
                           const ExportProgress& progress = {});

// The export command: the calculation formulas appended to `fileName` (".TXT" added when the
// name lacks it) under a heading of the report and unit, with the command's messages.
// Returns whether a file was written; a file that cannot be opened throws std::runtime_error.
bool ExportFormulasToFile(const ExplainContext& context, const QString& reportName, const QString& unit,
                          const QString& fileName);

enum class DeletedBand { Rows, Columns };

// Before rows (or columns) first..last are deleted: references to cells of the band are
// removed from every formula outside it. Returns the number of formulas rewritten.
int StripReferences(Workbook& book, DeletedBand band, int first, int last);

}  // namespace kq
