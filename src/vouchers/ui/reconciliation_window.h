#pragma once
// "内部往来对账": the intercompany reconciliation of the operated unit and period, one row per
// reciprocal pair of member units with both sides, the difference and 相符/不符; importing a
// schedule, printing the list, and proposing the elimination vouchers of the matched rows.

#include <QDialog>
#include <QSqlDatabase>
#include <vector>

#include "operate/report_definition.h"
#include "vouchers/reconciliation.h"

class QLabel;
class QPrinter;
class QTableView;
class QStandardItemModel;

namespace kq {

class ReconciliationWindow : public QDialog {
  Q_OBJECT

 public:
  ReconciliationWindow(QSqlDatabase db, ReportDefinition report, QString unit, CurrentPeriod period,
                       QWidget* parent = nullptr);
  ~ReconciliationWindow() override;

  void Refresh();
  void ImportSchedule();   // "导入往来表..."
  void ProposeVouchers();  // "生成抵销凭证"
  void PrintPreview();     // "打印"
  int PrintList(QPrinter& printer) const;

  const std::vector<ReconciliationRow>& rows() const { return rows_; }
  QTableView* view() const { return view_; }

 protected:
  // Seam: the review of the proposals (the real dialog in the window).
  virtual void ReviewProposals(std::vector<ProposedVoucher> vouchers);

 private:
  QString Title() const;

  QSqlDatabase db_;
  ReportDefinition report_;
  QString unit_;
  CurrentPeriod period_;
  std::vector<ReconciliationRow> rows_;
  QStandardItemModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  QLabel* summary_ = nullptr;
};

}  // namespace kq
