/*
 * Dialog that lets the author pick a source database and a source, then fill one editor per
 * argument, for a fetch formula. PrepareDialog must run before exec: it fills the database box
 * from the engine and picks the formula's database. The first showEvent then loads that database's
 * source tree and selects the modified formula's source. Choosing a leaf asks the engine for its
 * argument specs, builds the editors and reloads the old arguments. Complete checks the input and
 * keeps the argument text. The dialog writes through its reference to the wizard's formula list,
 * clearing the first formula when the database or source changes so that stale arguments are not
 * reloaded.
 */
#include "fetch/ui/fetch_formula_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "env/messages.h"
#include "fetch/fetch_engine.h"
#include "fetch/fetch_formula_text.h"
#include "fetch/period_labels.h"
#include "fetch/ui/fetch_wizard.h"
#include "fetch/ui/parameters_panel.h"
#include "fetch/ui/parameter_editor.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// Item data role that holds a tree node's image index, so MarkNode can switch a node between the
// leaf image and kChosenImage.
constexpr int kImageRole = Qt::UserRole;
constexpr int kChosenImage = 2;

// The code of a line "[code]description".
QString BracketCode(const QString& text) {
  // The close bracket is searched for only after the open bracket. For example, "[A01]Sales" gives
  // "A01", while a line with no "[" or no closing "]" gives an empty code.
  const qsizetype open = text.indexOf(u'[');
  const qsizetype close = text.indexOf(u']', open + 1);
  if (open < 0 || close < 0) return {};
  return text.mid(open + 1, close - open - 1);
}

// Branch nodes get a folder icon and the chosen source gets the apply icon. Every other image
// index gets a file icon.
QIcon NodeIcon(const QStyle& style, int image) {
  if (image == kKindBranchImage) return style.standardIcon(QStyle::SP_DirIcon);
  if (image == kChosenImage) return style.standardIcon(QStyle::SP_DialogApplyButton);
  return style.standardIcon(QStyle::SP_FileIcon);
}

}  // namespace

// formulas and engine are kept as references, so both must outlive the dialog. The dialog edits
// the caller's list directly.
FetchFormulaDialog::FetchFormulaDialog(QStringList& formulas, FetchEngine& engine, FetchWizardMode mode,
                                       const QString& database, const QString& periodKind, QWidget* parent)
    : QDialog(parent),
      mode_(mode),
      periodKind_(periodKind),
      currentDatabase_(database),
      formulas_(formulas),
      engine_(engine) {
  setObjectName(u"FetchFormulaDialog"_s);
  setWindowTitle(u"设置业务数据公式"_s);
  setFixedSize(759, 514);
  CreateControls();
}

void FetchFormulaDialog::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(u"数据库代号："_s, this));
  databaseBox_ = new QComboBox(this);
  databaseBox_->setObjectName(u"databaseBox"_s);
  databaseBox_->setMinimumWidth(300);
  top->addWidget(databaseBox_);
  top->addStretch();
  completeButton_ = new QPushButton(u"完 成(&X)"_s, this);
  cancelButton_ = new QPushButton(u"取 消(&C)"_s, this);
  top->addWidget(completeButton_);
  top->addWidget(cancelButton_);
  layout->addLayout(top);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* buttonFloor = new QHBoxLayout;
  chooseSourceButton_ = new QPushButton(u"设置参数"_s, this);
  buttonFloor->addStretch();
  buttonFloor->addWidget(chooseSourceButton_);
  left->addLayout(buttonFloor);
  sourceCaption_ = new QLabel(u"数据来源列表…"_s, this);
  left->addWidget(sourceCaption_);
  sourceTree_ = new QTreeWidget(this);
  sourceTree_->setObjectName(u"sourceTree"_s);
  sourceTree_->setHeaderHidden(true);
  sourceTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  left->addWidget(sourceTree_, 1);
  commonItemList_ = new QListWidget(this);
  commonItemList_->setObjectName(u"commonItemList"_s);
  commonItemList_->hide();
  left->addWidget(commonItemList_, 1);
  tickAllButton_ = new QPushButton(u"项目全选"_s, this);
  tickAllButton_->hide();
  // The tick-all button is inserted before the stretch, so it sits at the left of the button row
  // while "设置参数" stays at the right. Like the common item list, it stays hidden until
  // ShowCommonItems.
  buttonFloor->insertWidget(0, tickAllButton_);
  body->addLayout(left, 2);

  auto* right = new QVBoxLayout;
  auto* parameterBox = new QGroupBox(this);
  auto* paramLayout = new QVBoxLayout(parameterBox);
  paramsPanel_ = new ParametersPanel(parameterBox);
  paramLayout->addWidget(paramsPanel_);
  right->addWidget(parameterBox, 3);
  right->addWidget(new QLabel(u"设置指南"_s, this));
  guideList_ = new QListWidget(this);
  guideList_->addItems({u"1. 选择数据库代号；"_s, u"2. 双击具体数据来源，或勾选待修改的项目后按\"设置参数\"；"_s,
                       u"3. 依次设置各项参数的值；"_s, u"4. 按\"完成\"按钮。"_s});
  guideList_->setSelectionMode(QAbstractItemView::NoSelection);
  right->addWidget(guideList_, 1);
  body->addLayout(right, 3);
  layout->addLayout(body, 1);

  connect(databaseBox_, &QComboBox::currentIndexChanged, this, &FetchFormulaDialog::DatabaseChanged);
  connect(completeButton_, &QPushButton::clicked, this, &FetchFormulaDialog::Complete);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  // "设置参数" serves both modes: in group mode it rebuilds the editors from the ticked items, and
  // otherwise it chooses the selected source.
  connect(chooseSourceButton_, &QPushButton::clicked, this, [this] {
    if (ChangesGroup()) SetCommonParameters();
    else ChooseSource();
  });
  connect(tickAllButton_, &QPushButton::clicked, this, &FetchFormulaDialog::TickAll);
  // Both Return shortcuts use WidgetShortcut, so they fire only while their own widget has focus.
  // Return in the source tree completes the dialog; it does not choose a source.
  auto* enterInList = new QShortcut(QKeySequence(Qt::Key_Return), commonItemList_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(enterInList, &QShortcut::activated, this, &FetchFormulaDialog::SetCommonParameters);
  connect(sourceTree_, &QTreeWidget::itemDoubleClicked, this, &FetchFormulaDialog::ChooseSource);
  auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), sourceTree_, nullptr, nullptr, Qt::WidgetShortcut);
  connect(enter, &QShortcut::activated, this, &FetchFormulaDialog::Complete);
}

void FetchFormulaDialog::Inform(const QString& text) { ShowInfo(u"向导提示"_s, text); }

bool FetchFormulaDialog::PrepareDialog() {
  completed_ = false;
  // The blocker lasts until the function returns, so neither filling the box nor the
  // setCurrentIndex calls below start DatabaseChanged.
  const QSignalBlocker blocker(databaseBox_);
  databaseBox_->clear();
  databaseBox_->addItems(engine_.ListDatabases());
  if (databaseBox_->count() == 0) {
    Inform(u"您还未与任何业务数据库建立连接，请检查设置！"_s);
    return false;
  }
  const QString first = formulas_.value(0);
  if (!first.isEmpty()) {
    const QString code = FetchCallDatabase(first).toUpper();
    // The database line is matched case-insensitively on "[code]". currentDatabase_ keeps the code
    // as written in the formula, not in upper case.
    for (int i = 0; i < databaseBox_->count(); ++i) {
      if (!databaseBox_->itemText(i).toUpper().contains(u'[' + code + u']')) continue;
      databaseBox_->setCurrentIndex(i);
      currentDatabase_ = FetchCallDatabase(first);
      break;
    }
  }
  // In group mode, the group and its common items are built here, before the dialog is shown.
  // BuildCommonItems also ticks the first item and builds its editors.
  if (ChangesGroup()) {
    BuildFormulaGroup();
    if (!group_.empty()) {
      BuildCommonItems();
      return true;
    }
    if (variableRows_) {
      Inform(u"此范围的业务数据公式没有公共项目可以修改！"_s);
      return false;
    }
    // None of the formulas belongs to a listed database: the author chooses one.
    databaseBox_->setCurrentIndex(-1);
    currentDatabase_.clear();
    return true;
  }
  // Without a database from the formula or the constructor, the first listed database is taken.
  if (currentDatabase_.isEmpty()) {
    databaseBox_->setCurrentIndex(0);
    currentDatabase_ = BracketCode(databaseBox_->itemText(0));
  }
  return true;
}

// Unlike PrepareDialog, the match here is case-sensitive. When no line fits, the first line is
// selected, and currentDatabase_ is replaced by that line's code.
void FetchFormulaDialog::SelectDatabaseLine(const QString& code) {
  const QSignalBlocker blocker(databaseBox_);
  int line = 0;
  for (int i = 0; i < databaseBox_->count(); ++i) {
    if (!databaseBox_->itemText(i).contains(u'[' + code + u']')) continue;
    line = i;
    break;
  }
  databaseBox_->setCurrentIndex(line);
  currentDatabase_ = BracketCode(databaseBox_->itemText(line));
}

void FetchFormulaDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The setup runs on the first show only, so hiding and showing the dialog again keeps what the
  // author chose.
  if (shown_) return;
  shown_ = true;
  databaseBox_->setFocus();
  openedDatabase_ = currentDatabase_;
  if (ChangesGroup()) return ShowCommonItems();
  SelectDatabaseLine(currentDatabase_);
  // The opened database is recorded again because SelectDatabaseLine may have swapped in the first
  // line's code. DatabaseChanged compares against this value.
  openedDatabase_ = currentDatabase_;
  sourceCaption_->setText(u"数据来源列表…"_s);
  markedNode_ = -1;
  ShowSourceTree();
  QTreeWidgetItem* selected = sourceTree_->currentItem();
  // When the selected node is a leaf, such as the modified formula's source found by
  // ShowSourceTree, it is chosen at once, so its editors show filled in.
  if (sourceTree_->topLevelItemCount() > 0 && selected && selected->childCount() == 0) ChooseSource();
  if (!paramsPanel_->editors().empty()) paramsPanel_->editors().front()->FocusEditor();
}

// Picks the selection in priority order. First, the source of a single modified formula is
// selected and marked; modifiedSource_ is set even if that source is absent, so this happens only
// once. Second, when no source has been chosen, the second node in display order is selected.
// Otherwise, the node with the previous label is selected.
void FetchFormulaDialog::ShowSourceTree() {
  // Databases of one dictionary share its tree: the selection stays when the database changes.
  const QString selectedLabel = sourceTree_->currentItem() ? sourceTree_->currentItem()->text(0) : QString();
  sourceTree_->clear();
  const KindNode* tree = engine_.GetKindTree(currentDatabase_);
  if (!tree || tree->children.empty()) {
    Inform(u"数据库路径为空或当前路径没有对应来源列表，请检查设置！"_s);
    // Without a source tree, nothing can be chosen or completed, so both buttons stay disabled
    // until a database with a tree is loaded.
    completeButton_->setEnabled(false);
    chooseSourceButton_->setEnabled(false);
    return;
  }
  completeButton_->setEnabled(true);
  chooseSourceButton_->setEnabled(true);
  FillTree(*tree);
  sourceTree_->expandAll();
  const QList<QTreeWidgetItem*> nodes = TreeNodes();
  const QString first = formulas_.value(0);
  if (formulas_.size() == 1 && !first.isEmpty() && modifiedSource_.isEmpty()) {
    modifiedSource_ = FetchCallSource(first);
    for (QTreeWidgetItem* node : nodes) {
      if (!node->text(0).contains(u'[' + modifiedSource_ + u']')) continue;
      sourceTree_->setCurrentItem(node);
      MarkNode(node);
      return;
    }
    sourceTree_->setCurrentItem(nullptr);
    return;
  }
  if (chosenSource_.isEmpty() && nodes.size() > 1) {
    sourceTree_->setCurrentItem(nodes[1]);
    return;
  }
  for (QTreeWidgetItem* node : nodes) {
    if (node->text(0) != selectedLabel) continue;
    sourceTree_->setCurrentItem(node);
    return;
  }
}

void FetchFormulaDialog::FillTree(const KindNode& root) {
  // A std::function is used so that the lambda can call itself. The root node itself gets no item;
  // its children become the top-level items.
  const std::function<void(const KindNode&, QTreeWidgetItem*)> add = [&](const KindNode& node,
                                                                          QTreeWidgetItem* item) {
    for (const KindNode& child : node.children) {
      auto* childItem = item ? new QTreeWidgetItem(item) : new QTreeWidgetItem(sourceTree_);
      childItem->setText(0, child.label);
      childItem->setData(0, kImageRole, child.imageIndex);
      childItem->setIcon(0, NodeIcon(*style(), child.imageIndex));
      add(child, childItem);
    }
  };
  add(root, nullptr);
}

QList<QTreeWidgetItem*> FetchFormulaDialog::TreeNodes() const {
  QList<QTreeWidgetItem*> nodes;
  // The iterator visits the nodes in pre-order, which matches their display order when the tree is
  // fully expanded.
  for (QTreeWidgetItemIterator it(sourceTree_); *it; ++it) nodes << *it;
  return nodes;
}

// markedNode_ is an index into TreeNodes. The previously marked node goes back to the leaf image,
// and the new index is that of the first node with the same label, so duplicate labels resolve to
// the first one.
void FetchFormulaDialog::MarkNode(QTreeWidgetItem* node) {
  const QList<QTreeWidgetItem*> nodes = TreeNodes();
  if (markedNode_ >= 0 && markedNode_ < nodes.size()) {
    nodes[markedNode_]->setData(0, kImageRole, kKindLeafImage);
    nodes[markedNode_]->setIcon(0, NodeIcon(*style(), kKindLeafImage));
  }
  node->setData(0, kImageRole, kChosenImage);
  node->setIcon(0, NodeIcon(*style(), kChosenImage));
  for (int i = 0; i < nodes.size(); ++i) {
    if (nodes[i]->text(0) != node->text(0)) continue;
    markedNode_ = i;
    return;
  }
}

void FetchFormulaDialog::ChooseSource() {
  QTreeWidgetItem* selected = sourceTree_->currentItem();
  if (!selected) {
    Inform(u"您还未选择数据来源呢！"_s);
    return;
  }
  // A branch node is ignored without a message, so double-clicking a branch only folds or unfolds
  // it.
  if (selected->childCount() > 0) return;
  MarkNode(selected);
  const QString code = BracketCode(selected->text(0));
  if (code.isEmpty()) {
    Inform(u"此来源未设置相应来源编号"_s + u"\n\r"_s + u"请检查取数字典设置！"_s);
    return;
  }
  chosenSource_ = code;
  // Another source than the modified formula's: its arguments do not fit the new editors.
  if (!modifiedSource_.isEmpty() && modifiedSource_ != code && !formulas_.isEmpty()) formulas_[0].clear();
  // The editors are built for the chosen source; in ChangeFormula mode they are then filled from
  // the first formula, unless that formula was just cleared above.
  BuildEditors();
}

void FetchFormulaDialog::BuildEditors() {
  paramsPanel_->hide();
  // The engine's current database is set first, because the source and parameter-value lookups
  // below depend on it.
  engine_.SetCurrentDB(currentDatabase_);
  std::vector<EditorSpec> specs;
  const DictDatabase* database = engine_.GetDictDB(currentDatabase_);
  // An outside dictionary's argument entries come from its library.
  const bool external = database && database->dictionary && database->dictionary->IsExternal();
  if (ChangesGroup()) {
    // In group mode, an outside dictionary yields no editors, so the panel is built empty.
    specs = external ? std::vector<EditorSpec>() : CommonEditors(tickedItems_, group_, periodKind_);
  } else if (external) {
    QStringList entries;
    engine_.GetDllParamValues(chosenSource_, entries);
    specs = ExternalEditors(entries, periodKind_);
  } else if (const DictSource* source = engine_.GetSource(chosenSource_)) {
    specs = SourceEditors(*source, periodKind_);
  }
  const bool usable = paramsPanel_->BuildEditors(specs, engine_, currentDatabase_);
  paramsPanel_->show();
  paramsPanel_->setEnabled(usable);
  completeButton_->setEnabled(usable);
  if (!usable) {
    Inform(u"由于您的数据库路径设置不正确，对应参数将不允许设置！"_s);
    return;
  }
  if (mode_ == FetchWizardMode::ChangeFormula && !formulas_.value(0).isEmpty()) LoadArguments(formulas_[0]);
}

void FetchFormulaDialog::LoadArguments(const QString& formula) {
  const QStringList arguments = FetchCallArguments(formula);
  const std::vector<ParameterEditor*>& editors = paramsPanel_->editors();
  // Arguments are paired with editors by position. Extra arguments or extra editors are left
  // alone.
  for (size_t i = 0; i < editors.size() && i < static_cast<size_t>(arguments.size()); ++i) {
    ParameterEditor* editor = editors[i];
    const QString argument = arguments[static_cast<qsizetype>(i)];
    // A period argument is shown through its label and is not passed to SetVariable.
    if (editor->spec().IsPeriod()) {
      editor->setText(PeriodTokenLabel(argument));
      continue;
    }
    // Boolean arguments are shown as 是/否, but SetVariable receives the raw True/False text.
    if (argument == u"True"_s) editor->setText(u"是"_s);
    else if (argument == u"False"_s) editor->setText(u"否"_s);
    else editor->setText(argument);
    // Value lists that depend on this parameter follow its value.
    engine_.SetVariable(editor->spec().name, argument);
  }
}

void FetchFormulaDialog::DatabaseChanged() {
  // The change is ignored when the line's code equals the current database, such as when
  // SelectDatabaseLine has already set it.
  const QString code = BracketCode(databaseBox_->currentText());
  if (code == currentDatabase_) return;
  currentDatabase_ = code;
  if (ChangesGroup()) {
    BuildFormulaGroup();
    if (group_.empty()) {
      Inform(u"待修改的公式组中没有属于此数据库的公式，请重新选择！"_s);
      // Clearing itemsDatabase_ makes BuildCommonItems rebuild the list when a database with
      // formulas is picked later.
      currentDatabase_.clear();
      itemsDatabase_.clear();
      commonItemList_->clear();
      commonItems_.clear();
      completeButton_->setEnabled(false);
      databaseBox_->setFocus();
      return;
    }
    completeButton_->setEnabled(true);
    tickedItems_.clear();
    BuildCommonItems();
    return;
  }
  // A database other than the one the dialog opened with makes the old formula's arguments
  // inapplicable, so the formula is cleared before the tree is rebuilt and a source is chosen
  // automatically.
  if (currentDatabase_ != openedDatabase_ && !formulas_.isEmpty()) formulas_[0].clear();
  paramsPanel_->Clear();
  ShowSourceTree();
  if (sourceTree_->topLevelItemCount() > 0) ChooseSource();
}

// The checks run in order (database, then items or source, then editors, then the panel's first
// problem), and only the first failure is reported. The dialog is accepted only after every check
// has passed.
void FetchFormulaDialog::Complete() {
  if (databaseBox_->currentText().isEmpty()) {
    Inform(u"您还未选择数据库呢！"_s);
    return;
  }
  if (ChangesGroup()) {
    if (commonItemList_->count() == 0) {
      Inform(u"没有找到可修改的公共项目，请"_s + u"\n\r"_s + u"改选业务数据库或取消设置！"_s);
      return;
    }
    if (tickedItems_.empty()) {
      Inform(u"您还未选择修改项目！"_s);
      return;
    }
  } else {
    QTreeWidgetItem* selected = sourceTree_->currentItem();
    if (!selected) {
      Inform(u"您还未选择数据来源呢！"_s);
      return;
    }
    if (selected->childCount() > 0) {
      Inform(u"请选择更具体的数据来源"_s);
      return;
    }
  }
  if (paramsPanel_->editors().empty()) {
    Inform(u"请先"_s + (ChangesGroup() ? u"点击\"设置参数\"按钮"_s : u"双击具体数据来源"_s) + u"设置数据参数！"_s);
    return;
  }
  // The problem pairs the failing editor with its message, and the editor gets the focus so the
  // author can correct the value.
  if (const auto problem = paramsPanel_->FirstProblem()) {
    Inform(problem->second);
    problem->first->FocusEditor();
    return;
  }
  if (ChangesGroup()) {
    completed_ = RewriteGroup();
    if (completed_) accept();
    return;
  }
  argumentText_ = paramsPanel_->ArgumentText();
  // Empty argument text keeps the dialog open with completed_ false, and no message is shown.
  if (argumentText_.isEmpty()) {
    completed_ = false;
    return;
  }
  completed_ = true;
  accept();
}

}  // namespace kq
