/*
 * Edits a report's consolidation items, each pairing a cell of the consolidated frame with a cell
 * of the base report's frame, on a read-only grid filled by the item grid base class. "插入" starts
 * a pending row that exists only in memory; the two choosers fill its cells and "保存" adds it to
 * the store, after which the grid reloads. The defaults, by-column and delete-all commands drop
 * the pending row and rebuild the stored items. Open must succeed before exec, since it loads the
 * base frame that ShowDetail reads.
 */
#include "items/ui/consolidation_items_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "calc/cell_attribute.h"
#include "define/formula_services.h"
#include "env/messages.h"
#include "env/ui/told_lookup.h"
#include "items/item_messages.h"
#include "items/item_store.h"
#include "items/ui/data_navigator.h"
#include "items/ui/dialog_widgets.h"
#include "items/ui/item_cell_chooser.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

// The object name is what Open uses to find the report number and name fields again.
QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setReadOnly(true);
  return edit;
}

QToolButton* ChooserButton(const char* name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QStringLiteral("..."));
  return button;
}

}  // namespace

ConsolidationItemsDialog::ConsolidationItemsDialog(QSqlDatabase db, const ItemContext& context, const Workbook& frame,
                                                   const QWidget* frameView, QWidget* parent)
    : ItemGridDialog(std::move(db), context, frame, frameView, parent) {
  setWindowTitle(QStringLiteral("设置合并项目"));
  BuildControls();
  resize(860, 560);
}

ConsolidationItemsDialog::~ConsolidationItemsDialog() = default;

void ConsolidationItemsDialog::BuildControls() {
  auto* defaults = CommandButton("defaultsButton", QStringLiteral("缺省设置"), this);
  auto* deleteAll = CommandButton("deleteAllButton", QStringLiteral("全部删除"), this);
  auto* exit = CommandButton("exitButton", QStringLiteral("退  出"), this);
  connect(defaults, &QPushButton::clicked, this, &ConsolidationItemsDialog::DefaultClick);
  connect(deleteAll, &QPushButton::clicked, this, &ConsolidationItemsDialog::DeleteAllClick);
  connect(exit, &QPushButton::clicked, this, &ConsolidationItemsDialog::close);

  // The header order matches the texts RowTexts returns for each row.
  CreateGrid({QStringLiteral("合并报表编号"), QStringLiteral("合并单元名称"), QStringLiteral("合并项目名称"),
              QStringLiteral("个别报表编号"), QStringLiteral("对应单元名称"), QStringLiteral("对应单元项目"),
              QStringLiteral("合并单元索引号"), QStringLiteral("对应单元索引号")},
             {CellId, BaseCellId});
  // The grid is not edited directly; cells reach an item only through the choosers.
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (const Column column : {CellItem, BaseCellItem}) grid_->setColumnWidth(column, 180);
  // While an item is inserted its two name columns open the chooser.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    // Only the pending row reacts; stored rows ignore double clicks.
    if (!pending_ || row != PendingRow()) return;
    if (column == CellName) ChooseConsolidatedCell();
    if (column == BaseCellName) ChooseCorrespondingCell();
  });

  // One checkable entry per item column of the base report, read by ColumnSetClick.
  columns_ = new QListWidget(this);
  columns_->setObjectName(QStringLiteral("columnList"));
  columns_->setFlow(QListView::LeftToRight);
  columns_->setWrapping(true);
  columns_->setMaximumHeight(52);
  auto* columnSet = CommandButton("columnSetButton", QStringLiteral("按列设置"), this);
  connect(columnSet, &QPushButton::clicked, this, &ConsolidationItemsDialog::ColumnSetClick);

  consolidatedCell_ = ReadOnlyEdit("consolidatedCellEdit", this);
  consolidatedItem_ = ReadOnlyEdit("consolidatedItemEdit", this);
  correspondingCell_ = ReadOnlyEdit("correspondingCellEdit", this);
  correspondingItem_ = ReadOnlyEdit("correspondingItemEdit", this);
  chooseConsolidated_ = ChooserButton("chooseConsolidatedCellButton", this);
  chooseCorresponding_ = ChooserButton("chooseCorrespondingCellButton", this);
  connect(chooseConsolidated_, &QToolButton::clicked, this, &ConsolidationItemsDialog::ChooseConsolidatedCell);
  connect(chooseCorresponding_, &QToolButton::clicked, this, &ConsolidationItemsDialog::ChooseCorrespondingCell);
  auto* save = ChooserButton("postButton", this);
  save->setText(QStringLiteral("保存"));
  // The lambda discards PostClick's result, which only matters to InsertClick and CanClose.
  connect(save, &QToolButton::clicked, this, [this] { PostClick(); });

  auto* detail = new QGridLayout;
  const auto addLine = [&](int row, const QString& caption, QLineEdit* number, QLineEdit* name) {
    detail->addWidget(new QLabel(caption, this), row, 0);
    detail->addWidget(number, row, 1);
    detail->addWidget(name, row, 2);
  };
  addLine(0, QStringLiteral("合并报表:"), ReadOnlyEdit("reportNumberEdit", this), ReadOnlyEdit("reportNameEdit", this));
  addLine(1, QStringLiteral("对应报表:"), ReadOnlyEdit("baseReportNumberEdit", this),
          ReadOnlyEdit("baseReportNameEdit", this));
  addLine(2, QStringLiteral("合并单元:"), consolidatedCell_, consolidatedItem_);
  detail->addWidget(chooseConsolidated_, 2, 3);
  addLine(3, QStringLiteral("对应单元:"), correspondingCell_, correspondingItem_);
  detail->addWidget(chooseCorresponding_, 3, 3);
  detail->addWidget(save, 3, 4);
  detail->setColumnStretch(2, 1);

  auto* commands = new QHBoxLayout;
  commands->addWidget(navigator_);
  commands->addStretch();
  commands->addWidget(defaults);
  commands->addWidget(deleteAll);
  commands->addWidget(exit);
  auto* byColumn = new QHBoxLayout;
  byColumn->addWidget(columns_, 1);
  byColumn->addWidget(columnSet);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(commands);
  layout->addWidget(grid_, 1);
  layout->addLayout(byColumn);
  layout->addLayout(detail);
}

bool ConsolidationItemsDialog::Open() {
  auto base = std::make_unique<Workbook>();
  // The base frame goes into a new book and replaces `baseFrame_` only once it has loaded; a
  // damaged frame and any other failed load get their own message and make Open return false.
  switch (LoadStoredFrame(db_, *base, context_.baseReport, ReportSide::Base)) {
    case FrameLoad::Loaded: break;
    case FrameLoad::Damaged:
      ShowInfo(kItemCaption, QStringLiteral("对应报表[ ") + context_.baseReport + QStringLiteral(" ]已损坏.   "));
      return false;
    default:
      ShowInfo(kItemCaption, QStringLiteral("对应报表[ ") + context_.baseReport + QStringLiteral(" ]不存在.   "));
      return false;
  }
  baseFrame_ = std::move(base);
  findChild<QLineEdit*>(QStringLiteral("reportNumberEdit"))->setText(context_.report);
  findChild<QLineEdit*>(QStringLiteral("reportNameEdit"))->setText(context_.reportName);
  findChild<QLineEdit*>(QStringLiteral("baseReportNumberEdit"))->setText(context_.baseReport);
  findChild<QLineEdit*>(QStringLiteral("baseReportNameEdit"))->setText(context_.baseReportName);
  // The choosers stay off until "插入" creates a pending row.
  EnableChoosers(false);
  FillColumnList();
  Reload();
  return true;
}

void ConsolidationItemsDialog::FillColumnList() {
  columns_->clear();
  for (const int column : ValueOrTellFailure(ItemColumns(db_, context_.baseReport))) {
    auto* entry = new QListWidgetItem(ColumnLabel(column), columns_);
    // Entries are checkable but not selectable, so only their check marks count.
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
  }
}

// `selectId` lets the reload make that item's row current, as PostClick does with the item just
// added.
void ConsolidationItemsDialog::Reload(const QString& selectId) { ReloadItems(ItemScope::All, selectId); }

QStringList ConsolidationItemsDialog::RowTexts(const ItemRow& row) const {
  return {row.item.report,  row.cellName,     row.cellItem,    row.baseReport,
          row.baseCellName, row.baseCellItem, row.item.cellId, row.item.baseCellId};
}

void ConsolidationItemsDialog::ClearDetail() {
  for (QLineEdit* edit : {consolidatedCell_, consolidatedItem_, correspondingCell_, correspondingItem_}) edit->clear();
}

void ConsolidationItemsDialog::ShowDetail() {
  const ItemRow* row = CurrentRow();
  // A missing row or one without a report number blanks all four detail fields.
  if (row == nullptr || row->item.report.isEmpty()) return ClearDetail();
  const auto show = [](QLineEdit* name, QLineEdit* description, const CellSpot& spot, const QString& id,
                       const Workbook& book) {
    // An empty id leaves that side blank; otherwise the address comes from the cell attribute at
    // the stored row and column of the matching book.
    name->setText(id.isEmpty() ? QString() : CellAddressOf(CellAttributeAt(book, spot.row, spot.column)));
    description->setText(id.isEmpty() ? QString() : DescribeCell(book, spot.row, spot.column, ServiceSet::Dialogs));
  };
  show(consolidatedCell_, consolidatedItem_, row->item.cell, row->item.cellId, frame_);
  show(correspondingCell_, correspondingItem_, row->item.baseCell, row->item.baseCellId, *baseFrame_);
}

void ConsolidationItemsDialog::EnableChoosers(bool enabled) {
  chooseConsolidated_->setEnabled(enabled);
  chooseCorresponding_->setEnabled(enabled);
}

void ConsolidationItemsDialog::InsertClick() {
  // An earlier pending item is posted first; if the store refuses it, it stays and no new row is
  // started.
  if (pending_ && !PostClick()) return;
  ItemRow row;
  row.item.report = context_.report;
  row.baseReport = context_.baseReport;
  // The new item knows only its two report numbers; its cells and ids are set by the choosers.
  pending_ = row;
  FillGrid();
  grid_->setCurrentCell(PendingRow(), CellName);
  ClearDetail();
  EnableChoosers(true);
}

void ConsolidationItemsDialog::ChooseConsolidatedCell() {
  if (!pending_) return;
  // Both choosers get the consolidated frame and its view; ChooserFrame selects which report's
  // cells are offered.
  const auto cell = ItemCellChooser::Choose(
      db_, context_, {ChooserPurpose::ConsolidationItem, ChooserFrame::Consolidated}, frame_, frameView_, this);
  if (cell) TakeConsolidatedCell(*cell);
}

void ConsolidationItemsDialog::ChooseCorrespondingCell() {
  if (!pending_) return;
  const auto cell = ItemCellChooser::Choose(db_, context_, {ChooserPurpose::ConsolidationItem, ChooserFrame::Base},
                                            frame_, frameView_, this);
  if (cell) TakeCorrespondingCell(*cell);
}

void ConsolidationItemsDialog::TakeConsolidatedCell(const ChosenCell& cell) {
  if (!pending_) return;
  // The chosen record gives the id that is stored and the address that is shown as the cell name.
  pending_->item.cellId = CellIdOf(cell.record);
  pending_->item.cell = {cell.row, cell.column, CellAddressOf(cell.record)};
  pending_->cellName = pending_->item.cell.address;
  pending_->cellItem = cell.description;
  // FillGrid redraws the pending row, so focus is put back on it afterwards.
  FillGrid();
  grid_->setCurrentCell(PendingRow(), CellName);
  consolidatedCell_->setText(pending_->cellName);
  consolidatedItem_->setText(pending_->cellItem);
}

void ConsolidationItemsDialog::TakeCorrespondingCell(const ChosenCell& cell) {
  if (!pending_) return;
  pending_->item.baseCellId = CellIdOf(cell.record);
  pending_->item.baseCell = {cell.row, cell.column, CellAddressOf(cell.record)};
  pending_->baseCellName = pending_->item.baseCell.address;
  pending_->baseCellItem = cell.description;
  FillGrid();
  grid_->setCurrentCell(PendingRow(), BaseCellName);
  correspondingCell_->setText(pending_->baseCellName);
  correspondingItem_->setText(pending_->baseCellItem);
}

bool ConsolidationItemsDialog::PostClick() {
  if (!pending_) return true;
  // The id is kept before the reset so the reload can select the item just added.
  const QString id = pending_->item.cellId;
  if (const Result<> added = AddItem(db_, context_.report, id, pending_->item.baseCellId); !added) {
    ShowInfo(kItemCaption, added.error());
    // On refusal the pending item and its chooser state stay, and callers see false.
    return false;
  }
  pending_.reset();
  EnableChoosers(false);
  Reload(id);
  return true;
}

void ConsolidationItemsDialog::DeleteClick() {
  const int current = grid_->currentRow();
  if (current < 0) return;
  // A current row at or past the pending row's index is dropped from memory without touching the
  // store.
  if (current >= PendingRow()) {
    pending_.reset();
    EnableChoosers(false);
    Reload();
    return;
  }
  if (const Result<> deleted = DeleteItem(db_, context_.report, rows_[current].item.cellId); !deleted) {
    ShowInfo(kItemCaption, deleted.error());
    return;
  }
  Reload();
  // Keeps the focus near the deleted row: deleting index 4 of five rows leaves four, and min(4, 3)
  // selects the new last row.
  if (grid_->rowCount() > 0) grid_->setCurrentCell(std::min(current, grid_->rowCount() - 1), ReportNo);
}

void ConsolidationItemsDialog::DefaultClick() {
  if (!ConfirmOkCancel(QStringLiteral("警告！"),
                       QStringLiteral("缺省设置将删除现已设置的所有合并项目信息，是否继续？")))
    return;
  pending_.reset();
  EnableChoosers(false);
  // Any pending item is dropped before the stored items are rebuilt, and the reload shows the
  // result either way.
  static_cast<void>(DefaultItemSetup(db_, context_));  // a failure leaves the table as it was; the grid shows it
  Reload();
}

void ConsolidationItemsDialog::ColumnSetClick() {
  if (!ConfirmOkCancel(QStringLiteral("警告！"),
                       QStringLiteral("按列设置将删除现已设置的所有合并项目信息，是否继续？")))
    return;
  std::vector<int> chosen;
  // ColumnFromLabel turns a checked entry's label back into the column number it was built from.
  for (int i = 0; i < columns_->count(); ++i)
    if (columns_->item(i)->checkState() == Qt::Checked) chosen.push_back(ColumnFromLabel(columns_->item(i)->text()));
  if (chosen.empty()) {
    // With no column checked the stored items and any pending row stay as they are.
    ShowInfo(QStringLiteral("提示！"), QString::fromUtf8(kNoColumnChosen));
    return;
  }
  pending_.reset();
  EnableChoosers(false);
  static_cast<void>(ColumnItemSetup(db_, context_, chosen));
  Reload();
}

void ConsolidationItemsDialog::DeleteAllClick() {
  pending_.reset();
  EnableChoosers(false);
  // Runs without a confirmation; the detail is cleared after the reload.
  static_cast<void>(DeleteAllItems(db_, context_.report));
  Reload();
  ClearDetail();
}

bool ConsolidationItemsDialog::CanClose() {
  if (!pending_) return true;
  switch (AskYesNoCancel(kItemCaption, QStringLiteral("是否保存合并项目修改信息?   "))) {
    case Answer::Cancel: return false;
    // Only Cancel, or a refused post after Yes, returns false.
    case Answer::Yes: return PostClick();  // a refused item keeps the dialog open
    case Answer::No: pending_.reset(); return true;
  }
  // Reached only for an answer outside the three cases.
  return true;
}

void ConsolidationItemsDialog::reject() {
  // QDialog's close event and Esc both go through reject, so "退  出" and closing the window ask the
  // same question.
  if (CanClose()) QDialog::reject();
}

void SetConsolidationItems(QSqlDatabase db, const QString& report, const Workbook& frame, const QWidget* frameView,
                           QWidget* parent) {
  // If the context cannot be read, the dialog gets the trimmed report number with empty other
  // fields.
  const ItemContext context = ReadItemContext(db, report).value_or(ItemContext{report.trimmed(), {}, {}, {}});
  ConsolidationItemsDialog dialog(std::move(db), context, frame, frameView, parent);
  // A failed Open has already shown its message, so the dialog is not run.
  if (dialog.Open()) dialog.exec();
}

}  // namespace kq
