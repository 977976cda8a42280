#pragma once
// Reconciliation of the intercompany schedule for a consolidating unit and period: for every
// reciprocal pair of the report and every two member units that report either side, the first
// unit's figure of the pair's item against the counterparty's figure of the counter item.
// Matched pairs can be eliminated by proposed vouchers.

#include <QSqlDatabase>
#include <vector>

#include "env/result.h"
#include "operate/report_definition.h"
#include "vouchers/intercompany.h"
#include "vouchers/proposed_vouchers.h"

namespace kq {

struct ReconciliationRow {
  ReciprocalPair pair;
  QString unit;          // reports pair.item against counterparty
  QString counterparty;  // reports pair.counterItem against unit
  Amount amount = 0;
  Amount counterAmount = 0;
  Amount difference() const { return amount - counterAmount; }
  bool matched() const { return (difference() < 0 ? -difference() : difference()) <= pair.tolerance; }
};

// Ordered by the pair's item, then unit and counterparty.
Result<std::vector<ReconciliationRow>> Reconcile(QSqlDatabase db, const ReportDefinition& report, const QString& unit,
                                                 const CurrentPeriod& period);

// One voucher per matched row with a figure: the first side's amount, as the pair posts it.
std::vector<ProposedVoucher> ProposeIntercompanyEliminations(const ReportDefinition& report,
                                                            const std::vector<ReconciliationRow>& rows,
                                                            const CurrentPeriod& period);

}  // namespace kq
