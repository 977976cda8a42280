#pragma once
// "抵销凭证建议": proposed elimination vouchers, each with its lines and how every amount was
// computed. Nothing is in the database until the accountant saves the checked vouchers;
// "放弃" closes without writing.

#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>
#include <vector>

#include "vouchers/proposed_vouchers.h"

class QTreeWidget;

namespace kq {

class ProposedVouchersDialog : public QDialog {
  Q_OBJECT

 public:
  ProposedVouchersDialog(QSqlDatabase db, std::vector<ProposedVoucher> vouchers, QWidget* parent = nullptr);

  QTreeWidget* tree() const { return tree_; }
  // "保存": writes every checked voucher as a new numbered voucher, says which numbers they got,
  // offers to open the voucher editor on the first, and closes; a refused voucher is shown and
  // the dialog stays with the unsaved ones checked.
  void SaveChecked();
  // "放弃".
  void Discard() { reject(); }
  const QStringList& savedNumbers() const { return saved_; }

 protected:
  // Seam: the voucher editor on a saved voucher (the real window in the dialog).
  virtual void OpenInVoucherEditor(const QString& number);

 private:
  QSqlDatabase db_;
  std::vector<ProposedVoucher> vouchers_;
  QTreeWidget* tree_ = nullptr;
  QStringList saved_;
};

// Shows the proposals (or says there are none) and lets the accountant save or discard them.
void ReviewProposedVouchers(QSqlDatabase db, std::vector<ProposedVoucher> vouchers, QWidget* parent);

}  // namespace kq
