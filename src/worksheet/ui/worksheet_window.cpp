/*
 * Shows one consolidation worksheet in a maximized dialog, with a tool bar of five commands, the
 * workbook view and a status line holding the worksheet's status text. ShowConsolidationWorksheet
 * constructs the window and calls ShowWorksheet before exec. ShowWorksheet loads the stored book
 * into the view's workbook, picks the sheet and builds it when needed, leaving its index in
 * sheet_. Rebuild, Save, SaveAs and Print all work on that book and sheet. Build shows a progress
 * bar in the status bar only while ConsolidationWorksheet::Build runs. Commands are kept by
 * caption, so a failed build can disable saving.
 */
#include "worksheet/ui/worksheet_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "env/messages.h"
#include "print/ui/print_preview_dialog.h"
#include "sheet/workbook.h"
#include "sheet/formats/book_formats.h"
#include "sheet/native_file.h"
#include "sheet/sheet_copy.h"
#include "sheet/ui/workbook_view.h"
#include "worksheet/consolidation_worksheet.h"
#include "worksheet/worksheet_print.h"
#include "worksheet/worksheet_store.h"

namespace kq {

namespace {

// Fixed size, in pixels, of the temporary progress bar that Build puts into the status bar.
constexpr int kProgressWidth = 200;
constexpr int kProgressHeight = 11;
// A WriteBook error text starting with this prefix marks a cancelled write, which SaveAs does not
// report as a failure.
const QString kCancelledPrefix = QStringLiteral("操作被取消");
// Filter list of the save dialog. The chosen file's suffix decides the format through
// BookFormatForPath, and Excel is used when it names none.
const QString kSaveAsFilter =
    QStringLiteral("Excel 工作簿(*.xlsx);;坤舟报表(*.vts);;超级文本(*.html);;文本(*.txt)");

}  // namespace

// The worksheet object is created here from the report, unit and date, but nothing is read or
// built until ShowWorksheet. The status label takes the worksheet's status text once, at
// construction.
WorksheetWindow::WorksheetWindow(QSqlDatabase db, const QString& report, const QString& unit, const QDate& date,
                       QWidget* parent)
    : QDialog(parent), db_(db), worksheet_(std::make_unique<ConsolidationWorksheet>(db, report, unit, date)) {
  setWindowTitle(QStringLiteral("合并底稿"));
  setWindowState(Qt::WindowMaximized);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

  toolBar_ = new QToolBar(this);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // Gives an action its standard icon and puts it on the tool bar. Only actions with a shortcut
  // also get the shortcut in their tool tip and are added to the dialog itself with addAction.
  const auto tool = [this](QAction* action, QStyle::StandardPixmap glyph, const QKeySequence& keys = {}) {
    action->setIcon(style()->standardIcon(glyph));
    if (!keys.isEmpty()) {
      action->setShortcut(keys);
      action->setToolTip(action->text() + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + u')');
      addAction(action);
    }
    toolBar_->addAction(action);
  };
  tool(AddCommand(QStringLiteral("重建底稿"), "rebuildCommand", &WorksheetWindow::Rebuild), QStyle::SP_BrowserReload);
  tool(AddCommand(QStringLiteral("保存"), "saveCommand", &WorksheetWindow::Save), QStyle::SP_DialogSaveButton,
       QKeySequence::Save);
  tool(AddCommand(QStringLiteral("另存为"), "saveAsCommand", &WorksheetWindow::SaveAs), QStyle::SP_DriveFDIcon);
  tool(AddCommand(QStringLiteral("打印"), "printCommand", &WorksheetWindow::Print), QStyle::SP_FileDialogDetailedView,
       QKeySequence::Print);
  toolBar_->addSeparator();
  tool(AddCommand(QStringLiteral("退出"), "exitCommand", &WorksheetWindow::Exit), QStyle::SP_DialogCloseButton);

  // book() reaches the workbook through this view, so every command reads and writes the view's
  // book.
  view_ = new WorkbookView(this);
  view_->setObjectName(QStringLiteral("bookView"));
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  statusPanel_ = new QLabel(worksheet_->statusText(), statusBar_);
  statusBar_->addWidget(statusPanel_, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(view_, 1);
  layout->addWidget(statusBar_);
}

WorksheetWindow::~WorksheetWindow() = default;

Workbook& WorksheetWindow::book() const { return view_->book(); }

// Creates an action parented to the dialog, gives it an object name, connects its trigger to the
// member slot and files it under its caption. A second command with the same caption would replace
// the first in commands_.
QAction* WorksheetWindow::AddCommand(const QString& caption, const char* name, void (WorksheetWindow::*slot)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  connect(action, &QAction::triggered, this, slot);
  commands_.insert(caption, action);
  return action;
}

// LoadWorksheetBook fills book() and says which sheet to use. The sheet is built only when there
// is no stored book or no sheet of the worksheet's name. On a failed build saving is disabled and
// false tells the caller not to open the window. Otherwise the sheet is made current and the book
// is marked unmodified, because loading and building are not user edits.
bool WorksheetWindow::ShowWorksheet() {
  const WorksheetPlace place = LoadWorksheetBook(db_, *worksheet_, book());
  sheet_ = place.sheet;
  if (place.build && !Build()) {
    command(QStringLiteral("保存"))->setEnabled(false);
    return false;
  }
  book().setSheet(sheet_);
  book().setModified(false);
  view_->refresh();
  return true;
}

// The progress bar lives on the stack and is taken out of the status bar before returning. The
// callback sets the maximum on every call, so it follows whatever total the build reports. A
// non-empty error string is a refusal: it is shown in an information box and false is returned.
bool WorksheetWindow::Build() {
  QProgressBar progress(this);
  progress.setFixedSize(kProgressWidth, kProgressHeight);
  progress.setTextVisible(false);
  statusBar_->addPermanentWidget(&progress);
  const QString error = worksheet_->Build(book(), sheet_, [&progress](int done, int total) {
    progress.setMaximum(total);
    progress.setValue(done);
  });
  statusBar_->removeWidget(&progress);
  if (!error.isEmpty()) {
    ShowInfo(QString::fromUtf8(kWorksheetCaption), error);
    return false;
  }
  return true;
}

// Takes a native image of the whole book first, so an exception thrown during the build can
// restore it. The view stops repainting while the sheet is rewritten and refreshes once at the
// end. A refused or thrown build leaves built false and disables saving. A later successful
// rebuild enables saving again.
void WorksheetWindow::Rebuild() {
  const QByteArray copy = WriteNativeImage(book());
  view_->setUpdatesEnabled(false);
  bool built = false;
  try {
    built = Build();
  } catch (const std::exception&) {
    ReadNativeImage(book(), copy);
  }
  command(QStringLiteral("保存"))->setEnabled(built);
  view_->setUpdatesEnabled(true);
  view_->refresh();
}

// Stores the whole book, every sheet, in the report's row. The book is marked unmodified only
// after success, so a failed save keeps the modified flag.
void WorksheetWindow::Save() {
  if (const Result<> saved = SaveWorksheetBook(db_, worksheet_->report(), book()); !saved) {
    ShowWarning(QString::fromUtf8(kWorksheetCaption), saved.error());
    return;
  }
  book().setModified(false);
}

void WorksheetWindow::SaveAs() {
  const std::optional<QString> path =
      CurrentMessageSink().saveFileName(QString::fromUtf8(kSaveAsCaption), worksheet_->sheetName() + ".xlsx",
                                        kSaveAsFilter);
  if (!path) return;
  // The own format keeps every stored worksheet; the others get the worksheet on the screen.
  const BookFormat format = BookFormatForPath(*path).value_or(BookFormat::Excel);
  // For every format but the native one, a one-sheet copy of the worksheet's sheet is written. For
  // the native format shown is null and the book itself is written whole.
  const std::unique_ptr<Workbook> shown = format == BookFormat::Native ? nullptr : CopyOfSheet(book(), sheet_);
  if (!shown) {
    // Before the native write, sheet 1 is made current in the book and the view.
    book().setSheet(1);
    view_->refresh();
  }
  QString error;
  // Any other failure gets a generic message. The error text itself is used only to recognise a
  // cancellation.
  if (!WriteBook(shown ? *shown : book(), *path, format, &error) && !error.startsWith(kCancelledPrefix))
    ShowWarning(QApplication::applicationDisplayName(), QString::fromUtf8(kSaveFileFailedMessage));
}

// WorksheetPrintBook changes the sheet's print settings in the book itself. The preview then runs
// modally on the one-sheet copy, which is freed when Print returns.
void WorksheetWindow::Print() {
  const std::unique_ptr<Workbook> printed = WorksheetPrintBook(book(), sheet_);
  PrintPreviewDialog preview(*printed, this);
  preview.exec();
}

void WorksheetWindow::Exit() { accept(); }

// Returns without opening the window when the worksheet could not be built. The build's message
// has already been shown by then.
void ShowConsolidationWorksheet(QWidget* parent, const QString& report, const QString& unit, const QDate& date,
                                QSqlDatabase db) {
  WorksheetWindow window(db, report, unit, date, parent);
  if (!window.ShowWorksheet()) return;
  window.exec();
}

}  // namespace kq
