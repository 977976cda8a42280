/*
 * Open loads the base frame. Until it succeeds, baseFrame_ stays empty and InsertClick,
 * DefaultClick and DeleteAllClick do nothing. At most one new item is pending at a time, shown as
 * the row at PendingRow: InsertClick starts it, ChooseCell and TakeCell fill in its cell, and
 * PostClick promotes it in the store. Stored rows are demoted by DeleteClick or changed through
 * their mode. The mode box, a double click, the 0xA1 key and the grid's pick list all end in
 * ChangeMode, which writes the mode, may inherit it down the column, and reloads with the same
 * cell id selected.
 */
#include "items/ui/elimination_items_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringEncoder>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "calc/cell_attribute.h"
#include "define/formula_services.h"
#include "env/messages.h"
#include "env/ui/told_lookup.h"
#include "items/elimination_store.h"
#include "items/item_messages.h"
#include "items/ui/dialog_widgets.h"
#include "items/ui/item_cell_chooser.h"
#include "print/ui/grid_printing.h"
#include "schema/tables.h"
#include "sheet/workbook.h"

namespace kq {

namespace {

// Index 0 is the mode the box shows for a new item, matching the kItemAddDebit stored with it.
const QString kModes[] = {QStringLiteral("加借减贷"), QStringLiteral("加贷减借")};

// The pick list of the mode column.
class ModeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    for (const QString& mode : kModes) box->addItem(mode);
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The cell text is trimmed so surrounding spaces do not stop the match. A text that matches
    // neither mode leaves the box on its first entry.
    static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString().trimmed());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    // This write raises itemChanged, which the handler in BuildControls turns into EnterModeText.
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
  }
};

// Full-width characters such as the full-width space have 0xA1 as their first GBK byte.
bool HasLeadByteA1(const QString& text) {
  if (text.isEmpty()) return false;
  // Only the first character of the key text is encoded. An empty encoding counts as no match.
  const QByteArray gbk = QStringEncoder("GB18030")(text.left(1));
  return !gbk.isEmpty() && static_cast<unsigned char>(gbk[0]) == 0xA1;
}

}  // namespace

EliminationItemsDialog::EliminationItemsDialog(QSqlDatabase db, const ItemContext& context, const Workbook& frame,
                                               const QWidget* frameView, QWidget* parent)
    : ItemGridDialog(std::move(db), context, frame, frameView, parent) {
  setWindowTitle(QStringLiteral("设置抵消项目"));
  BuildControls();
  resize(640, 520);
}

EliminationItemsDialog::~EliminationItemsDialog() = default;

void EliminationItemsDialog::BuildControls() {
  inherit_ = new QCheckBox(QStringLiteral("自动继承"), this);
  inherit_->setObjectName(QStringLiteral("inheritCheck"));
  // Inheritance down the column is on by default.
  inherit_->setChecked(true);
  auto* defaults = CommandButton("defaultsButton", QStringLiteral("缺省设置"), this);
  auto* clear = CommandButton("deleteAllButton", QStringLiteral("全部删除"), this);
  auto* print = CommandButton("printButton", QStringLiteral("打 印"), this);
  auto* exit = CommandButton("exitButton", QStringLiteral("退 出"), this);
  connect(defaults, &QPushButton::clicked, this, &EliminationItemsDialog::DefaultClick);
  connect(clear, &QPushButton::clicked, this, &EliminationItemsDialog::DeleteAllClick);
  connect(print, &QPushButton::clicked, this, &EliminationItemsDialog::PrintClick);
  connect(exit, &QPushButton::clicked, this, &EliminationItemsDialog::close);

  CreateGrid({QStringLiteral("单元名称"), QStringLiteral("抵消项目名称"), QStringLiteral("对应单元名称"),
              QStringLiteral("对应单元项目"), QStringLiteral("合并单元索引号"), QStringLiteral("对应单元索引号"),
              QStringLiteral("抵消方式")},
             {BaseCellName, BaseCellItem, CellId, BaseCellId}, Mode);
  grid_->setItemDelegateForColumn(Mode, new ModeDelegate(grid_));
  // With only SelectedClicked, a double click does not open the pick list. The cellDoubleClicked
  // handler below can therefore toggle the mode instead.
  grid_->setEditTriggers(QAbstractItemView::SelectedClicked);
  grid_->setColumnWidth(CellItem, 260);
  // Key presses on the grid reach eventFilter, which handles the 0xA1 key in the mode column.
  grid_->installEventFilter(this);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column == Mode) ToggleMode(false);
    // The cell chooser opens from the grid only on the pending row; stored rows keep their cell.
    if (column == CellName && pending_ && row == PendingRow()) ChooseCell();
  });
  // The pick list commits inside the view's editing; the grid is refilled after it.
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() != Mode) return;
    // The text is captured by value because the refill that EnterModeText causes may replace the
    // item.
    QMetaObject::invokeMethod(this, [this, text = item->text()] { EnterModeText(text); }, Qt::QueuedConnection);
  });

  auto* number = new QLineEdit(this);
  number->setObjectName(QStringLiteral("reportNumberEdit"));
  auto* name = new QLineEdit(this);
  name->setObjectName(QStringLiteral("reportNameEdit"));
  cellName_ = new QLineEdit(this);
  cellName_->setObjectName(QStringLiteral("cellEdit"));
  cellItem_ = new QLineEdit(this);
  cellItem_->setObjectName(QStringLiteral("itemEdit"));
  // All four boxes are read-only: the report comes from Open, and the cell only from the chooser.
  for (QLineEdit* edit : {number, name, cellName_, cellItem_}) edit->setReadOnly(true);
  chooseCell_ = new QToolButton(this);
  chooseCell_->setObjectName(QStringLiteral("chooseCellButton"));
  chooseCell_->setText(QStringLiteral("..."));
  connect(chooseCell_, &QToolButton::clicked, this, &EliminationItemsDialog::ChooseCell);
  modeBox_ = new QComboBox(this);
  modeBox_->setObjectName(QStringLiteral("modeBox"));
  for (const QString& mode : kModes) modeBox_->addItem(mode);
  connect(modeBox_, &QComboBox::textActivated, this, &EliminationItemsDialog::ModeBoxChosen);
  auto* post = new QToolButton(this);
  post->setObjectName(QStringLiteral("postButton"));
  post->setText(QStringLiteral("确定"));
  connect(post, &QToolButton::clicked, this, [this] { PostClick(); });

  auto* detail = new QGridLayout;
  detail->addWidget(new QLabel(QStringLiteral("合并报表:"), this), 0, 0);
  detail->addWidget(number, 0, 1);
  detail->addWidget(name, 0, 2, 1, 3);
  detail->addWidget(new QLabel(QStringLiteral("抵消项目:"), this), 1, 0);
  detail->addWidget(cellName_, 1, 1);
  detail->addWidget(cellItem_, 1, 2);
  detail->addWidget(chooseCell_, 1, 3);
  detail->addWidget(new QLabel(QStringLiteral("抵消方式:"), this), 2, 0);
  detail->addWidget(modeBox_, 2, 1);
  detail->addWidget(post, 2, 3);
  detail->setColumnStretch(2, 1);

  auto* commands = new QHBoxLayout;
  commands->addWidget(navigator_);
  commands->addWidget(inherit_);
  commands->addStretch();
  for (QPushButton* button : {defaults, clear, print, exit}) commands->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(commands);
  layout->addWidget(grid_, 1);
  layout->addLayout(detail);
}

bool EliminationItemsDialog::Open() {
  // Both report boxes are found by the object names set in BuildControls.
  findChild<QLineEdit*>(QStringLiteral("reportNumberEdit"))->setText(context_.report);
  findChild<QLineEdit*>(QStringLiteral("reportNameEdit"))->setText(context_.reportName);
  auto base = std::make_unique<Workbook>();
  // Each failed outcome shows its message and returns before baseFrame_ is set, so the commands
  // that check it stay inert.
  switch (LoadStoredFrame(db_, *base, context_.baseReport, ReportSide::Base)) {
    case FrameLoad::Loaded: break;
    case FrameLoad::NoNumber: ShowInfo(kItemCaption, QStringLiteral("该报表不存在.   ")); return false;
    case FrameLoad::Missing:
      ShowInfo(kItemCaption, QStringLiteral("报表[ ") + context_.baseReport + QStringLiteral(" ]不存在.   "));
      return false;
    case FrameLoad::Damaged:
      ShowInfo(kItemCaption, QStringLiteral("报表[ ") + context_.baseReport + QStringLiteral(" ]已损坏.   "));
      return false;
  }
  baseFrame_ = std::move(base);
  // The chooser stays disabled until an item is pending.
  chooseCell_->setEnabled(false);
  Reload();
  return true;
}

void EliminationItemsDialog::Reload(const QString& selectId) { ReloadItems(ItemScope::Elimination, selectId); }

QStringList EliminationItemsDialog::RowTexts(const ItemRow& row) const {
  return {row.cellName,     row.cellItem,        row.baseCellName,
          row.baseCellItem, row.item.cellId,     row.item.baseCellId,
          ModeGridText(row.item.mode)};
}

void EliminationItemsDialog::ShowDetail() {
  const ItemRow* row = CurrentRow();
  // A row without a report carries no item, so the detail is cleared instead of shown.
  if (row == nullptr || row->item.report.isEmpty()) {
    cellName_->clear();
    cellItem_->clear();
    modeBox_->setCurrentIndex(-1);
    return;
  }
  const CellSpot& spot = row->item.cell;
  // A pending item with no cell yet shows blank cell boxes rather than the frame's first cell.
  const bool known = !row->item.cellId.isEmpty();
  cellName_->setText(known ? CellAddressOf(CellAttributeAt(frame_, spot.row, spot.column)) : QString());
  cellItem_->setText(known ? DescribeCell(frame_, spot.row, spot.column, ServiceSet::Dialogs) : QString());
  modeBox_->setCurrentText(ModeBoxText(row->item.mode));
  chooseCell_->setEnabled(OnPendingRow());
}

void EliminationItemsDialog::InsertClick() {
  // An item already pending is posted first. If that post fails, no new row is started and the
  // failed item stays pending.
  if (!baseFrame_ || (pending_ && !PostClick())) return;
  ItemRow row;
  row.item.report = context_.report;
  row.item.mode = QString::fromLatin1(kItemAddDebit);
  pending_ = row;
  FillGrid();
  grid_->setCurrentCell(PendingRow(), CellName);
  cellName_->clear();
  cellItem_->clear();
  modeBox_->setCurrentText(kModes[0]);
  chooseCell_->setEnabled(true);
}

void EliminationItemsDialog::ChooseCell() {
  if (!pending_) return;
  const auto cell = ItemCellChooser::Choose(
      db_, context_, {ChooserPurpose::EliminationItem, ChooserFrame::Consolidated}, frame_, frameView_, this);
  if (cell) TakeCell(*cell);
}

void EliminationItemsDialog::TakeCell(const ChosenCell& cell) {
  if (!pending_) return;
  ConsolidationItem& item = pending_->item;
  item.cellId = CellIdOf(cell.record);
  item.cell = {cell.row, cell.column, CellAddressOf(cell.record)};
  // Choosing a cell resets the mode to the default, even if the pending item had another mode.
  item.mode = QString::fromLatin1(kItemAddDebit);
  // The corresponding cell is the one the consolidation item already has.
  for (const ConsolidationItem& existing : ValueOrTellFailure(ReadItems(db_, context_, ItemScope::All))) {
    if (existing.cellId != item.cellId) continue;
    item.baseCellId = existing.baseCellId;
    item.baseCell = existing.baseCell;
  }
  pending_->cellName = item.cell.address;
  pending_->cellItem = cell.description;
  FillGrid();
  grid_->setCurrentCell(PendingRow(), CellName);
  cellName_->setText(pending_->cellName);
  cellItem_->setText(pending_->cellItem);
  modeBox_->setCurrentText(kModes[0]);
}

bool EliminationItemsDialog::PostClick() {
  if (!pending_) return true;
  const QString id = pending_->item.cellId;
  // On failure the item stays pending and false is returned, which InsertClick and ChangeMode rely
  // on.
  if (const Result<> promoted = PromoteItem(db_, context_.report, id, pending_->item.mode); !promoted) {
    ShowInfo(kItemCaption, promoted.error());
    return false;
  }
  pending_.reset();
  chooseCell_->setEnabled(false);
  // The reload selects the newly posted item by its cell id.
  Reload(id);
  return true;
}

void EliminationItemsDialog::DeleteClick() {
  const int current = grid_->currentRow();
  if (current < 0) return;
  // The pending row comes after the stored rows, so any index at or past PendingRow is the pending
  // row. Deleting it only discards the unposted item.
  if (current >= PendingRow()) {
    pending_.reset();
    Reload();
    return;
  }
  // A stored row goes through DemoteItem. After the reload the same index is selected, clamped to
  // the last row: deleting index 4 of 5 rows leaves 4 rows, and index 3 is selected.
  if (const Result<> demoted = DemoteItem(db_, context_.report, rows_[current].item.cellId); !demoted) {
    ShowInfo(kItemCaption, demoted.error());
    return;
  }
  Reload();
  if (grid_->rowCount() > 0) grid_->setCurrentCell(std::min(current, grid_->rowCount() - 1), CellName);
}

void EliminationItemsDialog::ChangeMode(const QString& mode, bool inherit) {
  // An empty grid or a position without a row leaves the mode unchanged.
  if (grid_->rowCount() == 0 || CurrentRow() == nullptr) return;
  if (OnPendingRow()) {
    pending_->item.mode = mode;
    FillGrid();
    grid_->setCurrentCell(PendingRow(), Mode);
    modeBox_->setCurrentText(ModeBoxText(mode));
    // A pending item that already has its cell is posted as soon as its mode changes. Without a
    // cell it stays pending.
    if (!pending_->item.cellId.isEmpty()) PostClick();
    return;
  }
  const QString id = CurrentRow()->item.cellId;
  // The result is discarded, and the reload shows whatever mode the store now holds.
  static_cast<void>(SetEliminationMode(db_, context_.report, id, mode));
  // When inheritance is on, InheritModeDownColumn is given the same report, cell id and mode.
  if (inherit) InheritModeDownColumn(db_, context_.report, id, mode);
  Reload(id);
}

void EliminationItemsDialog::ModeBoxChosen(const QString& text) { ChangeMode(ModeFromText(text), inherit_->isChecked()); }

void EliminationItemsDialog::ToggleMode(bool alwaysInherit) {
  const ItemRow* row = CurrentRow();
  if (row == nullptr) return;
  // alwaysInherit forces inheritance whatever the check box says. The check box applies only when
  // it is false.
  ChangeMode(ToggledMode(row->item.mode), alwaysInherit || inherit_->isChecked());
}

// A mode typed or picked in the grid never inherits, whatever the check box says.
void EliminationItemsDialog::EnterModeText(const QString& text) { ChangeMode(ModeFromText(text.trimmed()), false); }

bool EliminationItemsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != grid_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // In the mode column a 0xA1 key toggles with inheritance and is consumed. All other keys, and
  // keys in other columns, pass through.
  if (grid_->currentColumn() == Mode && grid_->rowCount() > 0 && HasLeadByteA1(key->text())) {
    ToggleMode(true);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void EliminationItemsDialog::DefaultClick() {
  if (!baseFrame_) return;
  pending_.reset();
  // Every item of the report gets kItemAddDebit, and any unposted item is dropped first.
  static_cast<void>(SetAllItemModes(db_, context_.report, QString::fromLatin1(kItemAddDebit)));
  Reload();
}

void EliminationItemsDialog::DeleteAllClick() {
  if (!baseFrame_) return;
  pending_.reset();
  // Every item of the report gets kItemPlain; the rows are not deleted here. The detail boxes are
  // then cleared by hand.
  static_cast<void>(SetAllItemModes(db_, context_.report, QString::fromLatin1(kItemPlain)));
  Reload();
  cellName_->clear();
  cellItem_->clear();
}

int EliminationItemsDialog::PrintList(QPrinter& printer) const {
  // The page title is the report name followed by the list caption. The page count is whatever
  // PrintTableView returns.
  return PrintTableView(*grid_, printer, context_.reportName + QStringLiteral("抵销项目清单"));
}

void EliminationItemsDialog::PrintClick() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintList(printer);
}

void SetEliminationItems(QSqlDatabase db, const QString& report, const Workbook& frame, const QWidget* frameView,
                         QWidget* parent) {
  // If the context cannot be read, only the trimmed report number is filled in and the other
  // fields stay empty.
  const ItemContext context = ReadItemContext(db, report).value_or(ItemContext{report.trimmed(), {}, {}, {}});
  EliminationItemsDialog dialog(std::move(db), context, frame, frameView, parent);
  dialog.Open();  // a base frame that cannot be read leaves the dialog open without a grid
  dialog.exec();
}

}  // namespace kq
