#pragma once
// The consolidation worksheet window "合并底稿": the worksheet of one consolidated report,
// parent unit and period, shown from the stored worksheet book or built from the stored
// figures, rebuilt, saved with the report, saved as a file and printed.

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "env/database.h"

class QAction;
class QLabel;
class QStatusBar;
class QToolBar;

namespace kq {

class ConsolidationWorksheet;
class WorkbookView;
class Workbook;

inline constexpr const char* kSaveAsCaption = "文件另存为...";
inline constexpr const char* kSaveFileFailedMessage = "保存文件失败!   ";

class WorksheetWindow : public QDialog {
  Q_OBJECT

 public:
  WorksheetWindow(QSqlDatabase db, const QString& report, const QString& unit, const QDate& date,
             QWidget* parent = nullptr);
  ~WorksheetWindow() override;

  // Shows the stored worksheet, or builds it. False when the build failed: its message has
  // been shown and the window is not to be shown.
  bool ShowWorksheet();

  const ConsolidationWorksheet& worksheet() const { return *worksheet_; }
  WorkbookView* bookView() const { return view_; }
  Workbook& book() const;
  QToolBar* toolBar() const { return toolBar_; }
  QLabel* statusPanel() const { return statusPanel_; }
  // The tool bar's commands by caption: "重建底稿", "保存", "另存为", "打印", "退出".
  QAction* command(const QString& caption) const { return commands_.value(caption); }
  // The sheet that shows the worksheet.
  int worksheetSheet() const { return sheet_; }

  void Rebuild();  // "重建底稿"
  void Save();     // "保存"
  void SaveAs();   // "另存为"
  void Print();    // "打印"
  void Exit();     // "退出"

 private:
  QAction* AddCommand(const QString& caption, const char* name, void (WorksheetWindow::*slot)());
  // Builds into the worksheet's sheet with the progress bar showing; the message of a
  // refusal has been shown when false.
  bool Build();

  QSqlDatabase db_;
  std::unique_ptr<ConsolidationWorksheet> worksheet_;
  int sheet_ = 1;
  WorkbookView* view_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* statusPanel_ = nullptr;
  QHash<QString, QAction*> commands_;
};

// Opens the worksheet of `report`, parent `unit` and the period named by `date` (see
// WorksheetDate for an operated period) modally; returns when the window is closed.
void ShowConsolidationWorksheet(QWidget* parent, const QString& report, const QString& unit, const QDate& date,
                                QSqlDatabase db = ReportDatabase());

}  // namespace kq
