/*
 * Base behaviour for the item dialogs: a grid of the report's item rows and, while an item is
 * being inserted, one more last row for it, driven by a record navigator. CreateGrid must run
 * before ReloadItems, FillGrid, CurrentRow or Navigate, since they all use the grid. ReloadItems
 * reads rows_ from the database, FillGrid mirrors rows_ and pending_ into the grid, and every
 * change of the current row ends in the subclass's ShowDetail. Leaving the pending row goes
 * through the subclass's PostClick.
 */
#include "items/ui/item_grid_dialog.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

#include "env/ui/told_lookup.h"
#include "items/ui/data_navigator.h"
#include "sheet/workbook.h"

namespace kq {

ItemGridDialog::ItemGridDialog(QSqlDatabase db, const ItemContext& context, const Workbook& frame,
                               const QWidget* frameView, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), context_(context), frame_(frame), frameView_(frameView) {
  // The navigator is a child of the dialog; each button it reports reaches Navigate.
  navigator_ = new DataNavigator(this);
  connect(navigator_, &DataNavigator::clicked, this, &ItemGridDialog::Navigate);
}

ItemGridDialog::~ItemGridDialog() = default;

void ItemGridDialog::CreateGrid(const QStringList& titles, std::initializer_list<int> hidden, int editableColumn) {
  // With the default -1 no column matches, so every cell is read-only.
  editableColumn_ = editableColumn;
  grid_ = new QTableWidget(0, static_cast<int>(titles.size()), this);
  grid_->setObjectName(QStringLiteral("itemGrid"));
  grid_->setHorizontalHeaderLabels(titles);
  for (const int column : hidden) grid_->setColumnHidden(column, true);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  // The row and column the signal carries are ignored; ShowDetail finds the current item itself.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] { ShowDetail(); });
}

void ItemGridDialog::ReloadItems(ItemScope scope, const QString& selectId) {
  // Without the base frame the rows cannot be read, so the grid keeps what it showed.
  if (!baseFrame_) return;
  rows_ = ValueOrTellFailure(ReadItemRows(db_, context_, scope, frame_, *baseFrame_));
  FillGrid();
  // The first row is the fallback; an empty selectId never matches, and if several rows carry the
  // id the last one wins.
  int current = rows_.empty() ? -1 : 0;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (!selectId.isEmpty() && rows_[i].item.cellId == selectId) current = static_cast<int>(i);
  if (current >= 0) grid_->setCurrentCell(current, 0);
  // Called again because setCurrentCell emits nothing when there are no rows or the current cell
  // does not change.
  ShowDetail();
}

void ItemGridDialog::FillGrid() {
  // Blocked so clearing and refilling do not call ShowDetail for each cell; callers show the
  // detail afterwards.
  const QSignalBlocker blocker(grid_);
  // Rows below PendingRow come from rows_ and the row at PendingRow from pending_; e.g. 3 items
  // and an insertion give 4 rows, the last being the pending one.
  const int count = PendingRow() + (pending_ ? 1 : 0);
  grid_->clearContents();
  grid_->setRowCount(count);
  for (int i = 0; i < count; ++i) {
    const QStringList texts = RowTexts(i < PendingRow() ? rows_[i] : *pending_);
    for (int column = 0; column < texts.size(); ++column) {
      auto* item = new QTableWidgetItem(texts[column]);
      if (column != editableColumn_) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      grid_->setItem(i, column, item);
    }
  }
}

const ItemRow* ItemGridDialog::CurrentRow() const {
  const int current = grid_->currentRow();
  if (current < 0) return nullptr;
  if (current < PendingRow()) return &rows_[current];
  // Past the stored rows only the pending row can be current.
  return pending_ ? &*pending_ : nullptr;
}

bool ItemGridDialog::OnPendingRow() const { return pending_ && grid_->currentRow() == PendingRow(); }

void ItemGridDialog::Navigate(int button) {
  const int count = grid_->rowCount();
  const int current = grid_->currentRow();
  const auto moveTo = [&](int row) {
    if (count == 0) return;
    // A move to any row other than the pending one first posts the pending item; if the post is
    // refused the current row stays.
    if (pending_ && row != PendingRow() && !PostClick()) return;
    // Clamped against the row count after posting, which can differ from count; e.g. Prior on row
    // 0 asks for -1 and lands on 0.
    grid_->setCurrentCell(std::clamp(row, 0, grid_->rowCount() - 1), 0);
  };
  switch (button) {
    case DataNavigator::First: moveTo(0); break;
    case DataNavigator::Prior: moveTo(current - 1); break;
    case DataNavigator::Next: moveTo(current + 1); break;
    case DataNavigator::Last: moveTo(count - 1); break;
    case DataNavigator::Insert: InsertClick(); break;
    case DataNavigator::Delete: DeleteClick(); break;
    case DataNavigator::Post: PostClick(); break;
    default: break;
  }
  // The detail is refreshed after every button, the editing buttons included.
  ShowDetail();
}

}  // namespace kq
