/*
 * Edits one report's foreign-currency translation setup: a default rule, the item that receives
 * the difference, and a table of consolidation items, each with its own rule combo. The items and
 * the setup are read once in the constructor, and a failed read falls back to empty values. Each
 * combo holds rule codes as item data and shows captions only for display. accept() rebuilds the
 * setup from the widgets and stores it, and closes only if storing succeeds.
 */
#include "define/ui/translation_rules_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "env/messages.h"

namespace kq {

namespace {

using namespace Qt::StringLiterals;

// The order here is the order of every rule combo's entries.
const std::vector<std::pair<QString, const char*>>& RuleChoices() {
  static const std::vector<std::pair<QString, const char*>> choices = {{u"期末汇率"_s, kRuleClosing},
                                                                       {u"平均汇率"_s, kRuleAverage},
                                                                       {u"历史汇率"_s, kRuleHistorical},
                                                                       {u"不折算"_s, kRuleNone}};
  return choices;
}

// withDefault adds a leading entry with an empty code. An empty or unknown rule makes findData
// return -1, which max turns into index 0: the default entry in the table, or "期末汇率" in the
// default-rule box.
QComboBox* RuleBox(bool withDefault, const QString& rule, QWidget* parent) {
  auto* box = new QComboBox(parent);
  if (withDefault) box->addItem(u"（按默认）"_s, QString());
  for (const auto& [caption, code] : RuleChoices()) box->addItem(caption, QString::fromLatin1(code));
  box->setCurrentIndex(std::max(0, box->findData(rule)));
  return box;
}

}  // namespace

TranslationRulesDialog::TranslationRulesDialog(QSqlDatabase db, const QString& report, QWidget* parent)
    : QDialog(parent), db_(std::move(db)), report_(report) {
  setWindowTitle(u"外币报表折算"_s);
  const TranslationSetup setup = ReadTranslationSetup(db_, report_).valueOr({});
  items_ = ReadRuleItems(db_, report_).valueOr({});

  defaultRule_ = RuleBox(false, setup.defaultRule, this);
  defaultRule_->setObjectName(u"defaultRule"_s);
  differenceItem_ = new QComboBox(this);
  differenceItem_->setObjectName(u"differenceItem"_s);
  differenceItem_->addItem(u"（无）"_s, QString());
  // Each item name is both the shown text and the stored data, so an unknown stored difference
  // item falls back to "（无）".
  for (const RuleItem& item : items_) differenceItem_->addItem(item.item, item.item);
  differenceItem_->setCurrentIndex(std::max(0, differenceItem_->findData(setup.differenceItem)));

  table_ = new QTableWidget(static_cast<int>(items_.size()), 3, this);
  table_->setObjectName(u"itemRules"_s);
  table_->setHorizontalHeaderLabels({u"合并项目"_s, u"基础表单元"_s, u"折算方法"_s});
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < static_cast<int>(items_.size()); ++row) {
    for (const auto& [col, text] : {std::pair{0, items_[row].item}, std::pair{1, items_[row].baseCell}}) {
      auto* cell = new QTableWidgetItem(text);
      // Only ItemIsEnabled is set, so the item and base-cell columns can be neither edited nor
      // selected.
      cell->setFlags(Qt::ItemIsEnabled);
      table_->setItem(row, col, cell);
    }
    // A missing entry in itemRules gives an empty rule, which selects "（按默认）".
    table_->setCellWidget(row, 2, RuleBox(true, setup.itemRules.value(items_[row].item), table_));
  }

  auto* form = new QFormLayout;
  form->addRow(u"默认折算方法："_s, defaultRule_);
  form->addRow(u"外币报表折算差额项目："_s, differenceItem_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TranslationRulesDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(table_);
  layout->addWidget(buttons);
  resize(480, 420);
}

void TranslationRulesDialog::accept() {
  TranslationSetup setup;
  setup.defaultRule = defaultRule_->currentData().toString();
  setup.differenceItem = differenceItem_->currentData().toString();
  for (int row = 0; row < static_cast<int>(items_.size()); ++row) {
    // Column 2 always holds the RuleBox set in the constructor. Rows left on the default entry add
    // nothing to itemRules.
    const QString rule = static_cast<QComboBox*>(table_->cellWidget(row, 2))->currentData().toString();
    if (!rule.isEmpty()) setup.itemRules.insert(items_[row].item, rule);
  }
  // On a store failure the warning is shown and the dialog stays open, so the user can retry or
  // cancel.
  if (const Result<> stored = StoreTranslationSetup(db_, report_, setup); !stored) {
    ShowWarning(u"提示:"_s, stored.error());
    return;
  }
  QDialog::accept();
}

}  // namespace kq
