/*
 * Runs the operation window. It owns the report operation, whose book the grid only borrows, and a
 * history of undo snapshots. LoadReport opens the report and prepares the view. Consolidation
 * commands run on the operation behind a wait window; AfterRun then refreshes the grid, the
 * checks, the undo commands and the fetch-failure warnings. Key and edit events from the grid pass
 * through cell-kind rules, and an ended edit is stored here so the history records it.
 */
#include "operate/ui/operation_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "env/messages.h"
#include "env/ui/wait_window.h"
#include "operate/report_operation.h"
#include "sheet/undo_snapshots.h"
#include "operate/ui/operated_report_view.h"
#include "operate/ui/cell_input_rules.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

// The view borrows the operation's book: the window drops the view's reference before the
// operation goes.
std::shared_ptr<Workbook> Borrowed(Workbook& book) { return std::shared_ptr<Workbook>(std::shared_ptr<Workbook>(), &book); }

}  // namespace

// view_ is created before the commands, which hang the pop-up menu on it. BuildCommands must also
// come before BuildToolBar, which attaches the "合并" drop-down.
OperationWindow::OperationWindow(QSqlDatabase db, QWidget* parent)
    : QDialog(parent, Qt::Window),
      db_(std::move(db)),
      operation_(std::make_unique<ReportOperation>(db_)),
      snapshots_(std::make_unique<UndoSnapshots>()) {
  setWindowTitle(QStringLiteral("操作合并报表"));
  view_ = new OperatedReportView(this);
  connect(view_, &WorkbookView::OnKeyPress, this, &OperationWindow::FilterTypedText);
  connect(view_, &WorkbookView::OnKeyDown, this, &OperationWindow::ApplyKeyRules);
  connect(view_, &WorkbookView::OnEndEdit, this, &OperationWindow::StoreEndedEdit);

  BuildCommands();
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menuBar_);
  layout->addWidget(toolBar_);
  layout->addWidget(view_, 1);
  layout->addWidget(statusBar_);
  setWindowState(Qt::WindowMaximized);
}

// Gives the view a book of its own before the members are destroyed, so it no longer points into
// the operation's book when operation_ goes.
OperationWindow::~OperationWindow() { view_->setBook(std::make_shared<Workbook>()); }

// The operation opens first; only after that does the view get its book, the defined names and its
// options. The book is then marked unchanged and the first snapshot is taken, which is the
// earliest point undo can return to.
bool OperationWindow::LoadReport(const QString& reportNumber, const QString& unit, const CurrentPeriod& period) {
  if (const QString error = operation_->Open(reportNumber, unit, period); !error.isEmpty()) {
    ShowWarning(kPromptCaption, error);
    return false;
  }
  view_->setBook(Borrowed(operation_->book()));
  view_->PrepareBook();
  BookView options = view_->view();
  options.AllowDelete = false;
  options.AllowEditHeaders = false;
  options.AllowResize = true;
  options.AllowInCellEditing = true;
  options.ViewScale = 100;
  view_->setView(options);
  view_->book().setModified(false);
  view_->moveTo(1, 1);

  setWindowTitle(operation_->caption());
  statusText_->setText(operation_->statusText());
  scaleList_->setCurrentText(QStringLiteral("100"));
  SyncViewChecks();
  // This snapshot comes after setModified(false), so the history starts from the loaded state.
  snapshots_->Take(view_->book());
  UpdateUndoCommands();
  SyncLockCaptions();
  ShowFetchFailures();
  return true;
}

QLabel* OperationWindow::keyPanel(int key) const {
  switch (key) {
    case Qt::Key_NumLock:
      return numPanel_;
    case Qt::Key_CapsLock:
      return capsPanel_;
    case Qt::Key_Insert:
      return insertPanel_;
    default:
      return nullptr;
  }
}

// Commands --------------------------------------------------------------------------------

void OperationWindow::RunConsolidationCommand(bool (ReportOperation::*run)()) {
  QElapsedTimer clock;
  clock.start();
  bool done = false;
  {
    // The wait window lives only for this scope, so it is gone before any warning appears.
    WaitWindow wait(this);
    done = (operation_.get()->*run)();
  }
  // The error is shown even when the run reports success, and the grid is refreshed either way.
  if (!operation_->lastError().isEmpty()) ShowWarning(kPromptCaption, operation_->lastError());
  AfterRun();
  if (done) TellFinished(QStringLiteral("运行完成，数据尚未保存"), clock.elapsed());
}

void OperationWindow::TellFinished(const QString& what, qint64 milliseconds) {
  statusBar_->showMessage(
      what + QStringLiteral("，用时 %1 秒").arg(QString::number(milliseconds / 1000.0, 'f', 1)), kFinishedMessageTime);
}

void OperationWindow::AfterRun() {
  // Runs change the book behind the view, so the view returns to sheet 1 and repaints.
  view_->book().setSheet(1);
  view_->refresh();
  SyncViewChecks();
  UpdateUndoCommands();
  ShowFetchFailures();
}

void OperationWindow::ShowFetchFailures() {
  const std::vector<FetchCellFailure>& failures = operation_->lastFetchRun().failures;
  if (!failures.empty()) ShowWarning(QStringLiteral("取数失败"), FetchFailureText(failures));
}

void OperationWindow::RunSummation() { RunConsolidationCommand(&ReportOperation::RunSummation); }
void OperationWindow::RunConsolidation() { RunConsolidationCommand(&ReportOperation::RunConsolidation); }
void OperationWindow::RunElimination() { RunConsolidationCommand(&ReportOperation::RunElimination); }

void OperationWindow::RunCalculation() {
  {
    WaitWindow wait(this);
    operation_->RunCalculation();
  }
  AfterRun();
}

void OperationWindow::SaveReport() {
  QElapsedTimer clock;
  clock.start();
  // History is cleared only on success; after a failed save the old undo steps remain.
  const QString error = operation_->SaveReportData();
  if (!error.isEmpty()) {
    ShowWarning(kPromptCaption, error);
  } else {
    // The saved state starts a new history, so later changes can be undone back to it.
    snapshots_->Clear();
    snapshots_->Take(view_->book());
  }
  AfterRun();
  if (error.isEmpty()) TellFinished(QStringLiteral("已保存 %1 行数据").arg(operation_->savedRows()), clock.elapsed());
}

void OperationWindow::ClearReportData() {
  // The view is refreshed only when the operation reports that it cleared the data.
  if (operation_->ClearReportData()) AfterRun();
}

void OperationWindow::reject() {
  if (operation_->modified()) {
    // Cancel keeps the window open: a mis-click must not close it.
    const Answer answer = AskYesNoCancel(kPromptCaption, QStringLiteral("在退出之前,需要保存当前已改变的报表数据吗?"));
    if (answer == Answer::Cancel) return;
    // After a failed save, its warning is shown and the window still closes.
    if (answer == Answer::Yes) SaveReport();
  }
  QDialog::reject();
}

void OperationWindow::keyPressEvent(QKeyEvent* event) {
  // Escape belongs to the grid's editor; the window closes only through its commands.
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

// Editing by cell kind ----------------------------------------------------------------------

void OperationWindow::FilterTypedText(KeyPressRequest& request) {
  // The cell kind may reduce the text to empty, which refuses the key. Only kept text marks the
  // report modified.
  request.text = AcceptedTypedText(view_->currentKind(), request.text);
  if (!request.text.isEmpty()) operation_->setModified(true);
}

void OperationWindow::ApplyKeyRules(KeyDownRequest& request) {
  // F2 is turned into a move to the left.
  if (request.key == Qt::Key_F2) {
    request.key = Qt::Key_Left;
    return;
  }
  const auto all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
  // Only Tab or Backtab with Ctrl, Alt and Shift all held counts. The edit bar and the sheet tabs
  // are shown or hidden together, and key 0 swallows the key.
  if ((request.key == Qt::Key_Tab || request.key == Qt::Key_Backtab) && (request.modifiers & all) == all) {
    BookView options = view_->view();
    options.ShowEditBar = !options.ShowEditBar;
    options.ShowTabs = options.ShowEditBar;
    view_->setView(options);
    request.key = 0;
  }
}

void OperationWindow::StoreEndedEdit(EndEditRequest& request) {
  const std::optional<CellKind> kind = view_->kindAt(request.row, request.col);
  if (!IsStoredOnEndEdit(kind)) {
    // The grid stores this entry after the handler, unrecorded; the first undo records it.
    QMetaObject::invokeMethod(this, &OperationWindow::UpdateUndoCommands, Qt::QueuedConnection);
    return;
  }
  // For a numeric kind, any entry that is not an accepted number is cancelled and the user is told
  // numbers only.
  if (IsNumericKind(*kind) && !IsAcceptedNumericEntry(request.text)) {
    request.cancel = true;
    ShowInfo(kPromptCaption, QString::fromUtf8(kNumbersOnlyMessage));
    return;
  }
  // The entry is stored here so that the snapshot holds it; the grid then only closes its
  // editor. A formula that does not parse is left to the grid, which keeps the edit open.
  KeepUnrecordedChanges();
  try {
    view_->book().setEntry(1, request.row, request.col, request.text);
  } catch (const FormulaError&) {
    return;
  }
  // The text is already in the book, so the grid's editor is closed without storing the entry
  // again.
  view_->CancelEdit();
  operation_->setModified(true);
  RecordChange();
}

}  // namespace kq
