#pragma once
// Formula composition services: formulas explained in words (with the names and cell
// descriptions of calc/descriptions.h), formula export and the removal of references to rows
// or columns about to be deleted.

#include <QString>
#include <QStringList>
#include <functional>

#include "calc/descriptions.h"
#include "env/result.h"
#include "sheet/cell_range.h"

namespace kq {

class Workbook;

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

// "       <report>  <name>     <unit>单位  <unit name>  计算公式": the heading of an exported
// or printed formula list.
QString FormulaListHeading(const QString& report, const QString& reportName, const QString& unit,
                           const QString& unitName);

// The export command's file: an empty line, the heading, an empty line and the lines, appended
// to `fileName` (".TXT" added when the name lacks it). The path written, or why it failed.
Result<QString> AppendFormulaExport(const QString& fileName, const QString& heading, const QStringList& lines);

enum class DeletedBand { Rows, Columns };

// Before rows (or columns) first..last are deleted: references to cells of the band are
// removed from every formula outside it. Returns the number of formulas rewritten.
int StripReferences(Workbook& book, DeletedBand band, int first, int last);
// The same before the cells of a rectangle are deleted and their neighbours shift in: a
// single reference or a SUM wholly inside the rectangle goes.
int StripReferences(Workbook& book, const CellRange& cells);

}  // namespace kq
