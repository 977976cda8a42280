/*
 * Edits holding-ratio rows in a three-column model shown through a DataGrid. reload fills the
 * model and a parallel originals_ list from ListHoldingRatios. Any user edit marks that row in
 * editing_. Post sends the original and the edited values to SaveHoldingRatio and reloads on
 * success. loading_ is raised around every programmatic change to the model or the current cell,
 * so such changes neither mark a row as edited nor trigger the post-on-leave in rowChanged.
 */
#include "vouchers/ui/holding_ratio_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "env/messages.h"
#include "vouchers/ui/data_grid.h"
#include "vouchers/voucher_query.h"

namespace kq {
namespace {

// Width passed to BreakIntoLines for the unit names shown under the grid.
constexpr int kUnitNameWidth = 20;
// Model column order; it must match the order of the setColumns list below.
enum Column { kParent, kChild, kPercent };

}  // namespace

HoldingRatioDialog::HoldingRatioDialog(QSqlDatabase db, QWidget* parent) : QDialog(parent), db_(std::move(db)) {
  setWindowTitle(QStringLiteral("设置资产占有比例"));
  // Unit names are cached once, keyed by code; an empty listing leaves every name label blank.
  for (const CodeAndName& unit : ListUnits(db_).valueOr({})) unitNames_.insert(unit.code, unit.name);
  auto* layout = new QVBoxLayout(this);
  auto* navigator = new QHBoxLayout;
  // Each command pairs its tooltip hint with its action; navigatorButton later finds buttons by
  // that same hint text.
  const std::pair<const char16_t*, std::function<void()>> commands[] = {
      {u"第一条", [this] { First(); }},     {u"上一条", [this] { Prior(); }},
      {u"下一条", [this] { Next(); }},      {u"最后一条", [this] { Last(); }},
      {u"插入记录", [this] { Insert(); }},  {u"删除记录", [this] { Delete(); }},
      {u"提交记录", [this] { Post(); }},    {u"取消编辑", [this] { Cancel(); }}};
  // Glyphs are matched to commands by position, so both arrays must keep the same order and
  // length.
  const char* const glyphs[] = {"|<", "<", ">", ">|", "+", "-", "✓", "✗"};
  int index = 0;
  for (const auto& [hint, command] : commands) {
    auto* button = new QToolButton(this);
    button->setText(QString::fromUtf8(glyphs[index++]));
    button->setToolTip(QString::fromUtf16(hint));
    connect(button, &QToolButton::clicked, this, command);
    navigator->addWidget(button);
  }
  navigator->addStretch();
  layout->addLayout(navigator);

  model_ = new QStandardItemModel(0, 3, this);
  grid_ = new DataGrid(this);
  grid_->setModel(model_);
  // The last flag gives the two code columns an ellipsis button; the percent column has none.
  grid_->setColumns({{"FHDW_NO", QStringLiteral("总公司代号"), 120, {}, true},
                    {"FHDW_ZNO", QStringLiteral("子公司代号"), 127, {}, true},
                    {"FBL_ZCBL", QStringLiteral("资产百分比"), 114, {}, false}});
  layout->addWidget(grid_, 1);
  connect(grid_, &DataGrid::ellipsisClicked, this,
          [this](const QModelIndex& at) { PickForColumn(at.row(), at.column()); });
  // A double click on a code cell opens the same picker; the percent column keeps ordinary
  // double-click editing.
  connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
    if (at.column() != kPercent) PickForColumn(at.row(), at.column());
  });
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HoldingRatioDialog::rowChanged);
  // Any change outside loading marks its row as the one in edit; for example, typing in row 3 sets
  // editing_ to 3.
  connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    if (loading_) return;
    editing_ = item->row();
    showNames();
  });

  auto* names = new QGridLayout;
  parentNameLabel_ = new QLabel(this);
  childNameLabel_ = new QLabel(this);
  names->addWidget(new QLabel(QStringLiteral("总公司名称："), this), 0, 0, Qt::AlignTop);
  names->addWidget(parentNameLabel_, 0, 1, Qt::AlignTop);
  names->addWidget(new QLabel(QStringLiteral("子公司名称："), this), 1, 0, Qt::AlignTop);
  names->addWidget(childNameLabel_, 1, 1, Qt::AlignTop);
  layout->addLayout(names);
  auto* exit = new QPushButton(QStringLiteral("退出(&C)"), this);
  exit->setAutoDefault(false);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  reload();
}

void HoldingRatioDialog::reload(const QString& parent, const QString& child) {
  loading_ = true;
  // loading_ is raised first, so removing and appending rows does not mark any row as edited.
  model_->removeRows(0, model_->rowCount());
  originals_.clear();
  editing_.reset();
  int target = 0;
  for (const HoldingRatio& ratio : ListHoldingRatios(db_)) {
    // target becomes the last row matching parent and, if given, child. With empty arguments it
    // stays 0 unless some row has an empty parent code.
    if (ratio.parent == parent && (child.isEmpty() || ratio.child == child)) target = model_->rowCount();
    model_->appendRow({new QStandardItem(ratio.parent), new QStandardItem(ratio.child), new QStandardItem(ratio.percent)});
    // originals_ stays index-aligned with the model rows; Post, Cancel and Delete look up a row's
    // original by its index.
    originals_.push_back(ratio);
  }
  loading_ = false;
  moveTo(target);
}

void HoldingRatioDialog::moveTo(int row) {
  // With an empty model there is no current row, and the names are cleared.
  if (model_->rowCount() == 0) {
    showNames();
    return;
  }
  // The current column is kept, or column 0 when there is no current index.
  const int column = std::max(grid_->currentIndex().column(), 0);
  // The clamp keeps Prior on row 0 and Next on the last row in place.
  grid_->setCurrentIndex(model_->index(std::clamp(row, 0, model_->rowCount() - 1), column));
  showNames();
}

HoldingRatio HoldingRatioDialog::rowRatio(int row) const {
  // Values are trimmed, so padding typed in a cell never reaches the save.
  return {model_->index(row, kParent).data().toString().trimmed(), model_->index(row, kChild).data().toString().trimmed(),
          model_->index(row, kPercent).data().toString().trimmed()};
}

void HoldingRatioDialog::showNames() {
  const int row = grid_->currentIndex().row();
  // Without a current row, an empty ratio gives blank names.
  const HoldingRatio ratio = row >= 0 ? rowRatio(row) : HoldingRatio{};
  parentNameLabel_->setText(BreakIntoLines(unitNames_.value(ratio.parent), kUnitNameWidth));
  childNameLabel_->setText(BreakIntoLines(unitNames_.value(ratio.child), kUnitNameWidth));
}

QString HoldingRatioDialog::parentName() const { return parentNameLabel_->text(); }
QString HoldingRatioDialog::childName() const { return childNameLabel_->text(); }

void HoldingRatioDialog::rowChanged(const QModelIndex& current, const QModelIndex& previous) {
  // A post happens only when the row being left is the row in edit. Programmatic moves and moves
  // within the same row only refresh the names.
  if (loading_ || !editing_ || previous.row() != *editing_ || current.row() == previous.row()) {
    showNames();
    return;
  }
  // Leaving a row in edit posts it; a refused post keeps the user on it.
  if (!Post()) {
    // Moving back fires rowChanged again; loading_ stops that call from posting a second time.
    loading_ = true;
    grid_->setCurrentIndex(model_->index(previous.row(), grid_->currentIndex().column()));
    loading_ = false;
  }
}

bool HoldingRatioDialog::Post() {
  // Finishing the editor first pushes its pending text into the model, which can mark the row as
  // edited before the check below.
  grid_->finishEditing();
  // With no row in edit there is nothing to write, which counts as success.
  if (!editing_) return true;
  const int row = *editing_;
  const HoldingRatio ratio = rowRatio(row);
  QString error;
  // For an inserted row originals_[row] is std::nullopt, so the save receives no prior values.
  const RatioRefusal refusal = SaveHoldingRatio(db_, originals_[row], ratio, &error);
  if (refusal == RatioRefusal::Database) {
    ShowWarning(QStringLiteral("警告！"), error);
    return false;
  }
  // Any other refusal names a field. The cursor goes to that field's column in the same row, and
  // editing_ is kept, so the row stays in edit.
  if (refusal != RatioRefusal::None) {
    ShowInfo(kHintCaption, RatioRefusalText(refusal));
    loading_ = true;
    grid_->setCurrentIndex(model_->index(row, grid_->columnOfField(RatioRefusalField(refusal))));
    loading_ = false;
    grid_->FocusColumn(RatioRefusalField(refusal));
    return false;
  }
  // On success the rows are reread and the cursor lands on the saved pair; reload also clears
  // editing_.
  reload(ratio.parent, ratio.child);
  return true;
}

void HoldingRatioDialog::Cancel() {
  grid_->finishEditing();
  const int row = grid_->currentIndex().row();
  // An inserted row has no original, so the reload lands on the default target.
  const std::optional<HoldingRatio> original = row >= 0 && row < int(originals_.size()) ? originals_[row] : std::nullopt;
  reload(original ? original->parent : QString(), original ? original->child : QString());
}

void HoldingRatioDialog::First() { moveTo(0); }
// Prior and Next rely on moveTo's clamp. Leaving an edited row goes through rowChanged and posts
// it.
void HoldingRatioDialog::Prior() { moveTo(grid_->currentIndex().row() - 1); }
void HoldingRatioDialog::Next() { moveTo(grid_->currentIndex().row() + 1); }
void HoldingRatioDialog::Last() { moveTo(model_->rowCount() - 1); }

void HoldingRatioDialog::Insert() {
  // The row in edit is posted first; if that is refused, no row is added.
  if (!Post()) return;
  loading_ = true;
  model_->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
  originals_.push_back(std::nullopt);
  // editing_ is set explicitly, so the blank row counts as in edit before anything is typed.
  editing_ = model_->rowCount() - 1;
  grid_->setCurrentIndex(model_->index(*editing_, kParent));
  loading_ = false;
  showNames();
}

void HoldingRatioDialog::Delete() {
  const int row = grid_->currentIndex().row();
  // The question is asked only when there is a current row.
  if (row < 0 || !AskYesNo(kHintCaption, QStringLiteral("您确定要删除当前记录吗?"))) return;
  const std::optional<HoldingRatio> original = originals_[row];
  // A never-saved inserted row has no original, so nothing is deleted in the database and the
  // reload simply drops it. A failed delete leaves the grid unchanged.
  if (original && !DeleteHoldingRatio(db_, *original)) return;
  // reload would go to row 0, so the old position is restored and clamped; deleting the last of 5
  // rows lands on the new row 3.
  const int next = row;
  reload();
  moveTo(next);
}

std::optional<CodeAndName> HoldingRatioDialog::PickUnit(const QString& startCode, const QString& codeTitle,
                                                        const QString& nameTitle) {
  return CodeNameChooser::Pick(db_, CodeList::Units, startCode, codeTitle, nameTitle, this);
}

void HoldingRatioDialog::PickForColumn(int row, int column) {
  // No row, or the percent column, means no picker.
  if (row < 0 || column == kPercent) return;
  const bool parentColumn = column == kParent;
  const std::optional<CodeAndName> pick =
      PickUnit(model_->index(row, column).data().toString(),
               parentColumn ? QStringLiteral("母单位代号") : QStringLiteral("子单位代号"),
               parentColumn ? QStringLiteral("母单位名称") : QStringLiteral("子单位名称"));
  if (!pick) return;
  model_->setData(model_->index(row, column), pick->code);  // puts the row into edit
}

// Buttons are found by their tooltip text, which is the command's hint.
QToolButton* HoldingRatioDialog::navigatorButton(const QString& hint) const {
  for (QToolButton* button : findChildren<QToolButton*>()) {
    if (button->toolTip() == hint) return button;
  }
  return nullptr;
}

}  // namespace kq
