#pragma once
// The operation window opened on the small report for March 2004, with the module's
// temporary directory (the undo snapshots) in a scratch directory of its own, and helpers
// that type into the grid and answer modal windows.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "env/settings.h"
#include "operate/report_operation.h"
#include "operate/ui/operated_report_view.h"
#include "operate/ui/operation_window.h"
#include "sheet/workbook.h"
#include "window_fixture.h"

namespace kq::test {

class CommandsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    AddBase(db(), "0101", "B10", 2004, 3, 0, 1000);
    AddBase(db(), "0102", "B10", 2004, 3, 0, 234.5);
    AddBase(db(), "0101", "B11", 2004, 3, 0, 80);
    AddVoucher(db(), "0403001", "10", "0101", "1", 30, 2004, 3, 15);
    WriteSettings();
  }

  void TearDown() override {
    window_.reset();
    OverrideSettingsFile(QString());
  }

  void WriteSettings() {
    const QString ini = scratch_.filePath("KQTYBB.INI");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QStringEncoder gbk("GB18030");
    file.write(gbk(QStringLiteral("[目录]\r\nTEMPDIR=") + temp() + QStringLiteral("\r\n")));
    file.close();
    OverrideSettingsFile(ini);
  }

  QString temp() const { return scratch_.path(); }

  // Opens the window on the report; the report has been consolidated when `merge` is set.
  void Open(bool merge = true) {
    window_ = std::make_unique<OperationWindow>(db());
    ASSERT_TRUE(window_->LoadReport("H001", "01", CurrentPeriod{.year = 2004, .month = 3}));
    window_->resize(1000, 560);
    window_->show();
    if (merge) window_->command("合并")->trigger();
  }

  OperationWindow& window() { return *window_; }
  OperatedReportView* grid() { return window_->reportView(); }
  Workbook& book() { return window_->reportView()->book(); }
  void Trigger(const char* caption) { window_->command(QString::fromUtf8(caption))->trigger(); }
  QString LastMessage() { return messages_->calls().empty() ? QString() : messages_->calls().back().text; }

  // Edits a cell as the operator does, ending the edit with Enter.
  void Enter(int row, int col, const QString& text) {
    grid()->setFocus();
    grid()->moveTo(row, col);
    ASSERT_TRUE(grid()->startEdit(text));
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
  }

  // Runs `inspect` on the modal window the next command opens, then closes that window. The
  // command may show other windows first (the waiting window of a consolidation): look again
  // every 10 ms for up to five seconds.
  template <class Dialog>
  static void WhenShown(std::function<void(Dialog&)> inspect, int triesLeft = 500) {
    QTimer::singleShot(10, [inspect, triesLeft] {
      auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        if (triesLeft > 0) return WhenShown<Dialog>(inspect, triesLeft - 1);
        ADD_FAILURE() << "the expected window was not shown";
        return;
      }
      inspect(*dialog);
      dialog->reject();
    });
  }

 private:
  QTemporaryDir scratch_;
  std::unique_ptr<OperationWindow> window_;
};

}  // namespace kq::test
