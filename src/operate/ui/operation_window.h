#pragma once
// The operation window: one consolidated report of one unit and period in its report
// control, with the consolidation commands, saving, clearing, editing with undo and redo,
// the balance check, Excel import, saving as, printing and the view options.

#include <QDialog>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "calc/period_kind.h"
#include "sheet/cell_range.h"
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
class OperatedReportView;
class UndoSnapshots;

class OperationWindow : public QDialog {
  Q_OBJECT

 public:
  explicit OperationWindow(QSqlDatabase db, QWidget* parent = nullptr);
  ~OperationWindow() override;

  // Loads the report for the unit and period; a failure has been shown and leaves the
  // window unusable (false).
  bool LoadReport(const QString& reportNumber, const QString& unit, const CurrentPeriod& period);

  ReportOperation& operation() const { return *operation_; }
  OperatedReportView* reportView() const { return view_; }
  QToolBar* toolBar() const { return toolBar_; }
  QStatusBar* statusBar() const { return statusBar_; }
  QMenuBar* menuBar() const { return menuBar_; }
  QComboBox* scaleList() const { return scaleList_; }
  // Every command of the window by its caption ("合并", "保存(&S)", "表格线(&G)"...).
  QAction* command(const QString& caption) const { return commands_.value(caption); }
  QLabel* statusPanel() const { return statusText_; }
  QLabel* keyPanel(int key) const;  // Qt::Key_NumLock, Qt::Key_CapsLock or Qt::Key_Insert

  // The commands, as the tool bar and the menus run them.
  void RunSummation();            // "汇总"
  void RunConsolidation();        // "合并"
  void RunElimination();          // "抵销"
  void RunCalculation();          // "运算"
  void SaveReport();              // "保存"
  void ClearReportData();         // "清除报表数据(&D)"
  void Undo();                    // "撤销", "撤销(&U)"
  void Redo();                    // "重复", "恢复(&R)"
  void CutCell();                 // "剪切", "剪切(&T)"
  void CopyCell();                // "复制", "复制(&C)"
  void PasteIntoSelection();      // "粘贴", "粘贴(&P)"
  void ClearCell();               // "清除", "清除单元数据(&A)"
  void ToggleRowLock();           // "锁定行(&L)", "锁定行"
  void ToggleColumnLock();        // "锁定列(&H)", "锁定列"
  void CheckBalance();            // "检查项目平衡(&J)"
  void AuditReport();             // "审核"
  void ShowWorksheet();           // "合并底稿", "合并底稿(&D)"
  void CloseGroup();              // "批量合并..."
  void ProposeEliminations();     // "生成抵销凭证..."
  void ReconcileIntercompany();   // "内部往来对账..."
  void ImportExcel();             // "读取Excel表"
  void SaveAs();                  // "另存(&A)"
  void PrintPreview();            // "打印", "预览", "预览(&V)", "打印(&P)"
  void PaperSetup();              // "纸张设置(&Z)"
  void PageSetup();               // "页面设置(&G)"

  UndoSnapshots& snapshots() const { return *snapshots_; }

 protected:
  void reject() override;  // closing asks to save a changed report
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildCommands();
  void BuildToolBar();
  void BuildMenus();
  void BuildStatusBar();
  QAction* AddCommand(const QString& caption, void (OperationWindow::*slot)() = nullptr);
  QAction* AddToggle(const QString& caption, void (OperationWindow::*slot)(bool));

  void RunConsolidationCommand(bool (ReportOperation::*run)());
  // "保存" and the runs say in the status bar that they finished, and how long they took.
  void TellFinished(const QString& what, qint64 milliseconds);
  static constexpr int kFinishedMessageTime = 15000;  // ms
  void AfterRun();
  void ShowFetchFailures();  // the fetch calls of the last opening or run that could not run
  void SyncViewChecks();
  void UpdateTime();
  void ToggleKeyPanel(QLabel* panel);

  void ShowToolBar(bool shown);
  void ShowStatusBar(bool shown);
  void ShowGridLines(bool shown);
  void ShowRowHeading(bool shown);
  void ShowColHeading(bool shown);
  void SetScale(int index);

  // Editing commands (operation_window_edit.cpp).
  enum class ClipMode { None, Copy, Cut };
  void KeepUnrecordedChanges();
  void RecordChange();
  void UpdateUndoCommands();
  void AfterHistoryStep();
  void SyncLockCaptions();
  bool SingleCellSelected() const;
  // The refusal of a cell command on the current cell, shown; false when the cell may be changed.
  bool RefusedForCurrentCell(const char* lockedMessage);

  // The grid's events: typed text kept by the cell's kind; F2 and the key that shows the edit
  // bar; an ended edit checked and stored with its undo step.
  void FilterTypedText(KeyPressRequest& request);
  void ApplyKeyRules(KeyDownRequest& request);
  void StoreEndedEdit(EndEditRequest& request);

  QSqlDatabase db_;
  std::unique_ptr<ReportOperation> operation_;
  OperatedReportView* view_ = nullptr;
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
  std::unique_ptr<UndoSnapshots> snapshots_;
  ClipMode clipMode_ = ClipMode::None;
  CellPos copiedCell_;
  QString cutFormula_;
};

}  // namespace kq
