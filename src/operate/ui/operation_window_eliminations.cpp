// Proposed eliminations of the operated unit and period: investment against equity from the
// holding ratios, and the intercompany reconciliation. Proposals are only written when the
// accountant saves them in their review.

#include "env/messages.h"
#include "operate/ui/operation_window.h"
#include "vouchers/equity_proposals.h"
#include "vouchers/ui/proposed_vouchers_dialog.h"
#include "vouchers/ui/reconciliation_window.h"

namespace kq {

void OperationWindow::ProposeEliminations() {
  const ReportOperation& operation = *operation_;
  Result<std::vector<ProposedVoucher>> vouchers =
      ProposeEquityEliminations(db_, operation.definition(), operation.unit(), operation.period());
  if (!vouchers) return ShowWarning(kPromptCaption, vouchers.error());
  ReviewProposedVouchers(db_, std::move(*vouchers), this);
}

void OperationWindow::ReconcileIntercompany() {
  const ReportOperation& operation = *operation_;
  ReconciliationWindow window(db_, operation.definition(), operation.unit(), operation.period(), this);
  window.exec();
}

}  // namespace kq
