#include "vouchers/ui/holding_ratio_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "env/database.h"
#include "env/messages.h"
#include "vouchers/ui/data_grid.h"

namespace kq {
namespace {

const QString kUnitsSql = QStringLiteral("select FDW_NO,FDW_NAME from TBB_DW");
constexpr int kNameLine = 20;
enum Column { kParent, kChild, kPercent };

QString BrokenIntoLines(const QString& text, int width) {
  QStringList lines;
  for (qsizetype at = 0; at < text.size(); at += width) lines << text.mid(at, width);
  return lines.join(u'\n');
}

}  // namespace

HoldingRatioDialog::HoldingRatioDialog(QSqlDatabase db, QWidget* parent) : QDialog(parent), db_(std::move(db)) {
  setWindowTitle(QStringLiteral("设置资产占有比例"));
  QSqlQuery units(db_);
  if (OpenOrExec(units, kUnitsSql + u' ' + FilterSuffix(0), false).isEmpty()) {
    while (units.next()) unitNames_.insert(units.value(0).toString().trimmed(), units.value(1).toString().trimmed());
  }
  auto* layout = new QVBoxLayout(this);
  auto* navigator = new QHBoxLayout;
  const std::pair<const char16_t*, std::function<void()>> commands[] = {
      {u"第一条", [this] { First(); }},     {u"上一条", [this] { Prior(); }},
      {u"下一条", [this] { Next(); }},      {u"最后一条", [this] { Last(); }},
      {u"插入记录", [this] { Insert(); }},  {u"删除记录", [this] { Delete(); }},
      {u"提交记录", [this] { Post(); }},    {u"取消编辑", [this] { Cancel(); }}};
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
  grd_ZCBL = new DataGrid(this);
  grd_ZCBL->setModel(model_);
  grd_ZCBL->setColumns({{"FHDW_NO", QStringLiteral("总公司代号"), 120, {}, true},
                        {"FHDW_ZNO", QStringLiteral("子公司代号"), 127, {}, true},
                        {"FBL_ZCBL", QStringLiteral("资产百分比"), 114, {}, false}});
  layout->addWidget(grd_ZCBL, 1);
  connect(grd_ZCBL, &DataGrid::ellipsisClicked, this,
          [this](const QModelIndex& at) { PickForColumn(at.row(), at.column()); });
  connect(grd_ZCBL, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
    if (at.column() != kPercent) PickForColumn(at.row(), at.column());
  });
  connect(grd_ZCBL->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &HoldingRatioDialog::rowChanged);
  connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    if (loading_) return;
    editing_ = item->row();
    showNames();
  });

  auto* names = new QGridLayout;
  motherName_ = new QLabel(this);
  childName_ = new QLabel(this);
  names->addWidget(new QLabel(QStringLiteral("总公司名称："), this), 0, 0, Qt::AlignTop);
  names->addWidget(motherName_, 0, 1, Qt::AlignTop);
  names->addWidget(new QLabel(QStringLiteral("子公司名称："), this), 1, 0, Qt::AlignTop);
  names->addWidget(childName_, 1, 1, Qt::AlignTop);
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
  model_->removeRows(0, model_->rowCount());
  originals_.clear();
  editing_.reset();
  int target = 0;
  for (const HoldingRatio& ratio : ListHoldingRatios(db_)) {
    if (ratio.parent == parent && (child.isEmpty() || ratio.child == child)) target = model_->rowCount();
    model_->appendRow({new QStandardItem(ratio.parent), new QStandardItem(ratio.child), new QStandardItem(ratio.percent)});
    originals_.push_back(ratio);
  }
  loading_ = false;
  moveTo(target);
}

void HoldingRatioDialog::moveTo(int row) {
  if (model_->rowCount() == 0) {
    showNames();
    return;
  }
  const int column = std::max(grd_ZCBL->currentIndex().column(), 0);
  grd_ZCBL->setCurrentIndex(model_->index(std::clamp(row, 0, model_->rowCount() - 1), column));
  showNames();
}

HoldingRatio HoldingRatioDialog::rowRatio(int row) const {
  return {model_->index(row, kParent).data().toString().trimmed(), model_->index(row, kChild).data().toString().trimmed(),
          model_->index(row, kPercent).data().toString().trimmed()};
}

void HoldingRatioDialog::showNames() {
  const int row = grd_ZCBL->currentIndex().row();
  const HoldingRatio ratio = row >= 0 ? rowRatio(row) : HoldingRatio{};
  motherName_->setText(BrokenIntoLines(unitNames_.value(ratio.parent), kNameLine));
  childName_->setText(BrokenIntoLines(unitNames_.value(ratio.child), kNameLine));
}

QString HoldingRatioDialog::parentName() const { return motherName_->text(); }
QString HoldingRatioDialog::childName() const { return childName_->text(); }

void HoldingRatioDialog::rowChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (loading_ || !editing_ || previous.row() != *editing_ || current.row() == previous.row()) {
    showNames();
    return;
  }
  // Leaving a row in edit posts it; a refused post keeps the user on it.
  if (!Post()) {
    loading_ = true;
    grd_ZCBL->setCurrentIndex(model_->index(previous.row(), grd_ZCBL->currentIndex().column()));
    loading_ = false;
  }
}

bool HoldingRatioDialog::Post() {
  grd_ZCBL->finishEditing();
  if (!editing_) return true;
  const int row = *editing_;
  const HoldingRatio ratio = rowRatio(row);
  QString error;
  const RatioRefusal refusal = SaveHoldingRatio(db_, originals_[row], ratio, &error);
  if (refusal == RatioRefusal::Database) {
    ShowWarning(QStringLiteral("警告！"), error);
    return false;
  }
  if (refusal != RatioRefusal::None) {
    ShowInfo(kHintCaption, RatioRefusalText(refusal));
    loading_ = true;
    grd_ZCBL->setCurrentIndex(model_->index(row, grd_ZCBL->columnOfField(RatioRefusalField(refusal))));
    loading_ = false;
    grd_ZCBL->FocusColumn(RatioRefusalField(refusal));
    return false;
  }
  reload(ratio.parent, ratio.child);
  return true;
}

void HoldingRatioDialog::Cancel() {
  grd_ZCBL->finishEditing();
  const int row = grd_ZCBL->currentIndex().row();
  const std::optional<HoldingRatio> original = row >= 0 && row < int(originals_.size()) ? originals_[row] : std::nullopt;
  reload(original ? original->parent : QString(), original ? original->child : QString());
}

void HoldingRatioDialog::First() { moveTo(0); }
void HoldingRatioDialog::Prior() { moveTo(grd_ZCBL->currentIndex().row() - 1); }
void HoldingRatioDialog::Next() { moveTo(grd_ZCBL->currentIndex().row() + 1); }
void HoldingRatioDialog::Last() { moveTo(model_->rowCount() - 1); }

void HoldingRatioDialog::Insert() {
  if (!Post()) return;
  loading_ = true;
  model_->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
  originals_.push_back(std::nullopt);
  editing_ = model_->rowCount() - 1;
  grd_ZCBL->setCurrentIndex(model_->index(*editing_, kParent));
  loading_ = false;
  showNames();
}

void HoldingRatioDialog::Delete() {
  const int row = grd_ZCBL->currentIndex().row();
  if (row < 0 || !AskYesNo(kHintCaption, QStringLiteral("您确定要删除当前记录吗?"))) return;
  const std::optional<HoldingRatio> original = originals_[row];
  if (original && !DeleteHoldingRatio(db_, *original)) return;
  const int next = row;
  reload();
  moveTo(next);
}

std::optional<CodeAndName> HoldingRatioDialog::PickCode(const QString& sql, const QString& startCode,
                                                const QString& codeTitle, const QString& nameTitle) {
  CodeNameChooser picker(db_, sql, startCode, codeTitle, nameTitle, this);
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return picker.choice();
}

void HoldingRatioDialog::PickForColumn(int row, int column) {
  if (row < 0 || column == kPercent) return;
  const bool parentColumn = column == kParent;
  const std::optional<CodeAndName> pick =
      PickCode(kUnitsSql + u' ' + FilterSuffix(0), model_->index(row, column).data().toString(),
               parentColumn ? QStringLiteral("母单位代号") : QStringLiteral("子单位代号"),
               parentColumn ? QStringLiteral("母单位名称") : QStringLiteral("子单位名称"));
  if (!pick) return;
  model_->setData(model_->index(row, column), pick->code);  // puts the row into edit
}

QToolButton* HoldingRatioDialog::navigatorButton(const QString& hint) const {
  for (QToolButton* button : findChildren<QToolButton*>()) {
    if (button->toolTip() == hint) return button;
  }
  return nullptr;
}

}  // namespace kq
