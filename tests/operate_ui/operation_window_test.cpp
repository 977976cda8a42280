// The operation window over the small report: opened through the choosers, "合并", saving,
// closing with and without the save question, reopening; editing by cell kind; a screenshot.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "operate/report_operation.h"
#include "operate/ui/operated_report_view.h"
#include "operate/ui/operation_window.h"
#include "operate/ui/unit_period_chooser.h"
#include "operate/ui/operate_report.h"
#include "operate/ui/report_chooser.h"
#include "sheet/workbook.h"
#include "window_fixture.h"

namespace kq {
namespace {

using test::AddBase;
using test::AddVoucher;

// Seeds the same base figures as the commands fixture: units 0101 and 0102 on B10, 0101 on B11 and
// one voucher of 30, all in March 2004. Unlike that fixture, it writes no settings file, and the
// windows here are opened through the choosers.
class OperationWindowTest : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    AddBase(db(), "0101", "B10", 2004, 3, 0, 1000);
    AddBase(db(), "0102", "B10", 2004, 3, 0, 234.5);
    AddBase(db(), "0101", "B11", 2004, 3, 0, 80);
    AddVoucher(db(), "0403001", "10", "0101", "1", 30, 2004, 3, 15);
  }

  // Chooses the report and March 2004 as a user does, and opens the window on them.
  std::unique_ptr<OperationWindow> OpenThroughChoosers() {
    ReportChooser reports(db());
    reports.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&reports));
    // The first row is clicked and then double-clicked at its centre, and the chooser must report
    // H001. Every test here reads figures of that report.
    const QPoint firstRow = reports.grid()->visualItemRect(reports.grid()->item(0, 0)).center();
    QTest::mouseClick(reports.grid()->viewport(), Qt::LeftButton, {}, firstRow);
    QTest::mouseDClick(reports.grid()->viewport(), Qt::LeftButton, {}, firstRow);
    EXPECT_EQ(reports.reportNumber(), "H001");

    // The period chooser is built for the chosen report. The first unit is clicked, and the month
    // field inside the spin box is selected whole before typing, so 3 replaces its text.
    UnitPeriodChooser period(db(), reports.reportNumber());
    period.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&period));
    QListWidget* units = period.unitList();
    QTest::mouseClick(units->viewport(), Qt::LeftButton, {}, units->visualItemRect(units->item(0)).center());
    QLineEdit* month = period.monthSpin()->findChild<QLineEdit*>();
    month->selectAll();
    QTest::keyClicks(month, "3");
    QTest::mouseClick(period.okButton(), Qt::LeftButton);
    // If the chooser gave no answer, the last message it showed is printed and null is returned,
    // so the caller's ASSERT_TRUE stops the test.
    EXPECT_TRUE(period.answer().has_value())
        << (messages_->calls().empty() ? std::string() : messages_->calls().back().text.toStdString());
    if (!period.answer()) return nullptr;

    auto window = std::make_unique<OperationWindow>(db());
    // The chooser's answer is turned into the window's period by OperatedPeriodOf, and the unit
    // comes straight from it.
    EXPECT_TRUE(window->LoadReport(reports.reportNumber(), period.answer()->unit, OperatedPeriodOf(*period.answer())));
    window->resize(1000, 560);
    window->show();
    return window;
  }

  static Workbook& Book(OperationWindow& window) { return window.reportView()->book(); }

  // Keys go where the user's keyboard sends them: the grid, then its editor once one is open.
  static void Type(OperatedReportView* grid, const QString& text) {
    // isEditing is checked for each character because the first accepted key typed on the grid
    // opens the editor, and every later key must then go to that editor.
    for (const QChar c : text) {
      QWidget* target = grid->isEditing() ? static_cast<QWidget*>(grid->cellEditor()) : grid;
      QTest::keyClicks(target, QString(c));
    }
  }
};

TEST_F(OperationWindowTest, ConsolidatesSavesAndShowsTheSameFiguresWhenReopened) {
  auto window = OpenThroughChoosers();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->windowTitle(), "操作合并报表 [H001 合并资产负债表]");
  EXPECT_EQ(window->statusPanel()->text(), "当前单位: 集团公司  当前报表时间: 2004年3月");
  // The heading cell reads the period first, with the month as two digits, and then the unit name.
  EXPECT_EQ(Book(*window).formattedText(1, 1, 1), "2004年03月 集团公司");

  window->command("合并")->trigger();
  // 1000 + 234.5, plus the debit voucher of 30 for an item that adds debits.
  EXPECT_EQ(Book(*window).formattedText(1, 2, 2), "1,264.50");
  // B4 is B2 + B3 = 1264.5 + 80 = 1344.50, shown with a thousands separator and two decimals.
  EXPECT_EQ(Book(*window).formattedText(1, 3, 2), "80.00");
  EXPECT_EQ(Book(*window).formattedText(1, 4, 2), "1,344.50");
  EXPECT_TRUE(window->operation().modified());
  // No child named WaitWindow is left once the consolidation returns.
  EXPECT_EQ(window->findChildren<QWidget*>("WaitWindow").size(), 0);

  QDir().mkpath(KQ_SCREENSHOT_DIR);
  QApplication::processEvents();
  EXPECT_TRUE(window->grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/operation_window.png")));

  // Saving first means 退出 has nothing to ask about, so the message list must stay empty.
  window->command("保存")->trigger();
  EXPECT_FALSE(window->operation().modified());
  window->command("退出")->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(messages_->calls().empty()) << messages_->calls().front().text.toStdString();
  window.reset();

  // A new window reads the saved figures back from the database through the same choosers.
  auto reopened = OpenThroughChoosers();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(Book(*reopened).number(1, 2, 2), 1264.5);
  EXPECT_EQ(Book(*reopened).number(1, 3, 2), 80);
  EXPECT_EQ(Book(*reopened).formattedText(1, 4, 2), "1,344.50");
}

TEST_F(OperationWindowTest, ClosingAChangedReportAsksAndSavesOnlyOnYes) {
  {
    // Cancel: a mis-click keeps the window open and the figures on it.
    auto window = OpenThroughChoosers();
    ASSERT_TRUE(window);
    window->show();
    window->command("合并")->trigger();
    // Cancel on the save question keeps the window open and the consolidated figures unsaved.
    messages_->queueCancel();
    window->command("关闭(&C)")->trigger();
    EXPECT_EQ(messages_->calls().back().text, "在退出之前,需要保存当前已改变的报表数据吗?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->operation().modified());
  }
  // No discards the consolidation and Yes saves it, so reopening shows B2 as 0 or 1264.5.
  for (const bool save : {false, true}) {
    SCOPED_TRACE(save);
    auto window = OpenThroughChoosers();
    ASSERT_TRUE(window);
    window->command("合并")->trigger();
    messages_->queueAnswer(save);
    window->command("关闭(&C)")->trigger();
    ASSERT_FALSE(messages_->calls().empty());
    EXPECT_EQ(messages_->calls().back().kind, MessageKind::YesNo);
    EXPECT_EQ(messages_->calls().back().text, "在退出之前,需要保存当前已改变的报表数据吗?");
    window.reset();

    auto reopened = OpenThroughChoosers();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(Book(*reopened).number(1, 2, 2), save ? 1264.5 : 0);
  }
}

TEST_F(OperationWindowTest, EditingFollowsTheCellKind) {
  auto window = OpenThroughChoosers();
  ASSERT_TRUE(window);
  OperatedReportView* grid = window->reportView();
  Workbook& book = Book(*window);
  // Consolidating and saving first leaves the report unmodified, so the later modified() checks
  // see only this test's edits.
  window->command("合并")->trigger();
  window->command("保存")->trigger();
  grid->setFocus();

  // A numeric cell ignores letters; digits start an edit.
  grid->moveTo(3, 2);
  // A letter typed onto a numeric cell starts no edit and leaves the report unmodified.
  QTest::keyClicks(grid, "a");
  EXPECT_FALSE(grid->isEditing());
  EXPECT_FALSE(window->operation().modified());
  // Of 1,5 only the digits reach the editor, and the letter typed afterwards is dropped as well,
  // leaving 15.
  Type(grid, "1,5");
  ASSERT_TRUE(grid->isEditing());
  QTest::keyClicks(grid->cellEditor(), "a");
  EXPECT_EQ(grid->cellEditor()->text(), "15");

  // Ending the edit with a text that is no number keeps the old value.
  grid->cellEditor()->setText("12a");
  // Enter on 12a shows the warning and ends the edit, and B3 keeps the saved 80.
  QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
  EXPECT_EQ(messages_->calls().back().text, "该单元只允许输入有效的数字.请您正确输入!");
  EXPECT_EQ(messages_->calls().back().caption, "提示:");
  EXPECT_FALSE(grid->isEditing());
  EXPECT_EQ(book.number(1, 3, 2), 80);

  // A number is taken and marks the report changed.
  grid->moveTo(3, 2);
  // A number ending with Enter replaces the value and marks the report changed.
  Type(grid, "95");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
  EXPECT_EQ(book.number(1, 3, 2), 95);
  EXPECT_TRUE(window->operation().modified());

  // Labels refuse editing, by typing and by double click alike.
  grid->moveTo(2, 1);
  // On a label, neither a key nor startEdit opens an editor, and after a click the view reports it
  // as not editable.
  QTest::keyClicks(grid, "x");
  EXPECT_FALSE(grid->isEditing());
  EXPECT_FALSE(grid->startEdit());
  EXPECT_EQ(book.formattedText(1, 2, 1), "货币资金");
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(2, 1).center());
  EXPECT_FALSE(grid->editable());
  EXPECT_FALSE(grid->view().AllowDelete);

  // A text input cell takes any text.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(6, 2).center());
  EXPECT_TRUE(grid->editable());
  Type(grid, "ok");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
  EXPECT_EQ(book.formattedText(1, 6, 2), "ok");
}

TEST_F(OperationWindowTest, ToolBarMenusAndViewOptions) {
  auto window = OpenThroughChoosers();
  ASSERT_TRUE(window);
  QStringList shown;
  // Only visible actions with text are collected, which leaves out separators and hidden commands.
  for (QAction* action : window->toolBar()->actions()) {
    if (action->isVisible() && !action->text().isEmpty()) shown << action->text();
  }
  EXPECT_EQ(shown, (QStringList{"保存", "打印", "预览", "撤销", "重复", "合并", "审核", "合并底稿", "退出"}));
  // On a window just opened with no edits, both undo captions and both redo captions are disabled.
  for (const char* off : {"撤销", "撤销(&U)", "重复", "恢复(&R)"})
    EXPECT_FALSE(window->command(off)->isEnabled()) << off;
  for (const char* on : {"剪切", "剪切(&T)", "锁定行(&L)", "另存(&A)", "检查项目平衡(&J)", "读取Excel表", "预览", "审核",
                         "合并底稿", "合并底稿(&D)"})
    EXPECT_TRUE(window->command(on)->isEnabled()) << on;
  EXPECT_EQ(window->command("合并")->menu()->actions().size(), 3);

  const struct {
    const char* caption;
    bool BookView::*option;
  } toggles[] = {{"表格线(&G)", &BookView::ShowGridLines},
                 {"行头(&R)", &BookView::ShowRowHeading},
                 {"列头(&C)", &BookView::ShowColHeading}};
  // Each view option starts checked. Triggering it twice turns the BookView field off and then on
  // again, read through the pointer to member.
  for (const auto& t : toggles) {
    QAction* action = window->command(t.caption);
    ASSERT_TRUE(action->isChecked()) << t.caption;
    action->trigger();
    EXPECT_FALSE(window->reportView()->view().*t.option) << t.caption;
    action->trigger();
    EXPECT_TRUE(window->reportView()->view().*t.option) << t.caption;
  }
  // A single trigger each hides the toolbar and the status bar.
  window->command("工具栏(&T)")->trigger();
  EXPECT_FALSE(window->toolBar()->isVisible());
  window->command("状态栏(&S)")->trigger();
  EXPECT_FALSE(window->statusBar()->isVisible());

  // Setting the scale list's text applies the scale to the view at once, without another step.
  window->scaleList()->setCurrentText("150");
  EXPECT_EQ(window->reportView()->view().ViewScale, 150);

  QLabel* caps = window->keyPanel(Qt::Key_CapsLock);
  const QString before = caps->text();
  // Double-clicking the Caps Lock panel must change the text it shows.
  QTest::mouseDClick(caps, Qt::LeftButton);
  EXPECT_NE(caps->text(), before);
}

TEST_F(OperationWindowTest, ClearingReportDataEmptiesTheDataCellsOnYes) {
  auto window = OpenThroughChoosers();
  ASSERT_TRUE(window);
  window->command("合并")->trigger();
  // After No, the consolidated 1264.5 stays. After Yes, the data cell is emptied while the label
  // 货币资金 keeps its text.
  messages_->queueAnswer(false);
  window->command("清除报表数据(&D)")->trigger();
  EXPECT_EQ(Book(*window).number(1, 2, 2), 1264.5);
  messages_->queueAnswer(true);
  window->command("清除报表数据(&D)")->trigger();
  EXPECT_TRUE(Book(*window).value(1, 2, 2).isEmpty());
  EXPECT_EQ(Book(*window).formattedText(1, 2, 1), "货币资金");
}

}  // namespace
}  // namespace kq
