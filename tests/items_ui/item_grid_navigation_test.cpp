// The record navigator of both item grids on the demo group, offscreen: the moves stop at the
// ends, the detail follows the current item, and leaving an inserted item posts it first, a
// refused post keeping it current.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>
#include <functional>

#include "items/item_messages.h"
#include "items/ui/consolidation_items_dialog.h"
#include "items/ui/data_navigator.h"
#include "items/ui/elimination_items_dialog.h"
#include "window_fixture.h"

namespace kq {
namespace {

class ItemGridNavigationTest : public test::ItemWindowTest {
 protected:
  template <typename Dialog>
  std::unique_ptr<ItemGridDialog> Open() {
    auto dialog = std::make_unique<Dialog>(db(), context_, frame_);
    EXPECT_TRUE(dialog->Open());
    return dialog;
  }
};

TEST_F(ItemGridNavigationTest, MovesStopAtTheEndsAndAnInsertedItemIsPostedBeforeLeavingIt) {
  const struct {
    const char* dialog;
    std::function<std::unique_ptr<ItemGridDialog>()> open;
    int cellColumn;        // the grid column of the consolidated cell's address
    const char* cellEdit;  // the field showing it for the current item
    QString refusal;       // of posting an item without a cell
  } cases[] = {
      {"consolidation", [this] { return Open<ConsolidationItemsDialog>(); }, ConsolidationItemsDialog::CellName,
       "consolidatedCellEdit", kItemCellMissing},
      {"elimination", [this] { return Open<EliminationItemsDialog>(); }, EliminationItemsDialog::CellName, "cellEdit",
       kEliminationCellMissing},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.dialog);
    const std::unique_ptr<ItemGridDialog> dialog = entry.open();
    QTableWidget* grid = dialog->grid();
    DataNavigator* navigator = dialog->navigator();
    const int last = grid->rowCount() - 1;
    ASSERT_GT(last, 1);
    const struct {
      DataNavigator::Button button;
      int row;
    } moves[] = {{DataNavigator::Last, last}, {DataNavigator::Next, last},  {DataNavigator::Prior, last - 1},
                 {DataNavigator::First, 0},   {DataNavigator::Prior, 0},    {DataNavigator::Next, 1}};
    for (const auto& move : moves) {
      navigator->click(move.button);
      EXPECT_EQ(grid->currentRow(), move.row) << "button " << move.button;
    }
    EXPECT_EQ(dialog->findChild<QLineEdit*>(entry.cellEdit)->text(), grid->item(1, entry.cellColumn)->text());

    navigator->click(DataNavigator::Insert);
    EXPECT_TRUE(dialog->isInserting());
    EXPECT_EQ(grid->currentRow(), last + 1);
    EXPECT_TRUE(dialog->findChild<QLineEdit*>(entry.cellEdit)->text().isEmpty());
    navigator->click(DataNavigator::First);
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().back().text, entry.refusal);
    EXPECT_TRUE(dialog->isInserting());
    EXPECT_EQ(grid->currentRow(), last + 1);
    navigator->click(DataNavigator::Delete);  // cancels the insertion
    EXPECT_FALSE(dialog->isInserting());
    EXPECT_EQ(grid->rowCount(), last + 1);
  }
}

}  // namespace
}  // namespace kq
