// The definition editor's dialog commands on the demo group's consolidated balance sheet
// H001: each command opens its dialog on the editor's frame and the frame shows the result.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "calc/cell_attribute.h"
#include "define/ui/tf_border.h"
#include "define/ui/tf_celltype.h"
#include "define/ui/tf_edit_cells.h"
#include "define/ui/tf_formulaexp.h"
#include "define/ui/tf_merge_bbdy.h"
#include "demo/demo_group.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/cell_format.h"
#include "sheet/f1book.h"
#include "sheet/ui/f1book_view.h"
#include "ui_application.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;

// Places in the demo's balance sheet: C5 cash (input), C6 an input below it, C9 current
// assets SUM(C5:C8).
constexpr int kValueColumn = 3;
// Rows and columns are one-based, as the sheet calls take them: column 3 with row 5 is C5, and row
// 9 of the same column is C9.
constexpr int kCashRow = 5;
constexpr int kCurrentRow = 9;

// Runs `answer` on the modal dialog of type D that the next command opens.
template <typename D>
void OnDialog(bool* shown, std::function<void(D&)> answer) {
  // The zero-delay timer queues the lambda on the event loop, so it runs only once the command's
  // modal dialog is spinning its own loop; looking for the dialog right away would find none.
  QTimer::singleShot(0, [shown, answer] {
    // qobject_cast gives null both when no modal widget is up and when the active one is of
    // another type, so either case ends in the same failure.
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    // Returning here leaves *shown false, so the check at the end of Run fails as well.
    if (dialog == nullptr) return ADD_FAILURE() << "no dialog";
    *shown = true;
    answer(*dialog);
    // An answer that only inspects the dialog leaves it open; reject() closes it so the modal loop
    // ends and the triggering call can return.
    if (dialog->isVisible()) dialog->reject();
  });
}

// Each test gets a fresh scratch SQLite report database holding the demo group, and a shown
// TF_MergeBBDY window with the demo consolidated report's definition open in it.
class EditorDialogCommandsTest : public ::testing::Test {
 protected:
  // The order is required: the application comes before any widget, and the database is checked
  // before the demo group is written into it. The definition's parameters are read from that
  // database before the window can open them.
  void SetUp() override {
    test::EnsureApplication();
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    // An empty error() counts as success; otherwise the message is streamed into the failure.
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    demo::DemoSummary summary;
    // CreateDemoGroup signals success with an empty return value; the filled summary is not
    // checked.
    ASSERT_TRUE(demo::CreateDemoGroup(database_->db(), summary).isEmpty());
    window_ = std::make_unique<TF_MergeBBDY>(database_->db());
    // An empty optional stops the test at the next assertion, before it is dereferenced.
    const std::optional<DefinitionParams> params = ReadDefinitionParams(database_->db(), demo::kDemoConsolidatedReport);
    ASSERT_TRUE(params);
    ASSERT_TRUE(window_->OpenDefinition(*params));
    // The test waits until the window is exposed, so later mouse clicks and modal dialogs act on a
    // visible frame.
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  // The book is owned by window_, so the reference is valid only while window_ lives.
  TF1Book& book() { return window_->book(); }

  // Arguments run top, left, bottom, right. The view's current cell moves to the top-left corner
  // first, then the whole rectangle is selected, so both the current cell and the selection are
  // set.
  void Select(int top, int left, int bottom, int right) {
    window_->F1Book1()->moveTo(top, left);
    book().selectRange(top, left, bottom, right);
  }

  // Runs the command and checks that it opened its dialog of type D.
  template <typename D>
  void Run(const QString& command, std::function<void(D&)> answer) {
    bool shown = false;
    // The answer must be queued before trigger(), since a modal command does not return until its
    // dialog closes.
    OnDialog<D>(&shown, std::move(answer));
    QAction* action = window_->command(command);
    // An ASSERT inside this void helper returns from Run only; the calling test goes on to its own
    // checks.
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    // shown is set only inside the queued lambda, so once trigger() returns it tells whether a
    // dialog of type D was found.
    EXPECT_TRUE(shown) << command.toStdString();
  }

  // The id stays with a cell's attribute record when commands move the cell, so tests compare ids
  // to follow records.
  QString IdAt(int row, int column) { return CellIdOf(CellAttributeAt(book(), row, column)); }

  // Members are destroyed in reverse order, so window_ goes before database_, whose db it was
  // built on.
  std::unique_ptr<ScratchReportDatabase> database_;
  // As used here, queueAnswer() supplies the replies to the questions the editor asks, and calls()
  // records every message shown.
  ScriptedMessages messages_;
  std::unique_ptr<TF_MergeBBDY> window_;
};

// The preselected option also shows that ChoiceForCell read the cash cell as a number input.
TEST_F(EditorDialogCommandsTest, CellKindDialogMakesUnitLabelsOfTheSelection) {
  // Two cells, C5:C6, are selected, so the new kind must reach the whole selection, not only the
  // current cell.
  Select(kCashRow, kValueColumn, kCashRow + 1, kValueColumn);
  Run<TF_CELLTYPE>(u"设置单元格类型..."_s, [](TF_CELLTYPE& dialog) {
    EXPECT_TRUE(dialog.option(u" 数字输入"_s)->isChecked());  // the cash cell's kind
    // The group is clicked before its detail, which makes a complete choice, so no question about
    // an unfinished choice comes up.
    dialog.option(u"   表 样"_s)->click();
    dialog.option(u" 编制单位"_s)->click();
    dialog.okButton()->click();
  });
  for (const int row : {kCashRow, kCashRow + 1}) {
    EXPECT_EQ(window_->kindAt(row, kValueColumn), CellKind::Label);
    // The label text is the one LabelTextOfChoice gives for a unit label, whatever the time kind.
    EXPECT_EQ(book().formattedText(1, row, kValueColumn), u"编制单位:DW"_s);
  }
  EXPECT_TRUE(book().Modified());
}

// C9 holds the SUM formula, so the dialog starts on a numeric formula.
TEST_F(EditorDialogCommandsTest, CellKindDialogGivenUpLeavesTheCellsAlone) {
  Select(kCurrentRow, kValueColumn, kCurrentRow, kValueColumn);
  const QString formula = book().formula(1, kCurrentRow, kValueColumn);
  ASSERT_FALSE(formula.isEmpty());
  // The queued false answers the single expected question, declining to choose again; with that
  // the change is dropped.
  messages_->queueAnswer(false);
  Run<TF_CELLTYPE>(u"设置单元格类型..."_s, [](TF_CELLTYPE& dialog) {
    // Only the formula group is clicked, with no formula detail, so the choice is unfinished.
    dialog.option(u"   公 式"_s)->click();
    dialog.okButton()->click();
  });
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].text, u"未设置公式类型, 该设置无效. 是否重新设置?   "_s);
  // The kind, the formula text and the unmodified flag all show that nothing was written.
  EXPECT_EQ(window_->kindAt(kCurrentRow, kValueColumn), CellKind::NumberFormula);
  EXPECT_EQ(book().formula(1, kCurrentRow, kValueColumn), formula);
  EXPECT_FALSE(book().Modified());
}

TEST_F(EditorDialogCommandsTest, FormulaExplanationOfTheCurrentCell) {
  Select(kCurrentRow, kValueColumn, kCurrentRow, kValueColumn);
  // The dialog works on the current cell, C9, which Select set.
  Run<TF_FORMULAEXP>(u"公式说明..."_s, [](TF_FORMULAEXP& dialog) {
    // Only the end of the formula box is checked; any text in front of the formula is left open.
    EXPECT_TRUE(dialog.formulaBox()->toPlainText().endsWith(u"SUM(C5:C8)"_s));
    EXPECT_TRUE(dialog.explanationBox()->toPlainText().contains(u" ="_s));
    EXPECT_FALSE(dialog.explanationBox()->toPlainText().contains(u"C5:C8"_s));  // in words
    dialog.exitButton()->click();
  });
}

TEST_F(EditorDialogCommandsTest, InsertedCellsShiftRightWithTheirRecords) {
  // The id is read before the command, because the record travels with the cell.
  const QString cash = IdAt(kCashRow, kValueColumn);
  Select(kCashRow, kValueColumn, kCashRow, kValueColumn);
  Run<TF_EDITINSERT>(u"单元格..."_s, [](TF_EDITINSERT& dialog) {
    dialog.option(0)->click();  // 活动单元格右移
    dialog.okButton()->click();
  });
  // C5 moved to D5 with its record, and the record's address field was rewritten to match. C5 now
  // holds a new record with no kind.
  EXPECT_EQ(IdAt(kCashRow, kValueColumn + 1), cash);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book(), kCashRow, kValueColumn + 1)), u"D5"_s);
  EXPECT_NE(IdAt(kCashRow, kValueColumn), cash);
  EXPECT_EQ(window_->kindAt(kCashRow, kValueColumn), CellKind::Unset);
}

TEST_F(EditorDialogCommandsTest, DeletingPartOfAColumnMovesFormulasAndRecordsTogether) {
  // The total's id is taken first, so it can be found again after it moves.
  const QString total = IdAt(kCurrentRow, kValueColumn);
  // Two cells go, so C9 ends up two rows higher: 9 - 2 = 7, at C7.
  Select(kCashRow, kValueColumn, kCashRow + 1, kValueColumn);
  Run<TF_EDITDELETE>(u"删除"_s, [](TF_EDITDELETE& dialog) {
    dialog.option(1)->click();  // 下侧单元格上移
    dialog.okButton()->click();
  });
  // The total moved up two rows with its record and its formula.
  EXPECT_EQ(IdAt(kCurrentRow - 2, kValueColumn), total);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book(), kCurrentRow - 2, kValueColumn)), u"C7"_s);
  EXPECT_EQ(window_->kindAt(kCurrentRow - 2, kValueColumn), CellKind::NumberFormula);
  // The formula must still be in the moved cell, not left behind or dropped.
  EXPECT_TRUE(book().hasFormula(1, kCurrentRow - 2, kValueColumn));
}

TEST_F(EditorDialogCommandsTest, BorderPaletteOutlinesTheSelection) {
  // The selection is B5:C6, columns 2 and 3 over rows 5 and 6.
  Select(kCashRow, 2, kCashRow + 1, kValueColumn);
  QAction* border = nullptr;
  // The border action is found by its text among the format bar's actions; if several match, the
  // last one wins.
  for (QAction* action : window_->formatBar()->actions())
    if (action->text() == u"边框"_s) border = action;
  ASSERT_NE(border, nullptr);
  // This action shows a palette rather than a modal dialog, so Run is not used.
  border->trigger();
  TF_BORDER* palette = window_->borderPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->isVisible());
  // The checks below fix what button 11 does here. B5 gets a thin top but no bottom line, C6 a
  // thin right edge, and the palette hides after the click.
  QTest::mouseClick(palette->button(11), Qt::LeftButton);
  EXPECT_FALSE(palette->isVisible());
  EXPECT_EQ(book().format(1, kCashRow, 2).borders.top.style, BorderStyle::Thin);
  EXPECT_EQ(book().format(1, kCashRow, 2).borders.bottom.style, BorderStyle::None);
  EXPECT_EQ(book().format(1, kCashRow + 1, kValueColumn).borders.right.style, BorderStyle::Thin);
  EXPECT_TRUE(book().Modified());
}

}  // namespace
}  // namespace kq
