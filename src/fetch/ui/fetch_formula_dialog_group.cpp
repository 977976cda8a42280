// "设置业务数据公式" changing several formulas at once: the formulas of the chosen database
// grouped, the items they share listed to be ticked, their editors built, and each formula
// of the group rewritten in the wizard's list on "完成".

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "fetch/fetch_engine.h"
#include "fetch/formula_group.h"
#include "fetch/ui/fetch_formula_dialog.h"
#include "fetch/ui/fetch_wizard.h"
#include "fetch/ui/parameter_editor.h"
#include "fetch/ui/parameters_panel.h"

namespace kq {

using namespace Qt::StringLiterals;

// Group behaviour applies exactly when the wizard runs in CommonParameters mode.
bool FetchFormulaDialog::ChangesGroup() const { return mode_ == FetchWizardMode::CommonParameters; }

// The group is emptied first and stays empty when the dictionary has no entry for this database.
// The current database is set before FormulaGroup, whose source lookups go through the engine.
void FetchFormulaDialog::BuildFormulaGroup() {
  group_.clear();
  if (!engine_.GetDictDB(currentDatabase_)) return;
  engine_.SetCurrentDB(currentDatabase_);
  group_ = FormulaGroup(formulas_, currentDatabase_, [this](const QString& code) { return engine_.GetSource(code); });
}

void FetchFormulaDialog::BuildCommonItems() {
  // Items are rebuilt only for a database other than the one they were last built for, so
  // returning to the same database keeps the ticks. Otherwise the first item is ticked and its
  // editors are built at once.
  if (currentDatabase_ == itemsDatabase_) return;
  itemsDatabase_ = currentDatabase_;
  commonItems_ = CommonItems(group_);
  commonItemList_->clear();
  for (const CommonItem& item : commonItems_) {
    auto* line = new QListWidgetItem(item.text, commonItemList_);
    line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
    line->setCheckState(Qt::Unchecked);
  }
  if (commonItemList_->count() == 0) return;
  commonItemList_->item(0)->setCheckState(Qt::Checked);
  SetCommonParameters();
}

void FetchFormulaDialog::ShowCommonItems() {
  sourceTree_->hide();
  sourceCaption_->setText(u"待修改公共项目列表…"_s);
  commonItemList_->show();
  tickAllButton_->show();
  chooseSourceButton_->show();
  commonItemList_->setFocus();
  if (!paramsPanel_->editors().empty()) paramsPanel_->editors().front()->FocusEditor();
}

void FetchFormulaDialog::SetCommonParameters() {
  std::vector<CommonItem> ticked;
  for (int i = 0; i < commonItemList_->count(); ++i)
    if (commonItemList_->item(i)->checkState() == Qt::Checked) ticked.push_back(commonItems_[static_cast<size_t>(i)]);
  // With nothing ticked, the previous tickedItems_ and editors stay as they were.
  if (ticked.empty()) {
    Inform(u"请先选择公共参数！"_s);
    commonItemList_->setFocus();
    return;
  }
  tickedItems_ = ticked;
  BuildEditors();
}

void FetchFormulaDialog::TickAll() {
  // The button's caption holds the toggle state: "项目全选" ticks every row and switches the caption
  // to "项目全清", which clears them all again.
  const bool tick = tickAllButton_->text() == u"项目全选"_s;
  for (int i = 0; i < commonItemList_->count(); ++i)
    commonItemList_->item(i)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
  tickAllButton_->setText(tick ? u"项目全清"_s : u"项目全选"_s);
}

bool FetchFormulaDialog::RewriteGroup() {
  CommonValues values;
  // Values are keyed by the upper-cased parameter name, so names that differ only in case share
  // one value.
  for (const ParameterEditor* editor : paramsPanel_->editors()) values[editor->spec().name.toUpper()] = editor->Argument();
  for (const GroupedFormula& entry : group_) {
    // Each formula of the group is rewritten with its own source and today's date, at its index in
    // the wizard's list.
    const Result<QString> rewritten =
        RewriteGroupFormula(formulas_[entry.index], *entry.source, values, QDate::currentDate());
    // The formulas rewritten so far stay; the wizard takes nothing back until "完成" succeeds.
    if (!rewritten) {
      Inform(rewritten.error());
      return false;
    }
    formulas_[entry.index] = *rewritten;
  }
  return true;
}

}  // namespace kq
