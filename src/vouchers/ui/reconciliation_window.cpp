/*
 * Reconciles intercompany pairs for one report, unit and period. Refresh runs Reconcile and lists
 * each pair with both amounts, the difference and the result, with mismatches in red and a count
 * summary. ImportSchedule loads an intercompany file and refreshes. ProposeVouchers turns rows_
 * into proposals for the review dialog. PrintPreview prints the table. rows_ is only as current as
 * the last Refresh.
 */
#include "vouchers/ui/reconciliation_window.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "env/messages.h"
#include "print/ui/grid_printing.h"
#include "vouchers/amount_text.h"
#include "vouchers/intercompany_file.h"
#include "vouchers/ui/proposed_vouchers_dialog.h"

namespace kq {

ReconciliationWindow::ReconciliationWindow(QSqlDatabase db, ReportDefinition report, QString unit, CurrentPeriod period,
                                           QWidget* parent)
    : QDialog(parent), db_(std::move(db)), report_(std::move(report)), unit_(std::move(unit)), period_(period) {
  setWindowTitle(QStringLiteral("内部往来对账"));
  resize(900, 480);
  auto* layout = new QVBoxLayout(this);
  summary_ = new QLabel(this);
  layout->addWidget(summary_);
  model_ = new QStandardItemModel(0, 8, this);
  model_->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("单位"), QStringLiteral("金额"),
                                     QStringLiteral("对方项目"), QStringLiteral("对方单位"), QStringLiteral("对方金额"),
                                     QStringLiteral("差额"), QStringLiteral("结果")});
  view_ = new QTableView(this);
  view_->setModel(model_);
  // The table is read-only; rows change only through Refresh.
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(view_);
  auto* buttons = new QDialogButtonBox(this);
  const auto add = [&](const QString& caption, void (ReconciliationWindow::*slot)()) {
    connect(buttons->addButton(caption, QDialogButtonBox::ActionRole), &QPushButton::clicked, this, slot);
  };
  add(QStringLiteral("导入往来表..."), &ReconciliationWindow::ImportSchedule);
  add(QStringLiteral("生成抵销凭证"), &ReconciliationWindow::ProposeVouchers);
  add(QStringLiteral("打印"), &ReconciliationWindow::PrintPreview);
  connect(buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
          &QDialog::reject);
  layout->addWidget(buttons);
  // The table is filled once at construction.
  Refresh();
}

ReconciliationWindow::~ReconciliationWindow() = default;

QString ReconciliationWindow::Title() const {
  // The title combines the report name, unit code and year, and is also used as the print title.
  return QStringLiteral("%1 单位[%2] %3年 内部往来对账").arg(report_.name, unit_).arg(period_.year);
}

void ReconciliationWindow::Refresh() {
  // The model is cleared before the query, so a failed query leaves an empty table.
  model_->removeRows(0, model_->rowCount());
  Result<std::vector<ReconciliationRow>> rows = Reconcile(db_, report_, unit_, period_);
  // On failure rows_ is emptied, so a later ProposeVouchers gets no rows, and the summary shows
  // the error.
  rows_ = rows.ok() ? std::move(*rows) : std::vector<ReconciliationRow>{};
  int mismatched = 0;
  for (const ReconciliationRow& row : rows_) {
    if (!row.matched()) ++mismatched;
    QList<QStandardItem*> cells;
    // The cell order must match the header labels above.
    for (const QString& text : {row.pair.item, row.unit, FormatAmount(row.amount), row.pair.counterItem, row.counterparty,
                                FormatAmount(row.counterAmount), FormatAmount(row.difference()),
                                row.matched() ? QStringLiteral("相符") : QStringLiteral("不符")})
      cells << new QStandardItem(text);
    // The amount, counterpart amount and difference columns are right-aligned.
    for (int col : {2, 5, 6}) cells[col]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the result cell of a mismatched pair is red.
    if (!row.matched()) cells.back()->setForeground(Qt::red);
    model_->appendRow(cells);
  }
  view_->resizeColumnsToContents();
  // For example, 12 pairs with 2 mismatches give "…：共12对，不符2对".
  summary_->setText(rows.ok() ? Title() + QStringLiteral("：共%1对，不符%2对").arg(rows_.size()).arg(mismatched)
                              : rows.error());
}

void ReconciliationWindow::ImportSchedule() {
  const std::optional<QString> file =
      CurrentMessageSink().openFileName(QStringLiteral("导入内部往来表"), QStringLiteral("Excel文件 (*.xlsx)"));
  // Cancelling the file choice does nothing.
  if (!file) return;
  const Result<int> imported = ImportIntercompanyFile(db_, *file);
  // A failed import shows a warning and leaves the table as it was.
  if (!imported) return ShowWarning(kPromptCaption, imported.error());
  ShowInfo(kPromptCaption, QStringLiteral("已导入%1条内部往来").arg(*imported));
  Refresh();
}

// The proposals use rows_ from the last Refresh, without running a new query.
void ReconciliationWindow::ProposeVouchers() { ReviewProposals(ProposeIntercompanyEliminations(report_, rows_, period_)); }

void ReconciliationWindow::ReviewProposals(std::vector<ProposedVoucher> vouchers) {
  // An empty proposal list only shows a message.
  ReviewProposedVouchers(db_, std::move(vouchers), this);
}

int ReconciliationWindow::PrintList(QPrinter& printer) const { return PrintTableView(*view_, printer, Title()); }

void ReconciliationWindow::PrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  // The preview asks for pages whenever it needs them; each request prints the current view to the
  // printer it is given.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) { PrintList(*target); });
  preview.exec();
}

}  // namespace kq
