#pragma once
// The operation window: one consolidated report of one unit and period in its report
// control, with the consolidation commands, saving, clearing and the view options.

#include <QDialog>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "calc/period_kind.h"
#include "sheet/ui/book_view_events.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace kq {

class ReportOperation;
class TBBBook;

class THBBBOPForm : public QDialog {
  Q_OBJECT

 public:
  explicit THBBBOPForm(QSqlDatabase db, QWidget* parent = nullptr);
  ~THBBBOPForm() override;

  // Loads the report for the unit and period; a failure has been shown and leaves the
  // window unusable (false).
  bool LoadReport(const QString& reportNumber, const QString& unit, const CurrentPeriod& period);

  ReportOperation& operation() const { return *operation_; }
  TBBBook* reportBook() const { return book_; }
  QToolBar* toolBar() const { return toolBar_; }
  QStatusBar* statusBar() const { return statusBar_; }
  QMenuBar* menuBar() const { return menuBar_; }
  QComboBox* scaleList() const { return scaleList_; }
  // Every command of the window by its caption ("合并", "保存(&S)", "表格线(&G)"...).
  QAction* command(const QString& caption) const { return commands_.value(caption); }
  QLabel* statusPanel() const { return statusText_; }
  QLabel* keyPanel(int key) const;  // Qt::Key_NumLock, Qt::Key_CapsLock or Qt::Key_Insert

  // The commands, as the tool bar and the menus run them.
  void HBSBtnClick();      // "汇总"
  void MergeBtnClick();    // "合并"
  void DXBtnClick();       // "抵销"
  void CalcBtnClick();     // "运算"
  void SaveBtnClick();     // "保存"
  void ClearDataClick();   // "清除报表数据(&D)"

 protected:
  void reject() override;  // closing asks to save a changed report
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildCommands();
  void BuildToolBar();
  void BuildMenus();
  void BuildStatusBar();
  QAction* AddCommand(const QString& caption, void (THBBBOPForm::*slot)() = nullptr);
  QAction* AddToggle(const QString& caption, void (THBBBOPForm::*slot)(bool));

  void RunConsolidationCommand(bool (ReportOperation::*run)());
  void AfterRun();
  void SyncViewChecks();
  void UpdateTime();
  void ToggleKeyPanel(QLabel* panel);

  void ShowToolBar(bool shown);
  void ShowStatusBar(bool shown);
  void ShowGridLines(bool shown);
  void ShowRowHeading(bool shown);
  void ShowColHeading(bool shown);
  void ScaleChange(int index);

  void BookKeyPress(KeyPressRequest& request);
  void BookKeyDown(KeyDownRequest& request);
  void BookEndEdit(EndEditRequest& request);

  QSqlDatabase db_;
  std::unique_ptr<ReportOperation> operation_;
  TBBBook* book_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QComboBox* scaleList_ = nullptr;
  QLabel* statusText_ = nullptr;
  QLabel* timePanel_ = nullptr;
  QLabel* numPanel_ = nullptr;
  QLabel* capsPanel_ = nullptr;
  QLabel* insertPanel_ = nullptr;
  QTimer* clock_ = nullptr;
  QHash<QString, QAction*> commands_;
  QMenu* mergeMenu_ = nullptr;
  QMenu* cellMenu_ = nullptr;
};

}  // namespace kq
