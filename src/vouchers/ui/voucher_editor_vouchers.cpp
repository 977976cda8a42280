// The voucher commands of VoucherEditor: showing, claiming, leaving, moving between, creating,
// deleting and printing vouchers.

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "env/messages.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "print/ui/print_preview_dialog.h"
#include "vouchers/amount_text.h"
#include "vouchers/period_text.h"
#include "vouchers/ui/voucher_editor.h"
#include "vouchers/ui/voucher_lines_model.h"
#include "vouchers/ui/data_grid.h"
#include "vouchers/voucher_print.h"
#include "vouchers/voucher_errors.h"
#include "vouchers/voucher_rules.h"

namespace kq {

// Moves the editor between stored vouchers and keeps the voucher list, the read-only state and the
// database claim of the shown voucher in step. LoadVoucher is the one path that shows a voucher:
// it refreshes the number list, selects the entry, claims the voucher through ClaimVoucher, and
// fills the lines model and the description. Each command that leaves the shown voucher first
// calls LeaveVoucher, which drops the pending grid line, releases the claim and checks the
// balance; on false the command stops and the voucher is claimed again. ClaimVoucher and
// LeaveVoucher skip the kNewVoucher placeholder, which stands for a voucher not stored yet.
// Closing and rejecting the window go through the same check.
void VoucherEditor::showFirstVoucher() {
  // The editor starts read-only; only ClaimVoucher, reached through LoadVoucher, can make it
  // editable again.
  setReadOnly(true);
  for (int panel : {0, 1}) panels_[panel]->clear();
  RefreshVoucherList();
  const QStringList numbers = store_.voucherNumbers();
  if (numbers.isEmpty()) {
    LoadVoucher(kNewVoucher, Claim::Test);
    return;
  }
  const std::vector<VoucherLine> lines = store_.lines(numbers.last());
  // The caption frame comes from the report of the last voucher's first line and is set before
  // that voucher loads; a voucher without lines leaves the frame as it was.
  if (!lines.empty()) captions_.loadFrame(lines.front().report);
  LoadVoucher(numbers.last(), Claim::Test);
}

void VoucherEditor::RefreshVoucherList() {
  const QStringList numbers = store_.voucherNumbers();
  voucherList_->clear();
  voucherList_->addItems(numbers);
  // These three buttons need at least one stored voucher, so an empty store disables them.
  for (const char* name : {"deleteVoucherButton", "previousVoucherButton", "nextVoucherButton"}) {
    button(QString::fromLatin1(name))->setEnabled(!numbers.isEmpty());
  }
  // With no stored voucher the list holds only the placeholder and the editor is moved onto it.
  if (numbers.isEmpty()) {
    voucherList_->addItem(kNewVoucher);
    voucherNumber_ = kNewVoucher;
  }
}

// Claim::Test gives up on a voucher held elsewhere: false, and the editor stays read-only. Any
// other outcome, even a failed claim after its error is shown, leaves the editor editable. The
// placeholder returns true without touching the store.
bool VoucherEditor::ClaimVoucher(Claim claim) {
  setReadOnly(false);
  if (voucherNumber_ == kNewVoucher) return true;
  const VoucherClaim claimed = store_.claim(voucherNumber_);
  if (claim == Claim::Test && claimed == VoucherClaim::HeldElsewhere) {
    setReadOnly(true);
    return false;
  }
  if (claimed == VoucherClaim::Failed) ReportVoucherError(store_.lastSqlError());
  return true;
}

// Used after LeaveVoucher has released the claim but the user must stay; a failed claim is
// reported, yet the editor still becomes editable.
void VoucherEditor::ReclaimVoucher() {
  if (store_.claim(voucherNumber_) == VoucherClaim::Failed) ReportVoucherError(store_.lastSqlError());
  setReadOnly(false);
}

void VoucherEditor::LoadVoucher(const QString& number, Claim claim, bool toFirstLine) {
  voucherNumber_ = number;
  RefreshVoucherList();
  const int listed = voucherList_->findText(number);
  // A number missing from the refreshed list is shown as an appended placeholder entry and
  // selected.
  if (listed < 0) {
    voucherList_->addItem(kNewVoucher);
    voucherList_->setCurrentIndex(voucherList_->count() - 1);
  } else {
    voucherList_->setCurrentIndex(listed);
  }
  const bool editable = ClaimVoucher(claim);
  // firstLoad_ keeps the read-only notice from appearing for the first voucher the window shows.
  if (!editable && !firstLoad_) ShowInfo(kVoucherCaption, kVoucherReadOnlyMessage);
  firstLoad_ = false;
  const std::vector<VoucherLine> lines = number == kNewVoucher ? std::vector<VoucherLine>{} : store_.lines(number);
  model_->setLines(lines);
  // The placeholder without lines keeps the typed description, so NewVoucher clears the field
  // first; a stored voucher without lines shows an empty one.
  descriptionField_->setText(lines.empty() ? (number == kNewVoucher ? descriptionField_->text() : QString()) : lines.front().description);
  if (model_->lineCount() > 0) {
    // toFirstLine selects row 0; otherwise the last line is current, e.g. three lines select row
    // 2.
    const int row = toFirstLine ? 0 : model_->lineCount() - 1;
    grid_->setCurrentIndex(model_->index(row, 0));
  }
  fillStatusBar();
  showLineNames();
  if (descriptionField_->text().trimmed().isEmpty()) descriptionField_->setFocus();
}

bool VoucherEditor::LeaveVoucher() {
  // The pending line's unposted edits are dropped on every leave, even one that is then refused.
  model_->cancelPending();
  if (readOnly_ || voucherNumber_ == kNewVoucher) return true;
  if (!store_.release(voucherNumber_)) ReportVoucherError(store_.lastSqlError());
  // The check runs after the release, so both refusing outcomes must claim the voucher again
  // before returning false.
  const CheckResult result = CheckVoucher(store_, voucherNumber_);
  switch (result) {
    case CheckResult::Balanced:
    case CheckResult::Empty:
      return true;
    case CheckResult::Unbalanced:
      ShowInfo(kVoucherCaption, QStringLiteral("当前凭证借贷金额不平衡！"));
      grid_->FocusColumn(QStringLiteral("FPZ_AMT"));
      ReclaimVoucher();
      return false;
    case CheckResult::Refused:
      // The voucher stays with this window: it is still shown for editing.
      LoadVoucher(voucherNumber_, Claim::Own);
      ReclaimVoucher();
      return false;
  }
  return false;
}

void VoucherEditor::NewVoucher() {
  // The placeholder needs no leave check; there is nothing stored to release or balance.
  if (voucherNumber_ != kNewVoucher && !LeaveVoucher()) return;
  descriptionField_->clear();
  LoadVoucher(kNewVoucher, Claim::Own);
  descriptionField_->setFocus();
  setReadOnly(false);
}

void VoucherEditor::DeleteVoucher() {
  if (readOnly_) {
    ShowInfo(kVoucherCaption, QStringLiteral("本张凭证正被其他用户使用，不能删除！"));
    return;
  }
  if (!AskYesNo(kVoucherCaption, QStringLiteral("您是否确定要删除当前凭证？"))) return;
  model_->cancelPending();
  // The placeholder is not in the store, so deleting it only drops the pending line and reloads.
  if (voucherNumber_ != kNewVoucher && !store_.deleteVoucher(voucherNumber_)) {
    ReportVoucherError(store_.lastSqlError());
    return;
  }
  const QStringList numbers = store_.voucherNumbers();
  // After a delete the first stored voucher is shown, not the neighbour of the deleted one.
  LoadVoucher(numbers.isEmpty() ? kNewVoucher : numbers.first(), Claim::Test);
}

void VoucherEditor::PreviousVoucher() {
  if (!LeaveVoucher()) return;
  const QStringList numbers = store_.voucherNumbers();
  if (numbers.isEmpty()) return;
  // From the placeholder, Previous goes to the last stored voucher.
  if (voucherNumber_ == kNewVoucher) {
    LoadVoucher(numbers.last(), Claim::Test);
    return;
  }
  const qsizetype at = numbers.indexOf(voucherNumber_);
  if (at == 0) {
    ShowInfo(kVoucherCaption, QStringLiteral("当前凭证为第一张凭证！"));
    ReclaimVoucher();
    return;
  }
  // A number no longer listed falls back to the last voucher; otherwise, e.g. with A, B, C shown
  // at B (index 1), A is loaded.
  LoadVoucher(at < 0 ? numbers.last() : numbers[at - 1], Claim::Test);
}

void VoucherEditor::NextVoucher() {
  if (!LeaveVoucher()) return;
  // Next from the placeholder does nothing.
  if (voucherNumber_ == kNewVoucher) return;
  const QStringList numbers = store_.voucherNumbers();
  const qsizetype at = numbers.indexOf(voucherNumber_);
  // A number no longer listed falls back to the first voucher.
  if (at < 0) {
    if (!numbers.isEmpty()) LoadVoucher(numbers.first(), Claim::Test);
    return;
  }
  if (at == numbers.size() - 1) {
    ShowInfo(kVoucherCaption, QStringLiteral("当前凭证为最后一张凭证！"));
    ReclaimVoucher();
    return;
  }
  LoadVoucher(numbers[at + 1], Claim::Test);
}

void VoucherEditor::ChooseVoucher(const QString& number) {
  if (number == voucherNumber_) return;
  if (!LeaveVoucher()) {
    // The combo box has already moved to the chosen entry, so it is put back on the voucher still
    // shown.
    voucherList_->setCurrentIndex(voucherList_->findText(voucherNumber_));
    return;
  }
  LoadVoucher(number, Claim::Test);
}

void VoucherEditor::PrintPreview() {
  const std::vector<VoucherLine> lines = store_.lines(voucherNumber_);
  if (lines.empty()) {
    ShowInfo(kVoucherCaption, QStringLiteral("本张凭证无分录可供打印！！"));
    return;
  }
  std::vector<PrintedLine> printed;
  for (const VoucherLine& line : lines) {
    // The period text depends on the report's period kind and on voucherDate_.
    printed.push_back({DirectionText(line.direction), line.report, captions_.caption(line.report, line.item), line.unit,
                       FormatAmount(line.amount), PeriodText(store_.periodKind(line.report), line, voucherDate_)});
  }
  const VoucherTotals totals = TotalsOf(lines);
  // Each preview replaces the previous workbook in printBook_; the dialog reads it while it is
  // open.
  printBook_ = std::make_unique<Workbook>();
  FillPrintBook(*printBook_, voucherNumber_, lines.front().description, printed,
                {FormatAmount(totals.debit), FormatAmount(totals.credit)});
  ShowPrintPreview(*printBook_);
}

void VoucherEditor::ShowPrintPreview(const Workbook& book) {
  PrintPreviewDialog preview(book, this);
  preview.exec();
}

void VoucherEditor::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open on a voucher that may not be left.
  if (!LeaveVoucher()) {
    event->ignore();
    return;
  }
  // closing_ lets reject, which QDialog::closeEvent can call, skip a second LeaveVoucher.
  closing_ = true;
  QDialog::closeEvent(event);
}

void VoucherEditor::reject() {
  // Escape and other rejects run the leave check too, unless the window is already closing.
  if (!closing_ && !LeaveVoucher()) return;
  closing_ = true;
  QDialog::reject();
}

}  // namespace kq
