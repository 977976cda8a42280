// "设置合并项目" and the report cell chooser on the demo group, offscreen: the grid and panel
// as opened, inserting an item through the chooser, the refusals with their texts, the
// default and column setups, closing with an unposted item; a screenshot.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include "calc/cell_attribute.h"
#include "items/cell_choice.h"
#include "items/item_messages.h"
#include "items/item_store.h"
#include "items/ui/item_cell_chooser.h"
#include "items/ui/consolidation_items_dialog.h"
#include "sheet/cell_format.h"
#include "sheet/ui/workbook_view.h"
#include "window_fixture.h"

namespace kq {
namespace {

using demo::bs::kCash;
using demo::bs::kReceivables;
using test::Count;

// Fixture that opens the consolidation items dialog on the demo frame. Its helpers read widgets by
// object name and by grid cell, so tests can compare the displayed text with database queries.
class ConsolidationDialogTest : public test::ItemWindowTest {
 protected:
  // Open must succeed for the dialog to load its grid and panel. A failure is recorded, but the
  // dialog is still returned.
  std::unique_ptr<ConsolidationItemsDialog> Dialog() {
    auto dialog = std::make_unique<ConsolidationItemsDialog>(db(), context_, frame_);
    EXPECT_TRUE(dialog->Open());
    return dialog;
  }
  // The name must match an existing child QLineEdit, because the result of findChild is
  // dereferenced directly.
  QString Edit(const ConsolidationItemsDialog& dialog, const char* name) {
    return dialog.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
  }
  QString GridText(const ConsolidationItemsDialog& dialog, int row, int column) {
    return dialog.grid()->item(row, column)->text();
  }
};

TEST_F(ConsolidationDialogTest, OpensWithEveryItemAndTheCurrentItemsCells) {
  auto dialog = Dialog();
  EXPECT_EQ(dialog->windowTitle(), "设置合并项目");
  QTableWidget* grid = dialog->grid();
  QStringList titles;
  for (int column = 0; column < grid->columnCount(); ++column) titles << grid->horizontalHeaderItem(column)->text();
  EXPECT_EQ(titles, QStringList({"合并报表编号", "合并单元名称", "合并项目名称", "个别报表编号", "对应单元名称",
                                 "对应单元项目", "合并单元索引号", "对应单元索引号"}));
  // Columns 6 and 7 hold the two cells' ids. They stay hidden, but later tests read column 6 to
  // find a row by item id.
  EXPECT_TRUE(grid->isColumnHidden(6) && grid->isColumnHidden(7));
  // The grid has one row per stored item of H001.
  EXPECT_EQ(grid->rowCount(), ItemCount());

  // The first row is the cash line: its cell, its description from both frames.
  const CellPos cash = Line(kCash);
  EXPECT_EQ(GridText(*dialog, 0, 1), CellAddress(cash.row, cash.col));
  EXPECT_EQ(GridText(*dialog, 0, 3), "0001");
  EXPECT_TRUE(GridText(*dialog, 0, 2).contains(kCash)) << GridText(*dialog, 0, 2).toStdString();
  EXPECT_EQ(Edit(*dialog, "consolidatedCellEdit"), CellAddress(cash.row, cash.col));
  EXPECT_EQ(Edit(*dialog, "correspondingItemEdit"), GridText(*dialog, 0, 5));
  EXPECT_EQ(Edit(*dialog, "reportNameEdit"), "合并资产负债表");
  EXPECT_EQ(Edit(*dialog, "baseReportNumberEdit"), "0001");
  // The consolidated cell of an existing row cannot be chosen again, so its chooser button is
  // disabled.
  EXPECT_FALSE(dialog->findChild<QWidget*>("chooseConsolidatedCellButton")->isEnabled());
  ASSERT_GT(dialog->columnList()->count(), 0);
  // The column list shows column labels, and its first entry is the cash column.
  EXPECT_EQ(dialog->columnList()->item(0)->text(), ColumnLabel(cash.col));

  // A fixed size keeps the screenshot the same from run to run.
  dialog->resize(900, 520);
  Screenshot(*dialog, "consolidation_items_dialog.png");
  EXPECT_TRUE(calls().empty());
}

TEST_F(ConsolidationDialogTest, InsertedItemIsChosenInBothFramesAndPosted) {
  const CellPos cash = Line(kCash);
  const QString cashId = IdAt(cash);
  // Removing the cash item first frees its cell, so the inserted row can take it again. An empty
  // error() means the delete succeeded.
  ASSERT_EQ(DeleteItem(db(), "H001", cashId).error(), QString());
  auto dialog = Dialog();
  const int before = dialog->grid()->rowCount();

  // Insert appends a row that already carries the report number H001 and turns on inserting mode.
  dialog->InsertClick();
  EXPECT_TRUE(dialog->isInserting());
  EXPECT_EQ(dialog->grid()->rowCount(), before + 1);
  EXPECT_EQ(GridText(*dialog, before, 0), "H001");
  // AnswerChooser(cash) comes before each choose call, and afterwards both edits hold the cash
  // address.
  AnswerChooser(cash);
  dialog->ChooseConsolidatedCell();
  AnswerChooser(cash);
  dialog->ChooseCorrespondingCell();
  EXPECT_EQ(Edit(*dialog, "consolidatedCellEdit"), CellAddress(cash.row, cash.col));
  EXPECT_EQ(Edit(*dialog, "correspondingCellEdit"), CellAddress(cash.row, cash.col));

  // Posting stores the row without any message and ends inserting mode.
  EXPECT_TRUE(dialog->PostClick());
  EXPECT_TRUE(calls().empty()) << calls().front().text.toStdString();
  EXPECT_FALSE(dialog->isInserting());
  // The stored row links the cash cell of H001 to the same id in the base frame, with FITEM_DXFS
  // '0', the kind these tests use for plain items.
  EXPECT_EQ(Select("SELECT FITEM_DID || ':' || FITEM_DXFS FROM TBB_ITEM WHERE FHBB_NO = 'H001' AND FITEM_SID = ?",
                   {cashId}),
            cashId + ":0");
  // Column 6 of the current row now holds the posted item's id.
  EXPECT_EQ(GridText(*dialog, dialog->grid()->currentRow(), 6), cashId);
  // Once the row is posted, its corresponding cell cannot be chosen again either.
  EXPECT_FALSE(dialog->findChild<QWidget*>("chooseCorrespondingCellButton")->isEnabled());
}

TEST_F(ConsolidationDialogTest, PostRefusalsKeepTheRowBeingInserted) {
  const CellPos receivables = Line(kReceivables);
  const int items = ItemCount();
  auto dialog = Dialog();
  // Two refusals are tested: posting with no consolidated cell, and posting a cell that already
  // has an item.
  const struct {
    bool chooseTakenCell;
    const char* message;
  } cases[] = {{false, kItemCellMissing}, {true, kItemCellTaken}};
  for (const auto& entry : cases) {
    dialog->InsertClick();
    if (entry.chooseTakenCell) {
      // The chooser does not refuse a consolidated cell that has an item; the post does.
      dialog->TakeConsolidatedCell({receivables.row, receivables.col, CellAttributeAt(frame_, receivables.row,
                                                                                    receivables.col), {}});
    }
    EXPECT_FALSE(dialog->PostClick());
    ASSERT_FALSE(calls().empty());
    // Both refusals use the caption "提示:".
    EXPECT_EQ(calls().back().caption, "提示:");
    EXPECT_EQ(calls().back().text, entry.message);
    EXPECT_TRUE(dialog->isInserting());
    // Delete during an insertion drops the unposted row instead of deleting a stored item. The
    // next case therefore starts clean, and the item count stays the same.
    dialog->DeleteClick();  // cancels the insertion
    EXPECT_FALSE(dialog->isInserting());
  }
  EXPECT_EQ(ItemCount(), items);
}

TEST_F(ConsolidationDialogTest, DeletingAnItemWithVouchersIsRefused) {
  // MIN over the voucher table picks one item id that has vouchers posted to it.
  const QString posted = Select("SELECT MIN(FITEM_SID) FROM TBB_DXPZ WHERE FHBB_NO = 'H001'");
  ASSERT_FALSE(posted.isEmpty());
  auto dialog = Dialog();
  QTableWidget* grid = dialog->grid();
  const int items = ItemCount();
  // Finds the row by its hidden id column and makes that row current.
  for (int row = 0; row < grid->rowCount(); ++row)
    if (grid->item(row, 6)->text() == posted) grid->setCurrentCell(row, 0);
  dialog->DeleteClick();
  ASSERT_EQ(calls().size(), 1u);
  // Deletion is refused with a single message, and no item is removed.
  EXPECT_EQ(calls()[0].text, kItemHasVouchers);
  EXPECT_EQ(ItemCount(), items);

  grid->setCurrentCell(0, 0);  // the cash line: no voucher posts to it
  dialog->DeleteClick();
  // Deleting an item that has no vouchers removes it from both the database and the grid.
  EXPECT_EQ(ItemCount(), items - 1);
  EXPECT_EQ(grid->rowCount(), items - 1);
}

TEST_F(ConsolidationDialogTest, DefaultAndColumnSetupsAskFirst) {
  auto dialog = Dialog();
  const int items = ItemCount();
  const int eliminations = ItemCount("FITEM_DXFS <> '0'");
  ASSERT_GT(eliminations, 0);
  // A queued no cancels the default setup, so the elimination items stay.
  messages_->queueAnswer(false);
  dialog->DefaultClick();
  EXPECT_EQ(calls().back().caption, "警告！");
  EXPECT_EQ(calls().back().text, "缺省设置将删除现已设置的所有合并项目信息，是否继续？");
  EXPECT_EQ(ItemCount("FITEM_DXFS <> '0'"), eliminations);  // cancelled

  // Default setup replaces every item with a plain one, so afterwards no item has a kind other
  // than '0'.
  dialog->DefaultClick();  // answered OK
  EXPECT_EQ(ItemCount("FITEM_DXFS <> '0'"), 0);
  // Default setup makes an item for every data cell, totals included, so there are at least as
  // many items as before.
  EXPECT_GE(ItemCount(), items);  // every data cell, totals too
  EXPECT_EQ(dialog->grid()->rowCount(), ItemCount());

  // With no column ticked, the column setup is refused and nothing is deleted, so the grid still
  // matches the stored items.
  dialog->ColumnSetClick();  // answered OK, no column ticked
  EXPECT_EQ(calls().back().caption, "提示！");
  EXPECT_EQ(calls().back().text, "请选择列号！");
  EXPECT_EQ(dialog->grid()->rowCount(), ItemCount());

  dialog->columnList()->item(0)->setCheckState(Qt::Checked);
  // With the first column ticked, the column setup proceeds after its own warning. Afterwards
  // every H001 item lies in that column.
  dialog->ColumnSetClick();
  EXPECT_EQ(calls().back().text, "按列设置将删除现已设置的所有合并项目信息，是否继续？");
  const int column = ColumnFromLabel(dialog->columnList()->item(0)->text());
  // Joins the items to the consolidated cells and counts any item in another column; zero proves
  // the column setup worked.
  EXPECT_EQ(Count(db(), "SELECT COUNT(*) FROM TBB_ITEM I, TBB_HCELL H WHERE I.FHBB_NO = 'H001' AND H.FHBB_NO = "
                        "'H001' AND H.FHCELL_ID = I.FITEM_SID AND H.FHCELL_CNO <> ?",
                {column}),
            0);
  EXPECT_GT(ItemCount(), 0);

  // Delete-all empties the stored items, the grid and the consolidated cell edit.
  dialog->DeleteAllClick();
  EXPECT_EQ(ItemCount(), 0);
  EXPECT_EQ(dialog->grid()->rowCount(), 0);
  EXPECT_EQ(Edit(*dialog, "consolidatedCellEdit"), "");
}

TEST_F(ConsolidationDialogTest, ClosingWithAnUnpostedItemAsks) {
  auto dialog = Dialog();
  dialog->show();
  dialog->InsertClick();
  // Cancelling the unsaved-item prompt keeps the dialog open. The later no closes it without
  // posting, and exactly two prompts are recorded.
  messages_->queueCancel();
  dialog->close();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(calls().back().text, "是否保存合并项目修改信息?   ");
  messages_->queueAnswer(false);
  dialog->close();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(ConsolidationDialogTest, BaseReportThatCannotBeReadClosesTheDialog) {
  // Base report 0001 is made unreadable in two ways: a NULL frame is reported as damaged and a
  // removed row as missing. Either way Open returns false.
  const struct {
    const char* sql;
    QString message;
  } cases[] = {{"UPDATE TBB_DBF SET FBB_FRAME = NULL WHERE FBB_NO = '0001'", "对应报表[ 0001 ]已损坏.   "},
               {"DELETE FROM TBB_DBF WHERE FBB_NO = '0001'", "对应报表[ 0001 ]不存在.   "}};
  for (const auto& entry : cases) {
    test::Sql(db(), entry.sql);
    ConsolidationItemsDialog dialog(db(), context_, frame_);
    EXPECT_FALSE(dialog.Open());
    EXPECT_EQ(calls().back().caption, "提示:");
    EXPECT_EQ(calls().back().text, entry.message);
  }
}

// Fixture around the cell chooser; each call builds a fresh chooser, so a refusal does not carry
// over to the next case.
class ChooserTest : public test::ItemWindowTest {
 protected:
  // Chooses `cell` in a chooser of `settings`; the refusal text or "" when taken.
  QString Choose(const ChooserSettings& settings, const CellPos& cell) {
    ItemCellChooser chooser(db(), context_, settings, frame_);
    EXPECT_TRUE(chooser.Prepare());
    // Counts the messages before OK, so the helper can tell whether OK raised a refusal; no new
    // message means the cell was accepted.
    const size_t before = calls().size();
    chooser.book().setActiveCell(cell.row, cell.col);
    chooser.OkClick();
    // The chooser is accepted exactly when no message was added.
    EXPECT_EQ(chooser.isAccepted(), calls().size() == before);
    return calls().size() == before ? QString() : calls().back().text;
  }
};

TEST_F(ChooserTest, RefusesCellsByPurposeWithTheirMessages) {
  // Takes the plain item (kind '0') with the lowest id, and reads its row and column from the
  // consolidated cell table.
  const QString plainId = Select("SELECT MIN(FITEM_SID) FROM TBB_ITEM WHERE FHBB_NO = 'H001' AND FITEM_DXFS = '0'");
  const CellPos plain = {Select("SELECT FHCELL_RNO FROM TBB_HCELL WHERE FHBB_NO = 'H001' AND FHCELL_ID = ?", {plainId})
                             .toInt(),
                         Select("SELECT FHCELL_CNO FROM TBB_HCELL WHERE FHBB_NO = 'H001' AND FHCELL_ID = ?", {plainId})
                             .toInt()};
  // Column 1 holds the line labels, which are not item cells.
  const CellPos label = {Line(kCash).row, 1};
  // One row past the sheet's last row lies outside its area.
  const CellPos outside = {frame_.worksheet(1).LastRow() + 1, 1};
  // Three setups are tested: plain items in the consolidated frame, their matching cells in the
  // base frame, and elimination items in the consolidated frame.
  const ChooserSettings consolidated{ChooserPurpose::ConsolidationItem, ChooserFrame::Consolidated};
  const ChooserSettings base{ChooserPurpose::ConsolidationItem, ChooserFrame::Base};
  const ChooserSettings elimination{ChooserPurpose::EliminationItem, ChooserFrame::Consolidated};
  const struct {
    ChooserSettings settings;
    CellPos cell;
    QString message;
  } cases[] = {
      {consolidated, Line(kReceivables), ""},  // a cell with an item is not refused here
      {consolidated, label, kChoiceNotItemKind},
      {consolidated, outside, kChoiceOutside},
      {base, Line(kCash), kChoiceBaseTaken},
      {base, label, kChoiceNotBaseKind},
      {base, outside, kChoiceOutside},
      {elimination, plain, ""},
      {elimination, Line(kReceivables), kChoiceAlreadyElimination},
      {elimination, label, kChoiceNoItem},
      {elimination, outside, kChoiceOutside},
  };
  // Each case builds its own chooser, and the streamed values identify a failing case.
  for (const auto& entry : cases) {
    EXPECT_EQ(Choose(entry.settings, entry.cell), entry.message)
        << static_cast<int>(entry.settings.purpose) << "/" << static_cast<int>(entry.settings.frame) << " at "
        << entry.cell.row << "," << entry.cell.col;
  }
  // Every refusal uses the same caption.
  for (const auto& call : calls()) EXPECT_EQ(call.caption, "提示:");

  // A base cell used by another consolidated report's item is free for this one.
  test::Sql(db(), "DELETE FROM TBB_ITEM WHERE FHBB_NO = 'H001' AND FITEM_SID = ?", {IdAt(Line(kCash))});
  test::Sql(db(), "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES ('H999', '1', ?, '0')",
            {IdAt(Line(kCash))});
  EXPECT_EQ(Choose(base, Line(kCash)), "");
}

TEST_F(ChooserTest, MarksACopyAndShowsTheSelectedCell) {
  const ChooserSettings elimination{ChooserPurpose::EliminationItem, ChooserFrame::Consolidated};
  ItemCellChooser chooser(db(), context_, elimination, frame_);
  ASSERT_TRUE(chooser.Prepare());
  EXPECT_EQ(chooser.windowTitle(), "选择报表单元");
  EXPECT_EQ(chooser.titlePanel()->text(), "      设置抵消项目    [ 报表编号: H001   报表名称: 合并资产负债表 ]");
  const CellPos receivables = Line(kReceivables);  // an elimination item
  const CellPos cash = Line(kCash);                // a plain item
  const Workbook& shown = chooser.book();
  // The chooser marks cells that already have items. The elimination item gets a check mark and
  // fill pattern 2, and the plain item gets pattern 16.
  EXPECT_EQ(shown.value(1, receivables.row, receivables.col).toString(), "√");
  EXPECT_EQ(shown.format(1, receivables.row, receivables.col).fill.pattern, 2);
  EXPECT_EQ(shown.format(1, cash.row, cash.col).fill.pattern, 16);
  // The marks are made on a copy, so the editor's frame keeps its value and pattern 0.
  EXPECT_NE(frame_.value(1, receivables.row, receivables.col).toString(), "√");  // the editor's frame is untouched
  EXPECT_EQ(frame_.format(1, cash.row, cash.col).fill.pattern, 0);

  // Moving the view updates the address panel and the cell-kind panel.
  chooser.view()->moveTo(cash.row, cash.col);
  EXPECT_EQ(chooser.addressPanel()->text(), CellAddress(cash.row, cash.col));
  EXPECT_EQ(chooser.kindPanel()->text(), " 单元格类型: 数字输入");

  ItemCellChooser base(db(), context_, {ChooserPurpose::ConsolidationItem, ChooserFrame::Base}, frame_);
  ASSERT_TRUE(base.Prepare());
  EXPECT_EQ(base.titlePanel()->text(), "      选择对应报表单元    [ 报表编号: 0001   报表名称: 资产负债表 ]");
  // In the base frame, the cell already linked by an H001 item shows the check mark.
  EXPECT_EQ(base.book().value(1, cash.row, cash.col).toString(), "√");
  // With 0001 deleted, the base chooser cannot load its frame, and Prepare fails with the
  // damaged-report message.
  test::Sql(db(), "DELETE FROM TBB_DBF WHERE FBB_NO = '0001'");
  ItemCellChooser missing(db(), context_, {ChooserPurpose::ConsolidationItem, ChooserFrame::Base}, frame_);
  EXPECT_FALSE(missing.Prepare());
  EXPECT_EQ(calls().back().text, "无法读取报表格式, 报表 [0001] 可能已损坏.   ");
}

}  // namespace
}  // namespace kq
