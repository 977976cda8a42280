// The operation window's editing commands: undo and redo over the snapshots, cut,
// copy, paste and clear with their refusals by cell kind, and locking rows and columns.

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

#include "commands_fixture.h"
#include "sheet/undo_snapshots.h"
#include "sheet/worksheet.h"

namespace kq {
namespace {

// Every test opens the window through the fixture's Open(), which runs 合并 unless it is passed
// false, so the starting figures depend on that flag.
class EditCommandsTest : public test::CommandsTest {};

TEST_F(EditCommandsTest, UndoAndRedoStepThroughTheEditsAndAnEditAfterAnUndoEndsTheRedo) {
  Open(false);
  // A freshly opened window holds one snapshot and writes no .vts file into the temporary
  // directory.
  EXPECT_EQ(window().snapshots().count(), 1);
  EXPECT_EQ(QDir(temp()).entryList({"*.vts"}, QDir::Files), QStringList()) << "the history stays in memory";
  EXPECT_FALSE(window().command("撤销")->isEnabled());
  Enter(3, 2, "95");
  Enter(3, 2, "96");
  // Each accepted edit adds one snapshot, so the count goes from 1 to 3.
  EXPECT_EQ(window().snapshots().count(), 3);
  ASSERT_TRUE(window().command("撤销(&U)")->isEnabled());

  // Undo answers to both captions, with and without the accelerator. Two undos walk B3 from 96 to
  // 95 and then to empty, the value it had when opened.
  Trigger("撤销");
  EXPECT_EQ(book().number(1, 3, 2), 95);
  Trigger("撤销(&U)");
  EXPECT_TRUE(book().value(1, 3, 2).isEmpty());
  EXPECT_FALSE(window().command("撤销")->isEnabled());
  // Redo likewise answers to 重复 and 恢复(&R), and a redo marks the report modified again.
  ASSERT_TRUE(window().command("重复")->isEnabled());
  Trigger("恢复(&R)");
  EXPECT_EQ(book().number(1, 3, 2), 95);
  EXPECT_TRUE(window().operation().modified());
  EXPECT_FALSE(book().view().AllowDelete);

  // A new edit after an undo ends the redo step, so both redo captions go off. The next undo
  // reverts only the new text and keeps the redone 95.
  Enter(6, 2, "新备注");
  EXPECT_FALSE(window().command("重复")->isEnabled());
  EXPECT_FALSE(window().command("恢复(&R)")->isEnabled());
  Trigger("撤销");
  EXPECT_EQ(book().number(1, 3, 2), 95);
  EXPECT_TRUE(book().value(1, 6, 2).isEmpty());
}

// Consolidation is one undo step. B2 gets 1000 + 234.5 + 30 = 1264.5, undo empties it, and redo
// brings it back.
TEST_F(EditCommandsTest, AConsolidationIsUndoneBackToTheOpenedFigures) {
  Open(false);
  Trigger("合并");
  ASSERT_EQ(book().number(1, 2, 2), 1264.5);
  ASSERT_TRUE(window().command("撤销")->isEnabled());
  Trigger("撤销");
  EXPECT_TRUE(book().value(1, 2, 2).isEmpty());
  Trigger("重复");
  EXPECT_EQ(book().number(1, 2, 2), 1264.5);
}

TEST_F(EditCommandsTest, AWrongNumberIsRefusedWithoutASnapshot) {
  Open();
  Enter(3, 2, "12");
  // The count is taken after the accepted 12, so only the refused 12a could change it.
  const int snapshots = window().snapshots().count();
  grid()->setFocus();
  grid()->moveTo(3, 2);
  ASSERT_TRUE(grid()->startEdit(QStringLiteral("12a")));
  QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
  EXPECT_EQ(LastMessage(), "该单元只允许输入有效的数字.请您正确输入!");
  EXPECT_EQ(book().number(1, 3, 2), 12);
  EXPECT_EQ(window().snapshots().count(), snapshots);
}

TEST_F(EditCommandsTest, SavingStartsANewHistory) {
  Open();
  Enter(3, 2, "95");
  Trigger("保存");
  // After saving, the history is a single snapshot of the saved state. Undo is off, and an undo
  // after a later edit lands on the saved 95.
  EXPECT_EQ(window().snapshots().count(), 1);
  EXPECT_FALSE(window().command("撤销")->isEnabled());
  Enter(3, 2, "70");
  Trigger("撤销");
  EXPECT_EQ(book().number(1, 3, 2), 95);
}

TEST_F(EditCommandsTest, CellCommandsRefuseByKindAndSelection) {
  Open();
  const char* const kLabelCut =
      "在操作报表的时候,您不可以对当前单元进行剪切操作.\n如果您需要改变该单元的内容,请到定义该报表的环境中进行!";
  const char* const kLabelPaste =
      "在操作报表的时候,您不可以对当前单元进行粘贴操作.\n如果您需要改变该单元的内容,请到定义该报表的环境中进行!";
  const char* const kLabelClear =
      "在操作报表的时候,您不可以对当前单元进行清除操作.\n如果您需要改变该单元的内容,请到定义该报表的环境中进行.";
  const char* const kUnset = "您不可以对未设置单元格类型的单元进行编辑操作!";
  // Each case selects a range, puts text on the clipboard and runs one command. A two-cell
  // selection is refused for cut and copy, row 2 column 1 is a label, row 1 column 2 has no cell
  // kind, and row 3 column 2 takes no text.
  const struct {
    CellRange selection;
    const char* command;
    const char* clipboard;
    const char* message;
  } cases[] = {
      {{2, 2, 3, 2}, "剪切", "", "您每次只能剪切一个单元格的数据!\n\r请您正确选择."},
      {{2, 1, 2, 2}, "复制(&C)", "", "您每次只能复制一个单元格的数据!\n\r请您正确选择."},
      {{2, 1, 2, 1}, "剪切(&T)", "", kLabelCut},
      {{2, 1, 2, 1}, "粘贴", "5", kLabelPaste},
      {{2, 1, 2, 1}, "清除单元数据(&A)", "", kLabelClear},
      {{1, 2, 1, 2}, "剪切", "", kUnset},
      {{1, 2, 1, 2}, "粘贴(&P)", "5", kUnset},
      {{1, 2, 1, 2}, "清除", "", kUnset},
      {{3, 2, 3, 2}, "粘贴", "八十", "您不能将一个文本值粘贴到数字类型的单元中!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // The clipboard is set before every case, so the paste cases read the case's text rather than
    // a leftover.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    book().selectRange(c.selection.top, c.selection.left, c.selection.bottom, c.selection.right);
    // Counting before the trigger checks for exactly one new message per command, not just a
    // matching last one.
    const size_t before = messages_->calls().size();
    Trigger(c.command);
    ASSERT_EQ(messages_->calls().size(), before + 1);
    EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message));
    EXPECT_EQ(messages_->calls().back().caption, "提示:");
  }
  // None of the refusals changed anything: B3 keeps the consolidated 80 and the label keeps its
  // text.
  EXPECT_EQ(book().number(1, 3, 2), 80);
  EXPECT_EQ(book().value(1, 2, 1).toString(), "货币资金");
  EXPECT_EQ(window().snapshots().count(), 1);
}

TEST_F(EditCommandsTest, CopyAndPasteCarryTheFigureAndTheFormula) {
  Open();
  grid()->moveTo(2, 2);
  Trigger("复制");
  grid()->moveTo(3, 2);
  Trigger("粘贴");
  EXPECT_EQ(book().number(1, 3, 2), 1264.5);
  // Copying B2 onto B3 puts 1264.5 there.
  EXPECT_EQ(book().Row(), 4);  // the selection moves one row down (and right, within the area)
  EXPECT_TRUE(window().operation().modified());

  // A copied formula comes with its text as written.
  grid()->moveTo(4, 2);
  // B4 holds B2+B3. Pasted into B7, the formula keeps its text rather than shifting three rows, so
  // it evaluates to 1264.5 + 1264.5 = 2529 once B3 holds the pasted figure.
  Trigger("复制");
  grid()->moveTo(7, 2);
  Trigger("粘贴");
  EXPECT_EQ(book().formula(1, 7, 2), "B2+B3");
  EXPECT_EQ(book().number(1, 7, 2), 2529);

  // Three undos unwind in reverse order: B7 goes back to B2-B2, then B3 to 80, then the
  // consolidation itself, which leaves B3 empty.
  Trigger("撤销");
  EXPECT_EQ(book().formula(1, 7, 2), "B2-B2");
  Trigger("撤销");
  EXPECT_EQ(book().number(1, 3, 2), 80);
  Trigger("撤销");  // back before "合并"
  EXPECT_TRUE(book().value(1, 3, 2).isEmpty());
}

TEST_F(EditCommandsTest, CutEmptiesTheCellAndPasteRestoresItsFormulaElsewhere) {
  Open();
  grid()->moveTo(4, 2);
  Trigger("剪切");
  EXPECT_TRUE(book().value(1, 4, 2).isEmpty());
  grid()->moveTo(7, 2);
  Trigger("粘贴");
  EXPECT_EQ(book().formula(1, 7, 2), "B2+B3");
  // Cut and paste are two steps. The first undo restores B7, and the second puts B2+B3 back into
  // B4.
  Trigger("撤销");
  EXPECT_EQ(book().formula(1, 7, 2), "B2-B2");
  Trigger("撤销");
  EXPECT_EQ(book().formula(1, 4, 2), "B2+B3");
}

TEST_F(EditCommandsTest, ClearingACellAsksFirst) {
  Open();
  grid()->moveTo(2, 2);
  // The first pass answers No and B2 keeps its figure. The second answers Yes and B2 is emptied.
  // Both passes must ask a YesNo question.
  for (const bool yes : {false, true}) {
    messages_->queueAnswer(yes);
    Trigger("清除");
    EXPECT_EQ(messages_->calls().back().kind, MessageKind::YesNo);
    EXPECT_EQ(LastMessage(), "您确定要清除当前单元的内容吗?");
    EXPECT_EQ(book().value(1, 2, 2).isEmpty(), yes);
  }
  EXPECT_TRUE(window().command("撤销")->isEnabled());
}

TEST_F(EditCommandsTest, LockingRowsAndColumnsTogglesTheFixedBandAndItsCaptions) {
  Open();
  // The selection spans rows 3 to 5, so the locked band starts at row 3 and covers three rows.
  book().selectRange(3, 1, 5, 2);
  Trigger("锁定行(&L)");
  FrozenPanes panes = book().worksheet(1).frozenPanes();
  EXPECT_EQ(panes.firstRow, 3);
  EXPECT_EQ(panes.rows, 3);
  // While rows are locked, the caption and status tip switch to the unlock wording under either
  // caption. Triggering again clears the band and restores them.
  EXPECT_EQ(window().command("锁定行(&L)")->text(), "解除行锁定(&L)");
  EXPECT_EQ(window().command("锁定行")->text(), "解除行锁定(&L)");
  EXPECT_EQ(window().command("锁定行(&L)")->statusTip(), "解锁当前被锁定的行");
  Trigger("锁定行");
  EXPECT_EQ(book().worksheet(1).frozenPanes().rows, 0);
  EXPECT_EQ(window().command("锁定行(&L)")->text(), "锁定行(&L)");
  EXPECT_EQ(window().command("锁定行")->statusTip(), "锁定当前行");

  // From the single cell at row 1, column 1, the column lock fixes just that one column.
  grid()->moveTo(1, 1);
  Trigger("锁定列(&H)");
  panes = book().worksheet(1).frozenPanes();
  EXPECT_EQ(panes.firstCol, 1);
  EXPECT_EQ(panes.cols, 1);
  EXPECT_EQ(window().command("锁定列")->text(), "解除列锁定(&H)");
  Trigger("锁定列(&H)");
  EXPECT_EQ(book().worksheet(1).frozenPanes().cols, 0);

  // Row 7 and column 2 are the sheet's last row and column. Locking there is refused with a
  // message, and no band is set.
  const struct {
    CellPos cell;
    const char* command;
    const char* message;
  } last[] = {{{7, 1}, "锁定行(&L)", "您不能锁定最后一行!"}, {{1, 2}, "锁定列", "您不能锁定最后一列!"}};
  for (const auto& c : last) {
    grid()->moveTo(c.cell.row, c.cell.col);
    Trigger(c.command);
    EXPECT_EQ(LastMessage(), QString::fromUtf8(c.message));
    EXPECT_EQ(book().worksheet(1).frozenPanes(), FrozenPanes{});
  }
}

}  // namespace
}  // namespace kq
