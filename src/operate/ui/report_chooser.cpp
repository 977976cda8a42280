#include "operate/ui/report_chooser.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

#include "env/database.h"
#include "env/messages.h"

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

  QSqlQuery query(db);
  if (OpenQuery(query, QStringLiteral("Select FHBB_NO, FHBB_NAME From TBB_HDBF ") + FilterSuffix(0)).isEmpty()) {
    while (query.next()) {
      const int row = grid_->rowCount();
      grid_->insertRow(row);
      grid_->setItem(row, 0, new QTableWidgetItem(query.value(0).toString()));
      grid_->setItem(row, 1, new QTableWidgetItem(query.value(1).toString()));
    }
  }
  if (grid_->rowCount() > 0) grid_->setCurrentCell(0, 0);

  auto* ok = new QPushButton(QStringLiteral("确 定"), this);
  auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
  connect(ok, &QPushButton::clicked, this, &ReportChooser::OKBtnClick);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, &ReportChooser::OKBtnClick);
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

void ReportChooser::OKBtnClick() {
  const int row = grid_->currentRow();
  if (row < 0 || grid_->item(row, 0) == nullptr) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("请选择报表"));
    return;
  }
  reportNumber_ = grid_->item(row, 0)->text().trimmed();
  accept();
}

}  // namespace kq
