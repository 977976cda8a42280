#pragma once
// Investment against equity: for every subsidiary in the holding ratios whose parent is also
// a member of the operated unit, a proposed voucher that debits the subsidiary's equity items
// (its base figures of the period), credits the parent's long-term investment and the
// minority's share, and puts what is left on the author's difference item.
//
// The investment is the parent's own figure when the parent holds only this subsidiary in the
// group; otherwise (or without a figure) it is the parent's share of the equity, taken as
// equity − minority so that the rounding cent stays on the investment line. With the
// parent's figure, the difference item takes the rounding with the difference.

#include <QSqlDatabase>
#include <vector>

#include "env/result.h"
#include "operate/report_definition.h"
#include "vouchers/proposed_vouchers.h"

namespace kq {

Result<std::vector<ProposedVoucher>> ProposeEquityEliminations(QSqlDatabase db, const ReportDefinition& report,
                                                               const QString& unit, const CurrentPeriod& period);

// Holding percentages in ten-thousandths of a percent, the scale of Amount: 80 % is 800000.
inline constexpr qint64 kWholeHolding = 1000000;

}  // namespace kq
