/*
 * Turns the rectangles picked on a chosen report's frame into formula text for the report being
 * defined. ReferenceTargetOf first classifies the chooser's answer as the report itself, the same
 * report under another unit or period, or another report. ComposeReferenceFormula then validates
 * the rectangles against the face and builds either one column-operation call, or one operand per
 * rectangle joined with +. Cell kinds come from the frame's attribute records, and the first
 * refusal met is returned with empty text.
 */
#include "define/reference_formula.h"

#include <QStringList>

#include "calc/cell_attribute.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

const QString kInvalidRange = u"无效的选择区域.   "_s;
const QString kCannotSum = u"不能对所选区域内的单元格进行求和运算.   "_s;
const QString kUnsetCell = u"不能选择未设置类型的单元格.   "_s;
const QString kLabelCell = u"不能选择'表样'或'行次'类型的单元格.   "_s;

std::optional<CellKind> KindAt(const Workbook& frame, int row, int col) {
  return CellKindOf(CellAttributeAt(frame, row, col));
}

bool IsSingleCell(const CellRange& range) { return range.top == range.bottom && range.left == range.right; }

// A rectangle must lie within the face's current report area and have its corners in order.
bool InsideFrame(const Workbook& frame, const CellRange& range) {
  const Worksheet& face = frame.worksheet(kFaceSheet);
  return range.top >= 1 && range.left >= 1 && range.bottom <= face.MaxRow() && range.right <= face.MaxCol() &&
         range.top <= range.bottom && range.left <= range.right;
}

bool IsNumeric(std::optional<CellKind> kind) { return kind && IsNumericKind(*kind); }

// Why a single cell cannot be referred to; empty when it can.
QString SingleCellRefusal(std::optional<CellKind> kind) {
  if (!kind || *kind == CellKind::Unset) return kUnsetCell;
  if (*kind == CellKind::Label || *kind == CellKind::RowNumber) return kLabelCell;
  return {};
}

bool AllNumeric(const Workbook& frame, const CellRange& range) {
  for (int row = range.top; row <= range.bottom; ++row)
    for (int col = range.left; col <= range.right; ++col)
      if (!IsNumeric(KindAt(frame, row, col))) return false;
  return true;
}

QString Quoted(const QString& text) { return u'"' + text + u'"'; }

// Builds CHOOSE(它表数据,type,"report","cells","unit","token"); for type 0, report R1, cells A1, unit
// U and token QN that is CHOOSE(它表数据,0,"R1","A1","U","QN"). An empty report puts "" in its place.
QString ReportCall(const QString& type, const QString& report, const QString& cells, const ReferenceTarget& target) {
  return u"CHOOSE(它表数据,"_s + type + u',' + Quoted(report) + u',' + Quoted(cells) + u',' + Quoted(target.unit) +
         u',' + Quoted(target.token) + u')';
}

QString CellIdAt(const Workbook& frame, int row, int col) { return CellIdOf(CellAttributeAt(frame, row, col)); }

ReferenceFormula Refused(const QString& message) { return {{}, message}; }

// Collects the distinct column names over all rectangles, in order of first appearance. Each
// column must hold a numeric-kind cell somewhere in the face's rows, or the first column without
// one is refused by name. Columns B and C give L(B,C), which is wrapped with the report, unit and
// token unless the target is the report itself.
ReferenceFormula ColumnOperation(const Workbook& frame, const QList<CellRange>& ranges, const ReferenceTarget& target) {
  QStringList columns;
  const int rows = frame.worksheet(kFaceSheet).MaxRow();
  for (const CellRange& range : ranges) {
    for (int col = range.left; col <= range.right; ++col) {
      const QString letters = ColumnName(col);
      if (columns.contains(letters)) continue;
      bool hasData = false;
      // The scan stops at the first numeric cell.
      for (int row = 1; row <= rows && !hasData; ++row) hasData = IsNumeric(KindAt(frame, row, col));
      if (!hasData) return Refused(u"无效的选择区域, < "_s + letters + u" >列不包含任何数据类型的单元格.   "_s);
      columns << letters;
    }
  }
  const QString list = u"L("_s + columns.join(u',') + u')';
  if (target.itself) return {u"CHOOSE(列运算,0,"_s + Quoted(list) + u')', {}};
  return {u"CHOOSE(列运算,0,"_s + Quoted(target.report) + u',' + Quoted(list) + u',' + Quoted(target.unit) + u',' +
              Quoted(target.token) + u')',
          {}};
}

// One selected rectangle as a formula operand.
ReferenceFormula Operand(const Workbook& frame, const CellRange& range, const ReferenceTarget& target) {
  const QString first = CellAddress(range.top, range.left);
  // A single cell needs a set kind that is neither label nor row number.
  if (IsSingleCell(range)) {
    const std::optional<CellKind> kind = KindAt(frame, range.top, range.left);
    if (const QString refusal = SingleCellRefusal(kind); !refusal.isEmpty()) return Refused(refusal);
    if (target.itself) return {first, {}};
    // The type argument is an empty string literal for text kinds and 0 otherwise; kind is present
    // here, since SingleCellRefusal rejected an absent one.
    const QString type = IsTextKind(*kind) ? u"\"\""_s : u"0"_s;
    // The same report is addressed by cell address, another report by the cell's id from its
    // record.
    if (target.sameReport) return {ReportCall(type, {}, first, target), {}};
    return {ReportCall(type, target.report, CellIdAt(frame, range.top, range.left), target), {}};
  }
  // A rectangle becomes a SUM over its corners, e.g. SUM(B3:D5).
  const QString sum = u"SUM("_s + first + u':' + CellAddress(range.bottom, range.right) + u')';
  if (target.itself) {
    // Inside the report itself every cell of the rectangle must be numeric; for other targets the
    // cells are not checked.
    if (!AllNumeric(frame, range)) return Refused(kCannotSum);
    return {sum, {}};
  }
  if (target.sameReport) return {ReportCall(u"0"_s, {}, sum, target), {}};
  // Another report is addressed by the ids of the top-left and bottom-right cells, joined with ~.
  const QString ids =
      CellIdAt(frame, range.top, range.left) + u'~' + CellIdAt(frame, range.bottom, range.right);
  return {ReportCall(u"0"_s, target.report, ids, target), {}};
}

}  // namespace

// sameReport needs a non-empty base report equal to the chosen one; itself also needs the own unit
// (empty or 11) and token TQ. With base B01, report B01 with no unit and TQ gives itself, the same
// with token SQ gives sameReport only, and report B02 gives neither.
ReferenceTarget ReferenceTargetOf(const QString& baseReport, const QString& report, const QString& unit,
                                  const QString& token, bool columnOperation) {
  ReferenceTarget target;
  target.report = report;
  target.unit = unit;
  target.token = token;
  target.columnOperation = columnOperation;
  target.sameReport = !baseReport.isEmpty() && report == baseReport;
  const bool ownUnit = unit.isEmpty() || unit == u"11";
  target.itself = target.sameReport && ownUnit && token == u"TQ";
  return target;
}

// Every rectangle is checked against the frame before any formula is built, so one bad rectangle
// refuses the whole selection.
ReferenceFormula ComposeReferenceFormula(const Workbook& frame, const QList<CellRange>& ranges,
                                         const ReferenceTarget& target) {
  if (ranges.isEmpty()) return Refused(kInvalidRange);
  for (const CellRange& range : ranges)
    if (!InsideFrame(frame, range)) return Refused(kInvalidRange);
  if (target.columnOperation) return ColumnOperation(frame, ranges, target);
  QStringList operands;
  for (const CellRange& range : ranges) {
    const ReferenceFormula operand = Operand(frame, range, target);
    if (!operand.error.isEmpty()) return operand;
    operands << operand.text;
  }
  // Two single cells of the report itself give, for example, A1+B2.
  return {operands.join(u'+'), {}};
}

}  // namespace kq
