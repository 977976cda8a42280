// The operation window on the demo group's consolidated balance sheet, as an accountant
// works in it: zoomed in and scrolled to the last column, Ctrl+wheel, the keys of the
// commands, and the status bar after 保存. Screenshots are written for a look.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "demo_database.h"
#include "operate/report_operation.h"
#include "operate/ui/operated_report_view.h"
#include "operate/ui/operation_window.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "ui_application.h"

namespace kq {
namespace {

class DemoWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    ASSERT_NO_FATAL_FAILURE(test::OpenDemoDatabase(database_));
    window_ = std::make_unique<OperationWindow>(database_->db());
    ASSERT_TRUE(window_->LoadReport(demo::kDemoConsolidatedReport, demo::kParentUnit,
                                    CurrentPeriod{.year = demo::kDemoYear, .month = 12}));
    window_->setWindowState(Qt::WindowNoState);
    window_->resize(900, 600);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override { window_.reset(); }

  OperatedReportView* grid() const { return window_->reportView(); }
  Workbook& book() const { return grid()->book(); }
  void Shoot(const QString& name) const {
    QDir().mkpath(QStringLiteral(KQ_SCREENSHOT_DIR));
    EXPECT_TRUE(window_->grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/") + name));
  }
  void Wheel(int steps, Qt::KeyboardModifiers modifiers) const {
    const QPoint at = grid()->viewport()->rect().center();
    QWheelEvent event(at, grid()->viewport()->mapToGlobal(at), {}, {0, steps * QWheelEvent::DefaultDeltasPerStep},
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid()->viewport(), &event);
  }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
  std::unique_ptr<OperationWindow> window_;
};

// At 200 % the sheet no longer fits: the horizontal bar appears and reaches the last column.
TEST_F(DemoWindowTest, AZoomedSheetScrollsToItsLastColumn) {
  const int lastCol = book().worksheet(1).LastCol();
  ASSERT_GE(lastCol, 6);
  window_->scaleList()->setCurrentText("200");
  QApplication::processEvents();
  QScrollBar* bar = grid()->horizontalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  EXPECT_EQ(grid()->topLeftCell().col, bar->maximum());
  const QRect last = grid()->cellRect(3, lastCol);
  EXPECT_GT(last.width(), 0);
  EXPECT_LE(last.right(), grid()->viewport()->width()) << "column " << lastCol << " is cut off";
  Shoot("operation_window_200.png");
}

// Ctrl+wheel steps along the window's scale list and the list follows; a plain wheel scrolls.
TEST_F(DemoWindowTest, CtrlWheelZoomsAlongTheScaleList) {
  ASSERT_EQ(grid()->view().ViewScale, 100);
  Wheel(1, Qt::ControlModifier);
  const int up = grid()->view().ViewScale;
  EXPECT_GT(up, 100);
  EXPECT_EQ(window_->scaleList()->currentText(), QString::number(up));
  Wheel(-2, Qt::ControlModifier);
  EXPECT_LT(grid()->view().ViewScale, 100);
  EXPECT_EQ(window_->scaleList()->currentText(), QString::number(grid()->view().ViewScale));
  const int scale = grid()->view().ViewScale;
  Wheel(-1, Qt::NoModifier);
  EXPECT_EQ(grid()->view().ViewScale, scale);
}

// The menus show the keys, and the keys run the commands: Ctrl+S saves and says so.
TEST_F(DemoWindowTest, KeysRunTheCommandsAndSavingSaysItFinished) {
  const struct {
    const char* caption;
    QKeySequence keys;
  } keyed[] = {{"保存(&S)", QKeySequence::Save},
               {"打印(&P)", QKeySequence::Print},
               {"撤销(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z)},
               {"恢复(&R)", QKeySequence(Qt::CTRL | Qt::Key_Y)}};
  for (const auto& k : keyed) {
    QAction* action = window_->command(QString::fromUtf8(k.caption));
    ASSERT_NE(action, nullptr) << k.caption;
    EXPECT_EQ(action->shortcut(), k.keys) << k.caption;
  }
  window_->command("合并")->trigger();
  ASSERT_TRUE(window_->operation().modified());
  EXPECT_TRUE(window_->statusBar()->currentMessage().startsWith("运行完成")) << window_->statusBar()->currentMessage().toStdString();
  QApplication::setActiveWindow(window_.get());
  grid()->setFocus();
  QTest::keyClick(grid(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(window_->operation().modified());
  const QString said = window_->statusBar()->currentMessage();
  EXPECT_TRUE(said.startsWith(QStringLiteral("已保存 %1 行数据").arg(window_->operation().savedRows()))) << said.toStdString();
  EXPECT_GT(window_->operation().savedRows(), 0);
  EXPECT_TRUE(said.contains("用时")) << said.toStdString();
}

}  // namespace
}  // namespace kq
