/*
 * Shows a value list in a read-only two-column grid of value and note, with a locate box, a prefix
 * filter and select buttons, and hands back the chosen text through choice(). A single-choice
 * picker accepts the current row by button or double click. A multi-choice picker accepts the
 * selected rows joined by JoinSelectedRuns, or all shown rows as first~last. Rows hidden by the
 * filter are skipped by locating and by every choice.
 */
#include "fetch/ui/value_picker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "env/messages.h"
#include "fetch/wizard_editors.h"

namespace kq {

using namespace Qt::StringLiterals;

ValuePicker::ValuePicker(const std::vector<QStringList>& rows, const QStringList& titles,
                                     bool multiChoice, QWidget* parent)
    : QDialog(parent), multiChoice_(multiChoice) {
  setObjectName(u"ValuePicker"_s);
  setWindowTitle(multiChoice ? u"请选择条件值"_s : u"请选择需要的值"_s);
  auto* layout = new QVBoxLayout(this);

  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(new QLabel(u"定 位："_s, this));
  locateEdit_ = new QLineEdit(this);
  searchRow->addWidget(locateEdit_);
  searchRow->addWidget(new QLabel(u"过滤条件："_s, this));
  filterEdit_ = new QLineEdit(this);
  searchRow->addWidget(filterEdit_);
  auto* filterButton = new QPushButton(u"过滤(&R)"_s, this);
  searchRow->addWidget(filterButton);
  layout->addLayout(searchRow);

  grid_ = new QTableWidget(static_cast<int>(rows.size()), 2, this);
  // Only the first title is used; the second column is always headed 说明. A row without a note gets
  // an empty second cell through value().
  grid_->setHorizontalHeaderLabels({titles.value(0), u"说明"_s});
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(multiChoice ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    grid_->setItem(r, 0, new QTableWidgetItem(rows[r].value(0)));
    grid_->setItem(r, 1, new QTableWidgetItem(rows[r].value(1)));
  }
  // A current first row lets a single-choice Select succeed without a click.
  if (!rows.empty()) grid_->setCurrentCell(0, 0);
  layout->addWidget(grid_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  selectButton_ = new QPushButton(u"选择(&S)"_s, this);
  selectAllButton_ = new QPushButton(u"全选(&A)"_s, this);
  selectAllButton_->setVisible(multiChoice);
  auto* cancelButton = new QPushButton(u"取消(&C)"_s, this);
  for (QPushButton* button : {selectButton_, selectAllButton_, cancelButton}) buttons->addWidget(button);
  layout->addLayout(buttons);
  resize(480, 400);

  connect(locateEdit_, &QLineEdit::textChanged, this, &ValuePicker::Locate);
  connect(filterEdit_, &QLineEdit::returnPressed, this, &ValuePicker::Filter);
  connect(filterButton, &QPushButton::clicked, this, &ValuePicker::Filter);
  connect(selectButton_, &QPushButton::clicked, this, &ValuePicker::Select);
  connect(selectAllButton_, &QPushButton::clicked, this, &ValuePicker::SelectAll);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Double click accepts only in single-choice mode; in multi-choice mode it does nothing extra.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
    if (!multiChoice_) Select();
  });
}

// The typed text is uppercased before a case-sensitive prefix test on the values; the first shown
// match becomes current.
void ValuePicker::Locate(const QString& text) {
  const QString wanted = text.toUpper();
  for (int r = 0; r < grid_->rowCount(); ++r) {
    if (grid_->isRowHidden(r) || !grid_->item(r, 0)->text().startsWith(wanted)) continue;
    grid_->setCurrentCell(r, 0);
    return;
  }
}

// An empty condition hides only rows with an empty value. Otherwise only rows whose value starts
// with the condition stay shown; "10" keeps "101" and hides "201".
void ValuePicker::Filter() {
  const QString condition = filterEdit_->text();
  for (int r = 0; r < grid_->rowCount(); ++r) {
    const QString value = grid_->item(r, 0)->text();
    grid_->setRowHidden(r, condition.isEmpty() ? value.isEmpty() : !value.startsWith(condition));
  }
}

QStringList ValuePicker::VisibleValues() const {
  QStringList values;
  for (int r = 0; r < grid_->rowCount(); ++r)
    if (!grid_->isRowHidden(r)) values << grid_->item(r, 0)->text();
  return values;
}

void ValuePicker::Select() {
  if (!multiChoice_) {
    const int row = grid_->currentRow();
    // A missing or filtered-out current row shows the message and keeps the dialog open.
    if (row < 0 || grid_->isRowHidden(row)) {
      ShowInfo(u"向导提示"_s, u"请您务必选中一条记录！"_s);
      return;
    }
    choice_ = grid_->item(row, 0)->text();
    accept();
    return;
  }
  // Runs are counted over the rows shown, so a filtered list joins what the author sees.
  std::vector<int> selected;
  // Indices count shown rows only, so they line up with VisibleValues. For rows A, B (hidden), C
  // and D, selecting C and D gives 1 and 2 of [A, C, D].
  int visibleIndex = 0;
  for (int r = 0; r < grid_->rowCount(); ++r) {
    if (grid_->isRowHidden(r)) continue;
    if (grid_->item(r, 0)->isSelected()) selected.push_back(visibleIndex);
    ++visibleIndex;
  }
  if (selected.empty()) {
    ShowInfo(u"向导提示"_s, u"请您务必选中一条记录！"_s);
    return;
  }
  choice_ = JoinSelectedRuns(VisibleValues(), selected);
  accept();
}

// One shown value is returned alone; several give first~last, so 01, 02, 05 give "01~05". With
// none shown, the dialog stays open.
void ValuePicker::SelectAll() {
  const QStringList values = VisibleValues();
  if (values.isEmpty()) return;
  choice_ = values.size() == 1 ? values.front() : values.front() + u'~' + values.back();
  accept();
}

}  // namespace kq
