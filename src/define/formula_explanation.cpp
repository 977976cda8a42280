/*
 * Turns a formula into words. ExplainFormula splits the body at its operators and hands each
 * operand to ExplainOperand, which picks one handler per operand. Fetch calls are described by
 * their fetch expression. CHOOSE calls that fetch another report's data become "取报表数据(...)"
 * through ExplainReportReference. SUM calls become "求和(...)", and a plain cell reference becomes
 * that cell's description. When a reference names another report, that report's frame is read from
 * TBB_DBF into a scratch Workbook so its cells can be described by id.
 */
#include <QSqlQuery>
#include <QVariant>
#include <exception>

#include "calc/formula_syntax.h"
#include "calc/report_reference.h"
#include "define/formula_operands.h"
#include "define/formula_services.h"
#include "env/database.h"
#include "fetch/fetch_explainer.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// An empty unit argument means the unit being operated.
QString UnitText(const QString& unit) { return unit.isEmpty() ? QStringLiteral("本单位") : UnitName(unit); }

QString ReferencePrefix(const QString& name, const QString& unit, int kindIndex, const QString& period,
                        ServiceSet set) {
  // Everything up to the cells. For name "X" and an empty unit it gives "取报表数据( [X], 本单位, <period
  // name>, ".
  return u"取报表数据( ["_s + name + u"], "_s + UnitText(unit) + u", "_s + PeriodName(kindIndex, period, set) + u", "_s;
}

// A reference to another report: its frame is loaded into a scratch book to describe the cells.
QString ExplainOtherReport(const ExplainContext& context, const QString& report, const QString& cells,
                           const QString& unit, const QString& period) {
  QSqlQuery query(ReportDatabase());
  query.setForwardOnly(true);
  // A failed query or an unknown report gives a fixed text without unit or period. A frame that
  // fails to load still keeps the prefix.
  if (!OpenQuery(query,
                 QStringLiteral("SELECT FBB_NAME, FBB_DKIND, FBB_RCOU, FBB_CCOU, FBB_FRAME FROM TBB_DBF WHERE FBB_NO = ?"),
                 {report})
           .ok() ||
      !query.next())
    return QStringLiteral("取报表数据( [未知项] )");
  const QString prefix = ReferencePrefix(query.value(0).toString().trimmed(), unit,
                                         PeriodKindIndex(query.value(1).toString()), period, context.set);
  Workbook frame;
  try {
    LoadFrameFromBytes(frame, query.value(4).toByteArray());
  } catch (const std::exception&) {
    return prefix + u"[未知项] )"_s;
  }
  Worksheet& face = frame.worksheet(kFaceSheet);
  // The stored counts set the face's extent only when positive, so cell lookups see the stored
  // report area.
  if (const int rows = query.value(2).toInt(); rows > 0) face.setMaxRow(rows);
  if (const int columns = query.value(3).toInt(); columns > 0) face.setMaxCol(columns);
  // Cell ids are looked up in the other report's frame with ReportSide::Base.
  return prefix + DescribeCellById(frame, cells, report, ReportSide::Base, context.set) + u" )"_s;
}

// Cells of the report itself: "SUM(<range>)", an address, or a cell id of the edited report.
QString DescribeOwnCells(const ExplainContext& context, const QString& cells) {
  const QString upper = cells.toUpper();
  // Matched case-insensitively. The inner text drops the four-character prefix and the closing
  // parenthesis, so "SUM(B3:B5)" gives "B3:B5".
  if (upper.startsWith(u"SUM("_s) && upper.endsWith(u')'))
    return DescribeRange(context.book, cells.mid(4, cells.size() - 5).trimmed(), context.set);
  // A text that is not a valid address (a default CellPlace) is taken as a cell id of the edited
  // report.
  if (const CellPlace place = AddressToPosition(cells); place != CellPlace{})
    return DescribeCell(context.book, place.row, place.column, context.set);
  return DescribeCellById(context.book, cells, context.report, ReportSide::Consolidated, context.set);
}

QString ExplainChooseCalls(const ExplainContext& context, const QString& operand) {
  return ReplaceCalls(operand, QStringLiteral("CHOOSE"), [&](const CallSpan& call) {
    const QString text = operand.mid(call.nameStart, call.close - call.nameStart + 1);
    // Column operations, system parameters and business data read as they are written.
    if (ReportReferenceSlots(text)[0] != u"它表数据"_s) return text;
    return ExplainReportReference(context, text);
  });
}

QString ExplainSumCalls(const ExplainContext& context, const QString& operand) {
  return ReplaceCalls(operand, QStringLiteral("SUM"), [&](const CallSpan& call) {
    QStringList ranges;
    for (const QString& argument : CallArguments(operand, call))
      ranges << DescribeRange(context.book, argument.trimmed(), context.set);
    // Each argument of a SUM call is described as a range, and the descriptions are joined with "
    // + ".
    return u"求和( "_s + ranges.join(QStringLiteral(" + ")) + u" )"_s;
  });
}

// Each N("...") or T("...") call reads as the description of its fetch expression.
QString ExplainFetchCalls(const QString& operand) {
  QString text = operand;
  for (const QString name : {QStringLiteral("N"), QStringLiteral("T")}) {
    // N calls are replaced first and then T calls in the result. Each pass reads spans from
    // `current`, the text the call positions refer to.
    const QString current = text;
    text = ReplaceCalls(current, name, [&](const CallSpan& call) {
      // The expression is the first literal inside the call's parentheses; a call without one is
      // explained from an empty string.
      const std::optional<QString> expression = FirstLiteral(current.mid(call.open, call.close - call.open + 1));
      return ExplainFetch(expression.value_or(QString()));
    });
  }
  return text;
}

QString ExplainOperand(const ExplainContext& context, const QString& operand) {
  // The first matching kind decides how the whole operand is handled: fetch calls, then CHOOSE,
  // then SUM.
  if (ContainsFetchCall(operand)) return ExplainFetchCalls(operand);
  if (operand.contains(u"CHOOSE("_s, Qt::CaseInsensitive)) return ExplainChooseCalls(context, operand);
  if (operand.contains(u"SUM("_s, Qt::CaseInsensitive)) return ExplainSumCalls(context, operand);
  const BareOperand bare = StripGrouping(operand);
  // Numbers, quoted literals and operands that are only parentheses are returned as written.
  if (bare.core.isEmpty() || IsNumberText(bare.core) || bare.core.contains(u'"')) return operand;
  // The "$" signs are dropped so "$B$3" is read as B3. The grouping parentheses are put back
  // around the description, so "(B3" becomes "(" plus B3's description.
  const CellPlace place = AddressToPosition(QString(bare.core).remove(u'$'));
  return bare.before + DescribeCell(context.book, place.row, place.column, context.set) + bare.after;
}

}  // namespace

QString ExplainReportReference(const ExplainContext& context, const QString& callText) {
  const ReferenceSlots arguments = ReportReferenceSlots(callText);
  // Slots 2 to 5 hold the report, cells, unit and period. An empty report means the base report,
  // described with the edited report's time kind.
  const QString report = arguments[2].trimmed();
  const QString cells = arguments[3].trimmed();
  const QString unit = arguments[4].trimmed();
  const QString period = arguments[5].trimmed();
  if (!report.isEmpty()) return ExplainOtherReport(context, report, cells, unit, period);
  return ReferencePrefix(ReportName(context.baseReport), unit, PeriodKindIndex(context.periodKind), period,
                         context.set) +
         DescribeOwnCells(context, cells) + u" )"_s;
}

QString ExplainFormula(const ExplainContext& context, const QString& formula) {
  // A leading "=" is dropped. The first piece has a null operator, so nothing is prepended before
  // the first operand.
  const QString body = formula.startsWith(u'=') ? formula.mid(1) : formula;
  QString text;
  for (const FormulaPiece& piece : SplitAtOperators(body)) {
    if (!piece.op.isNull()) text += piece.op;
    text += ExplainOperand(context, piece.operand);
  }
  return text;
}

}  // namespace kq
