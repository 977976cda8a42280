// The template, holding ratio and date commands of VoucherEditor: a new voucher from a template,
// the current voucher saved as a template, the holding ratios, and the voucher date of new lines.

#include <QToolButton>

#include "env/messages.h"
#include "vouchers/ui/holding_ratio_dialog.h"
#include "vouchers/ui/voucher_editor.h"
#include "vouchers/ui/voucher_dialogs.h"
#include "vouchers/ui/voucher_lines_model.h"
#include "vouchers/ui/data_grid.h"
#include "vouchers/voucher_errors.h"
#include "vouchers/voucher_rules.h"
#include "vouchers/voucher_templates.h"

namespace kq {

void VoucherEditor::ImportTemplate() {
  if (readOnly_) {
    ShowInfo(kVoucherCaption, QStringLiteral("本张凭证正被其他用户使用，不能导入模板！"));
    return;
  }
  if (!LeaveVoucher()) return;  // an unbalanced voucher keeps the user on it
  if (voucherNumber_ != kNewVoucher) ReclaimVoucher();
  if (ListTemplates(db_).empty()) {
    ShowInfo(kVoucherCaption, QStringLiteral("您还未制作任何凭证模板!"));
    return;
  }
  const QString chosen = ChooseTemplate();
  if (chosen.isEmpty()) {
    grid_->setFocus();
    return;
  }
  if (voucherNumber_ != kNewVoucher && !store_.release(voucherNumber_)) {
    ReportVoucherError(store_.lastSqlError());
  }
  const std::optional<QString> number = store_.importTemplate(chosen, voucherDate_);
  if (!number) {
    ReportVoucherError(store_.lastSqlError());
    ReclaimVoucher();
    return;
  }
  LoadVoucher(*number, Claim::Own);
}

void VoucherEditor::SaveAsTemplate() {
  if (readOnly_) {
    ShowInfo(kVoucherCaption, QStringLiteral("本张凭证正被其他用户使用，不能另存为模板！"));
    return;
  }
  const std::vector<VoucherLine> lines = store_.lines(voucherNumber_);
  if (lines.empty()) {
    ShowInfo(kVoucherCaption, QStringLiteral("此凭证未设置分录，不能另存为模板！"));
    return;
  }
  const std::optional<TemplateName> name =
      AskTemplateName(voucherNumber_ + u'M', lines.front().description.trimmed());
  if (!name || name->number.isEmpty() || name->description.isEmpty()) return;
  // The copy replaces the template of the typed spelling in one transaction; the other
  // spelling goes only once the copy stands.
  const bool saved = store_.copyLinesToTemplate(voucherNumber_, name->number, name->description) &&
                     RemoveOtherSpelling(db_, name->number);
  ShowInfo(kVoucherCaption, saved ? QStringLiteral("本凭证已成功保存为模板\"") + name->number + u'"'
                                  : QStringLiteral("对不起，未能成功保存模板！"));
}

void VoucherEditor::SetHoldingRatios() {
  HoldingRatioDialog dialog(db_, this);
  dialog.exec();
}

void VoucherEditor::ChooseVoucherDate() {
  const std::optional<QDate> date = AskVoucherDate(voucherDate_);
  if (!date) return;
  voucherDate_ = *date;
  fillStatusBar();
}

QString VoucherEditor::ChooseTemplate() {
  TemplateChooser dialog(db_, this);
  return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
}

std::optional<TemplateName> VoucherEditor::AskTemplateName(const QString& number, const QString& description) {
  TemplateNameDialog dialog(db_, number, description, this);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return TemplateName{dialog.templateNumber(), dialog.templateDescription()};
}

std::optional<QDate> VoucherEditor::AskVoucherDate(const QDate& date) {
  VoucherDateDialog dialog(date, this);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.date();
}

}  // namespace kq
