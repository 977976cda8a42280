/*
 * Expand rewrites a check side into an ExpandedSide. Coefficients are dropped, and own JH calls
 * become DZJH calls for the audited unit and period. Each DZJH call is then resolved and read
 * through CheckData: scalar calls become amount text, and vector calls stay as call text with
 * their values recorded.
 */
#include "calc/audit/side_expansion.h"

#include "calc/period.h"
#include "calc/report_reference.h"

namespace kq {

QString SideExpander::PeriodKind(const QString& report) const {
  const QString kind = data_.KindCode(report);
  // Only a report with no row gets "Y", since KindCode gives "R" for an empty stored kind.
  return kind.isEmpty() ? QStringLiteral("Y") : kind;
}

ExpandedSide SideExpander::Expand(const QString& side) const {
  const QString own = ExpandOwnCalls(RemoveCoefficients(side), unit_, [this](const QString& report) {
    return AuditPeriodToken(PeriodKind(report), period_.p0, period_.p1, period_.p2);
  });
  const AuditPeriod current{ReportKindFromCode(period_.kindCode).value_or(ReportKind::Monthly), period_.p0,
                            period_.p1, period_.p2};
  const ReportKindLookup kinds = [this](const QString& report) { return data_.KindCode(report); };

  ExpandedSide expanded;
  expanded.text = ReplaceDataCalls(own, [&](const DataCall& call) -> QString {
    // An empty unit argument means the audited unit.
    const QString unit = call.unit.isEmpty() ? unit_ : call.unit;
    const PeriodResolution period = ResolveAuditPeriod(call.report, call.period, current, kinds);
    if (!period.ok()) return QString::fromLatin1(kUnresolvedCall);
    const CheckCells cells = ParseCheckCells(call.cells);
    if (cells.vector == VectorKind::None) {
      return AmountText(data_.Sum(call.report, unit, *period.selection, data_.CellIds(call.report, cells.pieces)));
    }
    ExpandedSide::VectorCall vector;
    // The call is rewritten with the resolved unit but with the period as written; this text stays
    // in `text` to identify the vector.
    vector.callText = QStringLiteral("DZJH(%1,%2,%3,%4)").arg(call.report, UnitArgument(unit), call.period, call.cells);
    vector.kind = cells.vector;
    for (const auto& [position, value] : data_.Vector(call.report, unit, *period.selection, cells.vector, cells.index))
      vector.values[position] = AmountText(value);
    expanded.vectors.push_back(vector);
    return vector.callText;
  });
  return expanded;
}

}  // namespace kq
