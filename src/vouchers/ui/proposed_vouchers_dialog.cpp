/*
 * Lists proposed vouchers as a tree. Each voucher is a checked top row with its description, date,
 * debit total and both totals. Its lines are children showing direction, item address and code,
 * unit, amount and explanation. SaveChecked writes the checked vouchers in tree order through
 * SaveProposedVoucher. Top-level index i always refers to vouchers_[i], because the tree is built
 * from vouchers_ in the same order.
 */
#include "vouchers/ui/proposed_vouchers_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "env/messages.h"
#include "vouchers/amount_text.h"
#include "vouchers/item_reference.h"
#include "vouchers/ui/voucher_editor.h"

namespace kq {

ProposedVouchersDialog::ProposedVouchersDialog(QSqlDatabase db, std::vector<ProposedVoucher> vouchers, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), vouchers_(std::move(vouchers)) {
  setWindowTitle(QStringLiteral("抵销凭证建议"));
  resize(1000, 500);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("以下凭证尚未保存。勾选要保存的凭证后按“保存”，按“放弃”则不写入任何凭证。"), this));
  tree_ = new QTreeWidget(this);
  tree_->setHeaderLabels({QStringLiteral("摘要 / 方向"), QStringLiteral("项目"), QStringLiteral("单位"),
                          QStringLiteral("金额"), QStringLiteral("计算")});
  for (const ProposedVoucher& voucher : vouchers_) {
    const VoucherTotals totals = TotalsOf(voucher);
    // Column 2 holds the date until the voucher is saved; then it shows the voucher number
    // instead.
    auto* top = new QTreeWidgetItem(tree_, {voucher.description, QString(), voucher.date.toString(u"yyyy-MM-dd"),
                                           FormatAmount(totals.debit),
                                           QStringLiteral("借方合计 %1，贷方合计 %2").arg(FormatAmount(totals.debit),
                                                                                   FormatAmount(totals.credit))});
    top->setCheckState(0, Qt::Checked);
    for (const ProposedLine& line : voucher.lines) {
      const LineEntry& entry = line.entry;
      auto* child = new QTreeWidgetItem(top, {DirectionText(entry.direction),
                                              ItemAddress(db_, entry.report, entry.item) + u'(' + entry.item + u')',
                                              entry.unit, FormatAmount(entry.amount), line.explanation});
      child->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    top->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
  }
  tree_->expandAll();
  // Only the first four columns fit their contents; the calculation column is left as is.
  for (int col = 0; col < 4; ++col) tree_->resizeColumnToContents(col);
  layout->addWidget(tree_);
  auto* buttons = new QDialogButtonBox(this);
  connect(buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole), &QPushButton::clicked, this,
          &ProposedVouchersDialog::SaveChecked);
  connect(buttons->addButton(QStringLiteral("放弃"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
          &ProposedVouchersDialog::Discard);
  layout->addWidget(buttons);
}

void ProposedVouchersDialog::SaveChecked() {
  QStringList numbers;
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = tree_->topLevelItem(i);
    // Unchecked vouchers are skipped, including those saved in an earlier attempt, which were
    // unchecked then.
    if (top->checkState(0) != Qt::Checked) continue;
    const Result<QString> number = SaveProposedVoucher(db_, vouchers_[i]);
    // At the first failure, the numbers saved in this pass are reported, then the failing
    // voucher's description and error. The dialog stays open, and later vouchers are not tried.
    if (!number) {
      if (!numbers.isEmpty()) ShowInfo(kPromptCaption, QStringLiteral("已保存凭证 %1").arg(numbers.join(u'、')));
      ShowWarning(kPromptCaption, vouchers_[i].description + u'\n' + number.error());
      return;
    }
    // A saved voucher is not saved twice when the accountant tries again.
    top->setCheckState(0, Qt::Unchecked);
    top->setText(2, *number);
    numbers << *number;
    // saved_ gathers numbers across every attempt, while numbers holds only this pass.
    saved_ << *number;
  }
  // The dialog is accepted before the question; the editor opens only on the first number saved in
  // this pass.
  accept();
  if (!numbers.isEmpty() &&
      AskYesNo(kPromptCaption, QStringLiteral("已保存凭证 %1。\n是否在抵销凭证编辑窗口中查看？").arg(numbers.join(u'、'))))
    OpenInVoucherEditor(numbers.front());
}

void ProposedVouchersDialog::OpenInVoucherEditor(const QString& number) {
  // The editor's parent is this dialog's parent, not the dialog itself.
  VoucherEditor editor(db_, parentWidget());
  editor.ChooseVoucher(number);
  editor.exec();
}

void ReviewProposedVouchers(QSqlDatabase db, std::vector<ProposedVoucher> vouchers, QWidget* parent) {
  // An empty list shows a message and never opens the dialog.
  if (vouchers.empty()) return ShowInfo(kPromptCaption, QStringLiteral("没有可生成的抵销凭证"));
  ProposedVouchersDialog dialog(std::move(db), std::move(vouchers), parent);
  dialog.exec();
}

}  // namespace kq
