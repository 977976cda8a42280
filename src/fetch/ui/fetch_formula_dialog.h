#pragma once
// "设置业务数据公式": the fetch wizard's dialog. The author picks a source database, a source
// from its source tree, and fills one editor per argument; the dialog keeps the chosen
// database, source and argument text for the wizard.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

#include "fetch/formula_group.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kq {

class ParametersPanel;
class FetchEngine;
enum class FetchWizardMode;
struct KindNode;

class FetchFormulaDialog : public QDialog {
  Q_OBJECT

 public:
  // formulas is the wizard's own list: the formula being modified first (empty for a new one).
  FetchFormulaDialog(QStringList& formulas, FetchEngine& engine, FetchWizardMode mode, const QString& database,
                     const QString& periodKind, QWidget* parent = nullptr);

  // The report being defined has variable rows: a group of formulas none of which belongs to a
  // listed database is then refused instead of leaving the database to the author.
  void setVariableRows(bool variableRows) { variableRows_ = variableRows; }

  // Fills the database list; false when there is nothing to show.
  bool PrepareDialog();

  // Set once "完成" succeeded; until then the wizard takes nothing back.
  bool completed() const { return completed_; }
  QString currentDatabase() const { return currentDatabase_; }
  QString chosenSource() const { return chosenSource_; }
  QString argumentText() const { return argumentText_; }

  QComboBox* databaseBox() const { return databaseBox_; }
  QTreeWidget* sourceTree() const { return sourceTree_; }
  ParametersPanel* paramsPanel() const { return paramsPanel_; }
  QPushButton* completeButton() const { return completeButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }
  QPushButton* chooseSourceButton() const { return chooseSourceButton_; }
  // Chooses the selected source as a double-click does.
  void ChooseSource();

  // Changing several formulas at once: the common items, "项目全选" / "项目全清".
  QListWidget* commonItemList() const { return commonItemList_; }
  QPushButton* tickAllButton() const { return tickAllButton_; }
  // "设置参数" with several formulas: the editors of the ticked common items.
  void SetCommonParameters();
  void TickAll();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateControls();
  void SelectDatabaseLine(const QString& code);
  void ShowSourceTree();
  void FillTree(const KindNode& root);
  QList<QTreeWidgetItem*> TreeNodes() const;  // every node, in display order
  void MarkNode(QTreeWidgetItem* node);
  void BuildEditors();
  void LoadArguments(const QString& formula);
  void DatabaseChanged();
  void Complete();
  bool RewriteGroup();
  bool ChangesGroup() const;
  void BuildFormulaGroup();
  void BuildCommonItems();
  void ShowCommonItems();
  void Inform(const QString& text);

  FetchWizardMode mode_;
  QString periodKind_;
  QString currentDatabase_;
  QString openedDatabase_;
  QString chosenSource_;
  QString modifiedSource_;
  int markedNode_ = -1;
  QStringList& formulas_;
  QString argumentText_;
  bool completed_ = false;
  bool variableRows_ = false;
  std::vector<GroupedFormula> group_;
  std::vector<CommonItem> commonItems_;
  std::vector<CommonItem> tickedItems_;
  QString itemsDatabase_;  // the database the common items were last built for
  bool shown_ = false;
  FetchEngine& engine_;

  QComboBox* databaseBox_ = nullptr;
  QPushButton* completeButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* chooseSourceButton_ = nullptr;
  QLabel* sourceCaption_ = nullptr;
  QTreeWidget* sourceTree_ = nullptr;
  ParametersPanel* paramsPanel_ = nullptr;
  QListWidget* guideList_ = nullptr;
  QListWidget* commonItemList_ = nullptr;
  QPushButton* tickAllButton_ = nullptr;
};

}  // namespace kq
