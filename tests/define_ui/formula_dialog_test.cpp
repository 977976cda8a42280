// The formula dialog "取数计算公式": composing at the caret, the choosers, and the check
// before the formula is handed back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "define/ui/formula_choosers.h"
#include "define/ui/formula_dialog.h"
#include "frame_fixture.h"
#include "scripted_messages.h"
#include "ui_application.h"

namespace kq {
namespace {

// Runs `answer` on the chooser the next click opens, as soon as it is shown.
template <typename Chooser, typename Answer>
void AnswerNextChooser(Answer answer) {
  // A zero-delay single shot waits in the event queue, so it runs inside the modal loop of the
  // chooser that the following click opens, when that chooser is already the active modal widget.
  // If no chooser is up, the assertion fails and `answer` is not called.
  QTimer::singleShot(0, [answer] {
    auto* chooser = qobject_cast<Chooser*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    answer(*chooser);
  });
}

// Each test gets the application and a freshly built balance frame in `book_`. The message checks
// read what `messages_` recorded through `messages_->calls()`.
class FormulaDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    test::BuildBalanceFrame(book_);
  }

  Workbook book_;
  ScriptedMessages messages_;
};

// For cell B4 the initial formula shows unchanged. Of the four source buttons, only business data
// is disabled, and the column-operation check stays hidden.
TEST_F(FormulaDialogTest, ShowsTheCellAndOnlyTheUsableSources) {
  FormulaDialog dialog(book_, QStringLiteral("B4"), QStringLiteral("B2+B3"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("取数计算公式"));
  EXPECT_EQ(dialog.formulaEdit()->text(), QStringLiteral("B2+B3"));
  EXPECT_TRUE(dialog.ownCellsButton()->isEnabled());
  EXPECT_TRUE(dialog.systemParameterButton()->isEnabled());
  EXPECT_TRUE(dialog.otherReportButton()->isEnabled());
  EXPECT_FALSE(dialog.businessDataButton()->isEnabled());
  EXPECT_TRUE(dialog.columnOperationCheck()->isHidden());
}

TEST_F(FormulaDialogTest, OperatorsGoInAtTheCaret) {
  FormulaDialog dialog(book_, QStringLiteral("B4"), QStringLiteral("B2B3"));
  dialog.formulaEdit()->setCursorPosition(2);
  dialog.operatorButton(u'-')->click();
  EXPECT_EQ(dialog.formulaEdit()->text(), QStringLiteral("B2-B3"));
  dialog.formulaEdit()->setCursorPosition(5);
  dialog.operatorButton(u'/')->click();
  dialog.operatorButton(u'*')->click();
  dialog.operatorButton(u'+')->click();
  EXPECT_EQ(dialog.formulaEdit()->text(), QStringLiteral("B2-B3/*+"));
  EXPECT_EQ(dialog.formulaEdit()->cursorPosition(), 8);
}

// The chooser offers three parameters. Row 1 inserts CHOOSE(系统参数,0,"MM") at caret 3, after "B2*".
// Rejecting the chooser the second time leaves the text as it was.
TEST_F(FormulaDialogTest, SystemParameterInsertsItsPseudoCall) {
  FormulaDialog dialog(book_, QStringLiteral("B4"), QStringLiteral("B2*"));
  dialog.formulaEdit()->setCursorPosition(3);
  AnswerNextChooser<SystemParameterChooser>([](SystemParameterChooser& chooser) {
    ASSERT_EQ(chooser.list()->count(), 3);
    chooser.list()->setCurrentRow(1);
    chooser.accept();
  });
  dialog.systemParameterButton()->click();
  EXPECT_EQ(dialog.formulaEdit()->text(), QStringLiteral("B2*CHOOSE(系统参数,0,\"MM\")"));

  AnswerNextChooser<SystemParameterChooser>([](SystemParameterChooser& chooser) { chooser.reject(); });
  dialog.systemParameterButton()->click();
  EXPECT_EQ(dialog.formulaEdit()->text(), QStringLiteral("B2*CHOOSE(系统参数,0,\"MM\")"));
}

// The list holds C4, the cell being edited, and the text-kind cells too. The chosen rows 0 and 2
// (B2 and E2) are joined with '+' and go in at caret 0, ahead of "+C3", which gives "B2+E2+C3".
TEST_F(FormulaDialogTest, OwnCellsListsDataAndFormulaCellsAndInsertsTheChosen) {
  FormulaDialog dialog(book_, QStringLiteral("C4"), QStringLiteral("+C3"));
  dialog.formulaEdit()->setCursorPosition(0);
  QStringList listed;
  AnswerNextChooser<ReportCellChooser>([&listed](ReportCellChooser& chooser) {
    for (int row = 0; row < chooser.list()->count(); ++row) listed << chooser.list()->item(row)->text();
    chooser.list()->item(0)->setSelected(true);
    chooser.list()->item(2)->setSelected(true);
    chooser.accept();
  });
  dialog.ownCellsButton()->click();
  // Labels, row numbers and cells without a kind are not offered.
  EXPECT_EQ(listed, (QStringList{"B2  [货币资金][期初]", "C2  [货币资金][期末]", "E2  [货币资金]",
                                 "B3  [应收账款][期初]", "C3  [应收账款][期末]", "B4  [合计][期初]",
                                 "C4  [合计][期末]", "D4  [文字公式类型单元格]", "C5  [文字输入类型单元格]",
                                 "B6  [期初]", "E7  [未知项]"}));
  EXPECT_EQ(dialog.formulaEdit()->text(), QStringLiteral("B2+E2+C3"));
}

// With the sum check on, chosen cells that fill a rectangle collapse into one SUM range. Rows 0,
// 1, 3 and 4 give B2:C3, and the lone E7 is added after it.
TEST_F(FormulaDialogTest, OwnCellsCanBeSummedByRanges) {
  FormulaDialog dialog(book_, QStringLiteral("C4"), QString());
  AnswerNextChooser<ReportCellChooser>([](ReportCellChooser& chooser) {
    // B2, C2, B3, C3 and E7: a rectangle and one cell apart.
    for (const int line : {0, 1, 3, 4, 10}) chooser.list()->item(line)->setSelected(true);
    chooser.sumCheck()->setChecked(true);
    chooser.resize(420, 360);
    // The directory is created first because saving the grabbed image into a missing directory
    // fails.
    QDir().mkpath(KQ_SCREENSHOT_DIR);
    EXPECT_TRUE(chooser.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/own_cells_sum.png")));
    chooser.accept();
  });
  dialog.ownCellsButton()->click();
  EXPECT_EQ(dialog.formulaEdit()->text(), QStringLiteral("SUM(B2:C3)+E7"));
}

// The text keeps its outer spaces. Z9 is unknown, so OK shows exactly one message naming <Z9> and
// leaves the dialog unaccepted. After correcting the text, OK adds no message, accepts, and
// `formula()` returns the trimmed text.
TEST_F(FormulaDialogTest, OkChecksTheFormulaBeforeHandingItBack) {
  FormulaDialog dialog(book_, QStringLiteral("B4"), QStringLiteral(" B2+Z9 "));
  dialog.okButton()->click();
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].caption, QStringLiteral("提示:"));
  EXPECT_EQ(messages_->calls()[0].text, QStringLiteral("公式设置失败\n\r可能的原因: 公式中包含未知的公式符号<Z9>"));
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  dialog.formulaEdit()->setText(QStringLiteral(" B2+B3 "));
  dialog.okButton()->click();
  EXPECT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.formula(), QStringLiteral("B2+B3"));
}

// Cancel skips the check, so even the bad formula produces no message.
TEST_F(FormulaDialogTest, CancelHandsNothingBack) {
  FormulaDialog dialog(book_, QStringLiteral("B4"), QStringLiteral("B2+Z9"));
  dialog.cancelButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(messages_->calls().empty());
}

}  // namespace
}  // namespace kq
