/*
 * Builds a modal picker over a list of code and name pairs and hands back the chosen pair. Pick
 * reads units or consolidated reports from the database, builds the dialog over them and runs it
 * modally. The choose button, a double click and Enter (the default button) all go through
 * choose(), which alone fills choice_ before accepting. A cancelled or closed dialog therefore
 * returns std::nullopt.
 */
#include "vouchers/ui/code_name_chooser.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "env/ui/told_lookup.h"

namespace kq {

CodeNameChooser::CodeNameChooser(const std::vector<CodeAndName>& rows, const QString& startCode,
                                 const QString& codeTitle, const QString& nameTitle, QWidget* parent)
    : QDialog(parent), table_(new QTableWidget(0, 2, this)) {
  setWindowTitle(QStringLiteral("请选择") + codeTitle);
  table_->setHorizontalHeaderLabels({codeTitle, nameTitle});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->hide();
  // startRow stays 0 when no code equals the trimmed startCode, so the cursor falls on the first
  // row. When several rows share that code, the last one wins because each later match overwrites
  // it.
  int startRow = 0;
  for (const CodeAndName& entry : rows) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    table_->setItem(row, 0, new QTableWidgetItem(entry.code));
    table_->setItem(row, 1, new QTableWidgetItem(entry.name));
    if (entry.code == startCode.trimmed()) startRow = row;
  }
  // An empty list has no cell 0,0 to make current. The current row then stays -1, and choose()
  // returns without accepting.
  if (table_->rowCount() > 0) table_->setCurrentCell(startRow, 0);
  auto* chooseButton = new QPushButton(QStringLiteral("选择(&S)"), this);
  auto* cancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
  chooseButton->setDefault(true);
  connect(chooseButton, &QPushButton::clicked, this, &CodeNameChooser::choose);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(table_, &QTableWidget::cellDoubleClicked, this, &CodeNameChooser::choose);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(chooseButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table_);
  layout->addLayout(buttons);
  resize(420, 360);
}

std::optional<CodeAndName> CodeNameChooser::Pick(QSqlDatabase db, CodeList list, const QString& startCode,
                                                  const QString& codeTitle, const QString& nameTitle,
                                                  QWidget* parent) {
  const std::vector<CodeAndName> rows =
      ValueOrTellFailure(list == CodeList::Units ? ListUnits(db) : ListConsolidatedReports(db));
  CodeNameChooser chooser(rows, startCode, codeTitle, nameTitle, parent);
  if (chooser.exec() != QDialog::Accepted) return std::nullopt;
  return chooser.choice();
}

void CodeNameChooser::choose() {
  const int row = table_->currentRow();
  // With no current row, as with an empty table, the dialog stays open and choice_ stays empty.
  if (row < 0) return;
  choice_ = CodeAndName{table_->item(row, 0)->text(), table_->item(row, 1)->text()};
  accept();
}

}  // namespace kq
