/*
 * Lays out the results of a batch close in a read-only table with eight columns and one row per
 * CloseLine, above a Close button that rejects the dialog.
 */
#include "operate/ui/close_result_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kq {

CloseResultDialog::CloseResultDialog(const std::vector<CloseLine>& lines, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("批量合并结果"));
  const QStringList headers{QStringLiteral("单位"),     QStringLiteral("名称"),     QStringLiteral("期间"),
                            QStringLiteral("审核通过"), QStringLiteral("审核未通过"), QStringLiteral("平衡检查"),
                            QStringLiteral("用时(毫秒)"), QStringLiteral("结果")};
  table_ = new QTableWidget(int(lines.size()), int(headers.size()), this);
  table_->setHorizontalHeaderLabels(headers);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  for (int row = 0; row < int(lines.size()); ++row) {
    const CloseLine& line = lines[row];
    // A line with an error text counts as not run. Its check counts and balance verdict stay
    // blank, and the result column shows the error instead of "完成". Unit, name, period and elapsed
    // time are shown either way.
    const bool ran = line.error.isEmpty();
    const QStringList cells{line.unit,
                            line.unitName,
                            line.period,
                            ran ? QString::number(line.checksPassed) : QString(),
                            ran ? QString::number(line.checksFailed) : QString(),
                            ran ? BalanceVerdictText(line.balance) : QString(),
                            QString::number(line.milliseconds),
                            ran ? QStringLiteral("完成") : line.error};
    // The table takes ownership of each item created here.
    for (int col = 0; col < cells.size(); ++col) table_->setItem(row, col, new QTableWidgetItem(cells[col]));
  }
  // Columns are sized only after all rows are filled, so the widths fit the longest text.
  table_->resizeColumnsToContents();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addWidget(buttons);
  resize(760, 360);
}

}  // namespace kq
