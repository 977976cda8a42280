/*
 * Tests the holding-ratio dialog on a scratch SQLite database filled with the demo group, with its
 * unit picker answered by the test and its message boxes scripted through ScriptedMessages.
 * ScriptedRatios replaces the unit picker: each call records the code title it was asked with,
 * then hands out the next queued pick. HoldingRatioDialogTest builds the database and counts the
 * rows stored in TBB_ZCBL, so each test can compare the table with the dialog's grid. The tests
 * insert, post, refuse, cancel and delete rows, checking both the stored count and the message
 * last shown.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QToolButton>
#include <deque>

#include "ui_application.h"
#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "vouchers/ui/holding_ratio_dialog.h"
#include "vouchers/ui/data_grid.h"

namespace kq::test {
namespace {

// Dialog whose unit picker is answered from a queue filled by the test instead of by a chooser
// window.
class ScriptedRatios : public HoldingRatioDialog {
 public:
  using HoldingRatioDialog::HoldingRatioDialog;
  std::deque<CodeAndName> codes;
  QStringList titles;

 protected:
  // Records every title asked for, even when the queue is empty; an empty queue returns
  // std::nullopt as a cancelled pick would, otherwise picks are handed out in the order queued.
  std::optional<CodeAndName> PickUnit(const QString&, const QString& codeTitle, const QString&) override {
    titles << codeTitle;
    if (codes.empty()) return std::nullopt;
    CodeAndName pick = codes.front();
    codes.pop_front();
    return pick;
  }
};

class HoldingRatioDialogTest : public ::testing::Test {
 protected:
  // Every test starts on a fresh scratch database holding the demo group; either ASSERT stops the
  // test when its step reports an error.
  void SetUp() override {
    EnsureApplication();
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), "");
  }

  QSqlDatabase db() const { return database_->db(); }

  // Counts the stored ratio rows in the table itself, not through the dialog; -1 means the query
  // returned no row.
  int Rows() const {
    QSqlQuery query(db());
    query.exec("SELECT COUNT(*) FROM TBB_ZCBL");
    return query.next() ? query.value(0).toInt() : -1;
  }

  // Writes text into the given column of the grid's current row through the model, as an edit
  // would, without opening a cell editor.
  static void Type(ScriptedRatios& dialog, int column, const QString& text) {
    dialog.grid()->model()->setData(dialog.grid()->model()->index(dialog.grid()->currentIndex().row(), column), text);
  }

  // Text of the most recent scripted message, or an empty string when none has been shown.
  QString LastMessage() { return messages_->calls().empty() ? QString() : messages_->calls().back().text; }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
};

TEST_F(HoldingRatioDialogTest, ANewRowPickedAndTypedIsStoredAndShownWithItsNames) {
  ScriptedRatios dialog(db());
  EXPECT_EQ(dialog.windowTitle(), "设置资产占有比例");
  const int before = Rows();
  // The grid opens with one row for each stored ratio.
  ASSERT_EQ(dialog.grid()->model()->rowCount(), before);
  for (const char* hint : {"第一条", "上一条", "下一条", "最后一条", "插入记录", "删除记录", "提交记录", "取消编辑"}) {
    EXPECT_NE(dialog.navigatorButton(hint), nullptr) << hint;
  }
  // The grid's titles are the columns' names, not "1", "2", "3", and all three columns show.
  dialog.show();
  QApplication::processEvents();
  const QStringList titles = {"总公司代号", "子公司代号", "资产百分比"};
  for (int column = 0; column < 3; ++column)
    EXPECT_EQ(dialog.grid()->model()->headerData(column, Qt::Horizontal).toString(), titles[column]);
  // The third column's right edge must lie inside the viewport, so none of the three columns is
  // pushed out of view.
  EXPECT_LE(dialog.grid()->columnViewportPosition(2) + dialog.grid()->columnWidth(2), dialog.grid()->viewport()->width());

  dialog.Insert();
  // The picks are handed out in order: the first answers the parent column's picker, the second
  // the child column's picker.
  dialog.codes = {{demo::kParentUnit, ""}, {"0199", ""}};
  const int row = dialog.grid()->currentIndex().row();
  dialog.PickForColumn(row, 0);
  dialog.PickForColumn(row, 1);
  // The two pickers were asked with their own column titles, in column order.
  EXPECT_EQ(dialog.titles, (QStringList{"母单位代号", "子单位代号"}));
  EXPECT_FALSE(dialog.parentName().isEmpty());
  Type(dialog, 2, "60");
  EXPECT_TRUE(dialog.Post());
  // Posting stores exactly one new row and ends edit mode, and the current row then holds the two
  // picked codes.
  EXPECT_EQ(Rows(), before + 1);
  EXPECT_FALSE(dialog.isEditing());
  const QModelIndex current = dialog.grid()->currentIndex();
  EXPECT_EQ(current.sibling(current.row(), 0).data().toString(), demo::kParentUnit);
  EXPECT_EQ(current.sibling(current.row(), 1).data().toString(), "0199");
}

TEST_F(HoldingRatioDialogTest, RefusedRowsNameTheFieldAndStayInEdit) {
  ScriptedRatios dialog(db());
  const int before = Rows();
  ASSERT_GT(before, 0);
  // Row 0's parent and child codes are kept so that a duplicate key can be typed later.
  const QString parent = dialog.grid()->model()->index(0, 0).data().toString();
  const QString child = dialog.grid()->model()->index(0, 1).data().toString();

  dialog.Insert();
  Type(dialog, 0, "01");
  Type(dialog, 1, "0198");
  // A row without a percentage is refused: the cursor goes to the named field and the dialog stays
  // in edit mode.
  EXPECT_FALSE(dialog.Post());
  EXPECT_EQ(LastMessage(), "输入纪录\"资产百分比\"项不应为空!");
  EXPECT_EQ(dialog.grid()->currentIndex().column(), dialog.grid()->columnOfField("FBL_ZCBL"));
  EXPECT_TRUE(dialog.isEditing());

  Type(dialog, 0, parent);
  Type(dialog, 1, child);
  Type(dialog, 2, "10");
  dialog.First();  // leaving the row posts it
  // The duplicate key is refused with the cursor on the parent-unit column, and nothing is
  // written.
  EXPECT_EQ(LastMessage(), "输入纪录已经存在,请重输!");
  EXPECT_EQ(dialog.grid()->currentIndex().column(), dialog.grid()->columnOfField("FHDW_NO"));
  EXPECT_EQ(Rows(), before);

  // Cancel drops the pending row, so the grid's count falls back to the stored count.
  dialog.Cancel();
  EXPECT_FALSE(dialog.isEditing());
  EXPECT_EQ(dialog.grid()->model()->rowCount(), before);
}

TEST_F(HoldingRatioDialogTest, DeletingAsksFirst) {
  ScriptedRatios dialog(db());
  const int before = Rows();
  // The first delete is answered no, so only the question appears and the table is untouched; the
  // second is answered yes and removes one row from both the table and the grid.
  messages_->queueAnswer(false);
  dialog.Delete();
  EXPECT_EQ(LastMessage(), "您确定要删除当前记录吗?");
  EXPECT_EQ(Rows(), before);
  messages_->queueAnswer(true);
  dialog.Delete();
  EXPECT_EQ(Rows(), before - 1);
  EXPECT_EQ(dialog.grid()->model()->rowCount(), before - 1);
}

}  // namespace
}  // namespace kq::test
