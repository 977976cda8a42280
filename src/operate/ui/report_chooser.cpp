/*
 * Lists the consolidated reports by number and name in a read-only grid with single-row selection,
 * and records the chosen number in reportNumber_. The OK button and a double click both go through
 * Choose, which accepts only when there is a current row; cancelling clears the number.
 */
#include "operate/ui/report_chooser.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "env/messages.h"
#include "env/ui/told_lookup.h"
#include "operate/report_lookups.h"

namespace kq {

ReportChooser::ReportChooser(QSqlDatabase db, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("选择合并报表"));
  grid_ = new QTableWidget(0, 2, this);
  grid_->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("名称")});
  grid_->setColumnWidth(0, 57);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->verticalHeader()->hide();
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  for (const CodeAndName& report : ValueOrTellFailure(ListConsolidatedReports(db))) {
    const int row = grid_->rowCount();
    grid_->insertRow(row);
    grid_->setItem(row, 0, new QTableWidgetItem(report.code));
    grid_->setItem(row, 1, new QTableWidgetItem(report.name));
  }
  // Starting on the first row lets OK choose at once, without a click.
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);

  auto* ok = new QPushButton(QStringLiteral("确 定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
  connect(ok, &QPushButton::clicked, this, &ReportChooser::Choose);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &ReportChooser::Choose);
  // Clearing keeps an empty reportNumber_ as the sign of a cancelled choice.
  connect(cancel, &QPushButton::clicked, this, [this] {
    reportNumber_.clear();
    reject();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  resize(420, 320);
}

void ReportChooser::Choose() {
  const int row = grid_->currentRow();
  if (row < 0 || grid_->item(row, 0) == nullptr) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("请选择报表"));
    return;
  }
  // Trimmed, so surrounding whitespace in the stored number does not reach the caller.
  reportNumber_ = grid_->item(row, 0)->text().trimmed();
  accept();
}

}  // namespace kq
