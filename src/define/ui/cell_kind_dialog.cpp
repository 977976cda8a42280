/*
 * A dialog that edits a KindChoice in three tabbed steps: cell kind group, data detail and formula
 * mode. Each idClicked signal updates choice_, and ShowChoice then redraws every button and the
 * visibility of every box from choice_. The widgets only mirror that state. Choosing a group
 * rebuilds the choice from the group alone, and choosing a detail clears the mode, so earlier
 * steps never leave inconsistent later ones. On OK, an incomplete choice brings up a question. A
 * complete one sets result_ and labelText_ through KindOfChoice and LabelTextOfChoice.
 */
#include "define/ui/cell_kind_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "env/messages.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// Tab indexes follow the addTab order below; tab 0, the kind page, is never hidden.
constexpr int kDataPage = 1;
constexpr int kFormulaPage = 2;

QRadioButton* AddOption(QButtonGroup* group, QVBoxLayout* layout, const QString& caption, int id) {
  auto* button = new QRadioButton(caption);
  group->addButton(button, id);
  layout->addWidget(button);
  return button;
}

// Checks the button of `id`, or none.
void Select(QButtonGroup* group, int id) {
  // Exclusivity is switched off because an exclusive group will not uncheck its last checked
  // button. An id of -1 matches no button, which clears them all.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(group->id(button) == id);
  // Exclusivity is restored so that user clicks stay one-of-many.
  group->setExclusive(true);
}

// Several boxes can share one group: the label, formula and input boxes all use details_, so only
// one detail is checked across all of them.
QGroupBox* OptionBox(QButtonGroup* group, const std::initializer_list<std::pair<QString, int>>& options) {
  auto* box = new QGroupBox;
  auto* layout = new QVBoxLayout(box);
  for (const auto& [caption, id] : options) AddOption(group, layout, caption, id);
  layout->addStretch();
  return box;
}

}  // namespace

CellKindDialog::CellKindDialog(std::optional<CellKind> current, const QString& text, QString timeKind, QWidget* parent)
    : QDialog(parent), timeKind_(std::move(timeKind)), choice_(ChoiceForCell(current, text)) {
  setObjectName(u"CellKindDialog"_s);
  setWindowTitle(u"设置单元格类型"_s);
  groups_ = new QButtonGroup(this);
  details_ = new QButtonGroup(this);
  modes_ = new QButtonGroup(this);

  auto* kindPage = new QWidget;
  auto* kindLayout = new QVBoxLayout(kindPage);
  kindLayout->addWidget(OptionBox(groups_, {{u"   表 样"_s, int(KindGroup::Label)},
                                            {u"   行 次"_s, int(KindGroup::RowNumber)},
                                            {u"   公 式"_s, int(KindGroup::Formula)},
                                            {u"   输 入"_s, int(KindGroup::Input)}}));

  auto* dataPage = new QWidget;
  auto* dataLayout = new QVBoxLayout(dataPage);
  labelBox_ = OptionBox(details_, {{u" 普通表样"_s, int(KindDetail::PlainLabel)},
                                   {u" 编制单位"_s, int(KindDetail::UnitLabel)},
                                   {u" 报表时期 "_s, int(KindDetail::PeriodLabel)}});
  formulaBox_ = OptionBox(
      details_, {{u" 文字公式"_s, int(KindDetail::TextFormula)}, {u" 数字公式"_s, int(KindDetail::NumberFormula)}});
  inputBox_ = OptionBox(details_,
                        {{u" 文字输入"_s, int(KindDetail::TextInput)}, {u" 数字输入"_s, int(KindDetail::NumberInput)}});
  for (QGroupBox* box : {labelBox_, formulaBox_, inputBox_}) dataLayout->addWidget(box);

  // Both pairs share one group: the mode is calculation or fetch whichever pair is shown.
  auto* modePage = new QWidget;
  auto* modeLayout = new QVBoxLayout(modePage);
  // Ids 1-2 are the text pair and 3-4 the number pair; odd ids mean Calculation and even ids mean
  // Fetch.
  textModeBox_ = OptionBox(modes_, {{u"文字计算公式"_s, 1}, {u"文字取数公式"_s, 2}});
  numberModeBox_ = OptionBox(modes_, {{u"数字计算公式"_s, 3}, {u"数字取数公式"_s, 4}});
  modeLayout->addWidget(textModeBox_);
  modeLayout->addWidget(numberModeBox_);

  pages_ = new QTabWidget;
  pages_->addTab(kindPage, u"单元格类型"_s);
  pages_->addTab(dataPage, u"数据类型"_s);
  pages_->addTab(modePage, u"公式类型"_s);

  ok_ = new QPushButton(u"确定"_s);
  cancel_ = new QPushButton(u"取消"_s);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &CellKindDialog::OkClick);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);

  connect(groups_, &QButtonGroup::idClicked, this, [this](int id) { ChooseGroup(static_cast<KindGroup>(id)); });
  connect(details_, &QButtonGroup::idClicked, this, [this](int id) { ChooseDetail(static_cast<KindDetail>(id)); });
  connect(modes_, &QButtonGroup::idClicked, this,
          [this](int id) { ChooseMode(id % 2 == 1 ? FormulaMode::Calculation : FormulaMode::Fetch); });
  ShowChoice();
}

QRadioButton* CellKindDialog::option(const QString& caption) const {
  for (QRadioButton* button : findChildren<QRadioButton*>())
    if (button->text() == caption) return button;
  return nullptr;
}

void CellKindDialog::ChooseGroup(KindGroup group) {
  // The choice is rebuilt from the group alone, so a detail or mode from another group does not
  // carry over.
  choice_ = KindChoice{group};
  ShowChoice();
}

void CellKindDialog::ChooseDetail(KindDetail detail) {
  choice_.detail = detail;
  // The mode is cleared because text and number details use different button pairs for it.
  choice_.mode = FormulaMode::None;
  ShowChoice();
}

void CellKindDialog::ChooseMode(FormulaMode mode) {
  choice_.mode = mode;
  ShowChoice();
}

void CellKindDialog::ShowChoice() {
  const KindGroup group = choice_.group;
  Select(groups_, group == KindGroup::None ? -1 : int(group));
  Select(details_, choice_.detail == KindDetail::None ? -1 : int(choice_.detail));
  const bool textFormula = choice_.detail == KindDetail::TextFormula;
  // Maps the mode back to a button id. Example: NumberFormula with Fetch gives 2 + 2 = 4
  // ("数字取数公式"); TextFormula with Calculation gives 0 + 1 = 1.
  const int mode = choice_.mode == FormulaMode::None
                       ? -1
                       : (textFormula ? 0 : 2) + (choice_.mode == FormulaMode::Calculation ? 1 : 2);
  Select(modes_, mode);

  // Only the detail box of the chosen group is shown; RowNumber has none, so the data tab is
  // hidden for it.
  labelBox_->setVisible(group == KindGroup::Label);
  formulaBox_->setVisible(group == KindGroup::Formula);
  inputBox_->setVisible(group == KindGroup::Input);
  pages_->setTabVisible(kDataPage,
                        group == KindGroup::Label || group == KindGroup::Formula || group == KindGroup::Input);
  // The formula tab appears only once a formula group has a detail, and it shows just the mode
  // pair of that detail.
  const bool formulaDetail = group == KindGroup::Formula && choice_.detail != KindDetail::None;
  pages_->setTabVisible(kFormulaPage, formulaDetail);
  textModeBox_->setVisible(formulaDetail && textFormula);
  numberModeBox_->setVisible(formulaDetail && !textFormula);
}

void CellKindDialog::OkClick() {
  const QString question = MissingChoiceQuestion(choice_);
  if (!question.isEmpty()) {
    // If the question is confirmed, the dialog stays open so the choice can be finished; otherwise
    // result_ is cleared and the dialog is rejected.
    if (ConfirmOkCancel(kPromptCaption, question)) return;
    result_.reset();
    return reject();
  }
  // Accepting with no group leaves result_ untouched, so it stays empty unless an earlier OK set
  // it.
  if (choice_.group != KindGroup::None) {
    result_ = KindOfChoice(choice_);
    labelText_ = LabelTextOfChoice(choice_, timeKind_);
  }
  accept();
}

}  // namespace kq
