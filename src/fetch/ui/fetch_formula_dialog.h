#pragma once
// "设置业务数据公式": the fetch wizard's dialog. The author picks a source database, a source
// from its source tree, and fills one editor per argument; the dialog keeps the chosen
// database, source and argument text for the wizard.

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kq {

class ParametersPanel;
class FetchEngine;
struct KindNode;

class FetchFormulaDialog : public QDialog {
  Q_OBJECT

 public:
  // formulas is the wizard's own list: the formula being modified first (empty for a new one).
  FetchFormulaDialog(QStringList& formulas, FetchEngine& engine, int mode, const QString& database,
              const QString& scope, QWidget* parent = nullptr);

  // Fills the database list; false when there is nothing to show.
  bool PrepareDialog();

  // 1 until "完成" succeeds: the wizard must then take nothing back.
  int failureFlag() const { return failureFlag_; }
  QString currentDatabase() const { return currentDatabase_; }
  QString chosenSource() const { return chosenSource_; }
  QString argumentText() const { return argumentText_; }

  QComboBox* databaseBox() const { return cbx_DB; }
  QTreeWidget* sourceTree() const { return sourceTree_; }
  ParametersPanel* paramsPanel() const { return paramsPanel_; }
  QPushButton* completeButton() const { return BtnX; }
  QPushButton* cancelButton() const { return BtnC; }
  QPushButton* allowButton() const { return btn_Allow; }
  // Chooses the selected source as a double-click does.
  void ChooseSource();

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
  void Inform(const QString& text);

  int mode_;
  QString scope_;
  QString currentDatabase_;
  QString openedDatabase_;
  QString chosenSource_;
  QString modifiedSource_;
  int markedNode_ = -1;
  QStringList& formulas_;
  QString argumentText_;
  int failureFlag_ = 1;
  bool shown_ = false;
  FetchEngine& engine_;

  QComboBox* cbx_DB = nullptr;
  QPushButton* BtnX = nullptr;
  QPushButton* BtnC = nullptr;
  QPushButton* btn_Allow = nullptr;
  QLabel* lbl_SrcorPubItem = nullptr;
  QTreeWidget* sourceTree_ = nullptr;
  ParametersPanel* paramsPanel_ = nullptr;
  QListWidget* lbx_Store = nullptr;
};

}  // namespace kq
