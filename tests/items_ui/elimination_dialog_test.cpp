// "设置抵消项目" on the demo group, offscreen: the grid as opened, promoting a plain item
// through the chooser, the three ways of changing a mode with and without "自动继承",
// demotion and its refusal, the bulk setups, printing the list; a screenshot.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QKeyEvent>

#include "items/item_messages.h"
#include "items/ui/elimination_items_dialog.h"
#include "window_fixture.h"

namespace kq {
namespace {

using demo::bs::kCapital;
using demo::bs::kCapitalReserve;
using demo::bs::kCash;
using demo::bs::kMinorityInterest;

// Sends one key press whose key code is 0 and whose text is `text` to the grid, so the dialog gets
// it as typed text and not as a named key; no key release follows it.
void Type(EliminationItemsDialog& dialog, const QString& text) {
  QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QApplication::sendEvent(dialog.grid(), &key);
}

// Adds helpers that find H001 items by the label of their line on the demo face, both in TBB_ITEM
// and in the dialog's grid.
class EliminationDialogTest : public test::ItemWindowTest {
 protected:
  // Returns the dialog even when Open fails, so a test's later expectations still run and report
  // what went wrong.
  std::unique_ptr<EliminationItemsDialog> Dialog() {
    auto dialog = std::make_unique<EliminationItemsDialog>(db(), context_, frame_);
    EXPECT_TRUE(dialog->Open());
    return dialog;
  }
  // Reads the stored FITEM_DXFS of the line's item from the database and not from the grid; Select
  // trims it and returns an empty string when no row matches.
  QString Mode(const QString& label) {
    return Select("SELECT FITEM_DXFS FROM TBB_ITEM WHERE FHBB_NO = 'H001' AND FITEM_SID = ?", {IdAt(Line(label))});
  }
  // Rows are matched by the CellId column and not by their index, so grid order does not matter;
  // each matching row is made current in turn, so the last match wins.
  void SelectLine(EliminationItemsDialog& dialog, const QString& label, int column = EliminationItemsDialog::Mode) {
    QTableWidget* grid = dialog.grid();
    for (int row = 0; row < grid->rowCount(); ++row)
      if (grid->item(row, EliminationItemsDialog::CellId)->text() == IdAt(Line(label))) grid->setCurrentCell(row, column);
  }
};

TEST_F(EliminationDialogTest, OpensOnTheEliminationItemsWithTheirModes) {
  auto dialog = Dialog();
  EXPECT_EQ(dialog->windowTitle(), "设置抵消项目");
  QTableWidget* grid = dialog->grid();
  // The grid lists exactly the H001 items whose stored mode is not "0".
  EXPECT_EQ(grid->rowCount(), ItemCount("FITEM_DXFS <> '0'"));
  QStringList shown;
  // Only visible headers are collected; CellId and any other hidden columns are left out of the
  // comparison.
  for (int column = 0; column < grid->columnCount(); ++column)
    if (!grid->isColumnHidden(column)) shown << grid->horizontalHeaderItem(column)->text();
  EXPECT_EQ(shown, QStringList({"单元名称", "抵消项目名称", "抵消方式"}));
  EXPECT_TRUE(dialog->inheritCheck()->isChecked());
  // The cell chooser button stays disabled until an insertion starts, as the next test shows after
  // InsertClick.
  EXPECT_FALSE(dialog->findChild<QWidget*>("chooseCellButton")->isEnabled());

  SelectLine(*dialog, kCapital);
  // The grid cell for capital holds this mode with two leading spaces, while the mode box shows it
  // without them.
  EXPECT_EQ(grid->item(grid->currentRow(), EliminationItemsDialog::Mode)->text(), "  加贷减借");
  EXPECT_EQ(dialog->modeBox()->currentText(), "加贷减借");
  EXPECT_TRUE(dialog->findChild<QLineEdit*>("itemEdit")->text().contains(kCapital));
  EXPECT_EQ(dialog->findChild<QLineEdit*>("reportNumberEdit")->text(), "H001");
  grid->setCurrentCell(0, 0);
  // Row 0's mode cell holds "加借减贷" with no leading spaces, even while it is the current row.
  EXPECT_EQ(grid->item(0, EliminationItemsDialog::Mode)->text(), "加借减贷");

  dialog->resize(640, 480);
  Screenshot(*dialog, "elimination_items_dialog.png");
  // Opening, selecting and grabbing the screenshot raise no message box.
  EXPECT_TRUE(calls().empty());
}

TEST_F(EliminationDialogTest, APlainItemChosenAndPostedBecomesAnEliminationItem) {
  // The cash item's FITEM_DID is read before the dialog opens, so the test can check that
  // promoting the item leaves it unchanged.
  const QString cashDid = Select("SELECT FITEM_DID FROM TBB_ITEM WHERE FHBB_NO = 'H001' AND FITEM_SID = ?",
                                 {IdAt(Line(kCash))});
  auto dialog = Dialog();
  const int items = ItemCount();
  const int before = dialog->grid()->rowCount();

  dialog->InsertClick();
  EXPECT_TRUE(dialog->findChild<QWidget*>("chooseCellButton")->isEnabled());
  EXPECT_EQ(dialog->modeBox()->currentText(), "加借减贷");
  EXPECT_FALSE(dialog->PostClick());  // no cell yet
  EXPECT_EQ(calls().back().text, kEliminationCellMissing);

  // AnswerChooser only queues a zero-delay timer; it fires inside the modal loop of the chooser
  // that ChooseCell opens next.
  AnswerChooser(Line(kCapital));  // an elimination item already: refused, the chooser is cancelled
  dialog->ChooseCell();
  EXPECT_EQ(calls().back().text, kChoiceAlreadyElimination);
  AnswerChooser(Line(kCash));
  dialog->ChooseCell();
  EXPECT_EQ(dialog->findChild<QLineEdit*>("cellEdit")->text(), CellAddress(Line(kCash).row, Line(kCash).col));

  // Posting rewrites the existing TBB_ITEM row: the mode becomes "1" while FITEM_DID and the item
  // count stay the same, and the grid gains one row, which becomes current.
  ASSERT_TRUE(dialog->PostClick());
  EXPECT_EQ(Mode(kCash), "1");
  EXPECT_EQ(Select("SELECT FITEM_DID FROM TBB_ITEM WHERE FHBB_NO = 'H001' AND FITEM_SID = ?", {IdAt(Line(kCash))}),
            cashDid);
  EXPECT_EQ(ItemCount(), items);
  EXPECT_EQ(dialog->grid()->rowCount(), before + 1);
  EXPECT_EQ(dialog->grid()->item(dialog->grid()->currentRow(), EliminationItemsDialog::CellId)->text(),
            IdAt(Line(kCash)));
}

TEST_F(EliminationDialogTest, ModeChangesCarryDownTheColumnAsAsked) {
  // Capital, capital reserve and minority interest lie in that order down one column, all "2".
  ASSERT_EQ(Line(kCapital).col, Line(kMinorityInterest).col);
  ASSERT_LT(Line(kCapital).row, Line(kCapitalReserve).row);
  // Each case gives the state of the inherit box, the change made with capital current, and the
  // modes expected afterwards for capital and for both items below it.
  const struct {
    bool inherit;
    std::function<void(EliminationItemsDialog&)> change;
    QString capital, reserve;
  } cases[] = {
      {true, [](EliminationItemsDialog& d) { d.ModeBoxChosen("加借减贷"); }, "1", "1"},
      {false, [](EliminationItemsDialog& d) { d.ModeBoxChosen("加借减贷"); }, "1", "2"},
      {true, [](EliminationItemsDialog& d) { d.ToggleMode(false); }, "1", "1"},
      {false, [](EliminationItemsDialog& d) { d.ToggleMode(false); }, "1", "2"},
      // The full-width space (first GBK byte 0xA1) in the mode column carries down regardless.
      {false, [](EliminationItemsDialog& d) { Type(d, QStringLiteral("\u3000")); }, "1", "1"},
      // A mode typed or picked in the mode column is the current item's only.
      {true, [](EliminationItemsDialog& d) { d.EnterModeText("加借减贷"); }, "1", "2"},
      {true,
       [](EliminationItemsDialog& d) {
         // Setting the text of the current grid item directly fires the grid's change signal, as
         // an edit in the cell would; processEvents then lets any queued handling finish before
         // the checks run.
         d.grid()->currentItem()->setText("加借减贷");
         QApplication::processEvents();
       },
       "1", "2"},
      // Another character typed there changes nothing.
      {true, [](EliminationItemsDialog& d) { Type(d, QStringLiteral("a")); }, "2", "2"},
  };
  for (const auto& entry : cases) {
    // Every elimination item is reset to "2" and a fresh dialog is opened for each case, so no
    // case sees the result of an earlier one.
    test::Sql(db(), "UPDATE TBB_ITEM SET FITEM_DXFS = '2' WHERE FHBB_NO = 'H001' AND FITEM_DXFS <> '0'");
    auto dialog = Dialog();
    dialog->inheritCheck()->setChecked(entry.inherit);
    SelectLine(*dialog, kCapital);
    entry.change(*dialog);
    EXPECT_EQ(Mode(kCapital), entry.capital);
    EXPECT_EQ(Mode(kCapitalReserve), entry.reserve);
    EXPECT_EQ(Mode(kMinorityInterest), entry.reserve);
    // The mode box follows the current item's stored mode: "1" shows "加借减贷" and "2" shows "加贷减借".
    EXPECT_EQ(dialog->modeBox()->currentText(), entry.capital == "1" ? "加借减贷" : "加贷减借");
    EXPECT_EQ(Mode(kCash), "0");  // plain items never change
  }
}

TEST_F(EliminationDialogTest, DeletingDemotesUnlessVouchersPostToTheItem) {
  // The lowest H001 item id that a voucher in TBB_DXPZ posts to; its grid row is made current
  // before deleting.
  const QString posted = Select("SELECT MIN(FITEM_SID) FROM TBB_DXPZ WHERE FHBB_NO = 'H001'");
  auto dialog = Dialog();
  QTableWidget* grid = dialog->grid();
  const int items = ItemCount();
  const int eliminations = grid->rowCount();
  for (int row = 0; row < grid->rowCount(); ++row)
    if (grid->item(row, EliminationItemsDialog::CellId)->text() == posted) grid->setCurrentCell(row, 0);
  // The deletion is refused with a prompt and no grid row is removed.
  dialog->DeleteClick();
  EXPECT_EQ(calls().back().caption, "提示:");
  EXPECT_EQ(calls().back().text, kEliminationHasVouchers);
  EXPECT_EQ(grid->rowCount(), eliminations);

  // Once no voucher posts to it, the item is demoted.
  test::Sql(db(), "DELETE FROM TBB_DXPZ WHERE FHBB_NO = 'H001' AND FITEM_SID = ?", {IdAt(Line(kMinorityInterest))});
  SelectLine(*dialog, kMinorityInterest, 0);
  dialog->DeleteClick();
  // Demotion only sets the mode to "0": the TBB_ITEM row stays, and only the grid row goes.
  EXPECT_EQ(Mode(kMinorityInterest), "0");
  EXPECT_EQ(ItemCount(), items);
  EXPECT_EQ(grid->rowCount(), eliminations - 1);
}

// DefaultClick sets every H001 item to "1" and lists them all; DeleteAllClick then sets every item
// back to "0" and empties the grid, with no refusal even though the demo has vouchers that post to
// its items.
TEST_F(EliminationDialogTest, DefaultSetupAndDeleteAllKeepEveryItem) {
  auto dialog = Dialog();
  const int items = ItemCount();
  dialog->DefaultClick();
  EXPECT_EQ(ItemCount("FITEM_DXFS = '1'"), items);
  EXPECT_EQ(dialog->grid()->rowCount(), items);
  dialog->DeleteAllClick();
  EXPECT_EQ(ItemCount("FITEM_DXFS = '0'"), items);
  EXPECT_EQ(dialog->grid()->rowCount(), 0);
  EXPECT_TRUE(calls().empty());  // neither asks
}

TEST_F(EliminationDialogTest, PrintsTheListToAFile) {
  auto dialog = Dialog();
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("list.pdf"));
  // The list is printed to a PDF in a temporary directory; PrintList returns at least 1 and the
  // file is not empty.
  EXPECT_GE(dialog->PrintList(printer), 1);
  EXPECT_GT(QFileInfo(dir.filePath("list.pdf")).size(), 0);
}

// The three cases run in order on one database: an empty base report number, then report 0001 with
// a NULL frame, then report 0001 deleted. Each one makes Open fail with a prompt, leaves the grid
// empty and makes InsertClick do nothing.
TEST_F(EliminationDialogTest, BaseReportThatCannotBeReadLeavesTheDialogWithoutGrid) {
  const struct {
    QString base;
    const char* sql;
    QString message;
  } cases[] = {{"", nullptr, "该报表不存在.   "},
               {"0001", "UPDATE TBB_DBF SET FBB_FRAME = NULL WHERE FBB_NO = '0001'", "报表[ 0001 ]已损坏.   "},
               {"0001", "DELETE FROM TBB_DBF WHERE FBB_NO = '0001'", "报表[ 0001 ]不存在.   "}};
  for (const auto& entry : cases) {
    if (entry.sql != nullptr) test::Sql(db(), entry.sql);
    // A copy of the context is changed, so the fixture's context_ stays as it was loaded.
    ItemContext context = context_;
    context.baseReport = entry.base;
    EliminationItemsDialog dialog(db(), context, frame_);
    EXPECT_FALSE(dialog.Open());
    EXPECT_EQ(calls().back().caption, "提示:");
    EXPECT_EQ(calls().back().text, entry.message);
    EXPECT_EQ(dialog.grid()->rowCount(), 0);
    dialog.InsertClick();
    EXPECT_FALSE(dialog.isInserting());
  }
}

}  // namespace
}  // namespace kq
