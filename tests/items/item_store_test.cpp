// Consolidation items on SQLite and PostgreSQL: the default and column setups, adding and
// deleting items, and the refusals that leave the table as it was.

#include <gtest/gtest.h>

#include "item_fixture.h"
#include "items/item_context.h"
#include "items/item_messages.h"
#include "items/item_store.h"
#include "report_db.h"
#include "scripted_messages.h"

namespace kq {
namespace {

using test::Items;

// SetUp reads H001's context once, and the dereference assumes AddItemReports created H001. The
// column setups and DefaultItemSetup all take this context.
class ItemStoreTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    test::AddItemReports(db());
    context_ = *ReadItemContext(db(), "H001");
  }
  ItemContext context_;
  ScriptedMessages messages_;
};

// The context carries the consolidated report's name and its base report's number and name. An
// unknown report yields no context at all.
TEST_P(ItemStoreTest, ContextNamesBothReports) {
  EXPECT_EQ(context_.reportName, "合并资产负债表");
  EXPECT_EQ(context_.baseReport, "0001");
  EXPECT_EQ(context_.baseReportName, "资产负债表");
  EXPECT_FALSE(ReadItemContext(db(), "H404").has_value());
}

// The old item 9:2:1 is replaced. The result is one item for each of the data cells 2 to 8 that
// share an id with the base report, each tied to the same id with mode "0".
TEST_P(ItemStoreTest, DefaultSetupTiesEveryDataCellSharingItsIdAndReplacesTheOldItems) {
  test::AddItem(db(), "H001", "9", "2", "1");
  test::AddItem(db(), "H002", "20", "2", "0");
  ASSERT_EQ(DefaultItemSetup(db(), context_).error(), QString());
  EXPECT_EQ(Items(db(), "H001"), QStringList({"2:2:0", "3:3:0", "4:4:0", "5:5:0", "6:6:0", "7:7:0", "8:8:0"}));
  EXPECT_EQ(Items(db(), "H002"), QStringList({"20:2:0"}));  // another report keeps its items

  // A consolidated report sharing no ids with its base report ends with no items.
  ASSERT_EQ(DefaultItemSetup(db(), *ReadItemContext(db(), "H002")).error(), QString());
  EXPECT_TRUE(Items(db(), "H002").isEmpty());
}

// Base report 0001 offers columns 2, 3 and 4. Labels count like spreadsheet letters (27 gives
// "AA列"), and a label without the "列" suffix or without a letter reads as 0.
TEST_P(ItemStoreTest, ColumnsOfferedAreThoseWithDataOrFormulaCells) {
  EXPECT_EQ(*ItemColumns(db(), "0001"), std::vector<int>({2, 3, 4}));
  for (const auto& [column, label] : std::vector<std::pair<int, QString>>{{1, "A列"}, {26, "Z列"}, {27, "AA列"}}) {
    EXPECT_EQ(ColumnLabel(column), label);
    EXPECT_EQ(ColumnFromLabel(label), column);
  }
  EXPECT_EQ(ColumnFromLabel("A"), 0);
  EXPECT_EQ(ColumnFromLabel("列"), 0);
}

TEST_P(ItemStoreTest, ColumnSetupTakesOnlyNumericCellsOfTheTickedColumns) {
  const struct {
    std::vector<int> columns;
    QStringList items;
  } cases[] = {
      {{2}, {"2:2:0", "3:3:0"}},           // not the text formula 4 nor the text input 8
      {{3}, {"5:5:0"}},                    // not the text fetch 6
      {{4}, {}},                           // listed, but only text formulas
      {{2, 3}, {"2:2:0", "3:3:0", "5:5:0"}},
  };
  // Each case first adds 9:2:1, and none of the expected lists contains it, so every column setup
  // replaces the report's earlier items.
  for (const auto& entry : cases) {
    test::AddItem(db(), "H001", "9", "2", "1");
    ASSERT_EQ(ColumnItemSetup(db(), context_, entry.columns).error(), QString());
    // The column count is streamed with a failure to tell the cases apart.
    EXPECT_EQ(Items(db(), "H001"), entry.items) << entry.columns.size();
  }
}

// An empty column list is refused with the message shown, and the existing item 9:2:1 survives.
TEST_P(ItemStoreTest, ColumnSetupWithoutColumnsChangesNothing) {
  test::AddItem(db(), "H001", "9", "2", "1");
  EXPECT_EQ(ColumnItemSetup(db(), context_, {}).error(), "请选择列号！");
  EXPECT_EQ(Items(db(), "H001"), QStringList({"9:2:1"}));
}

TEST_P(ItemStoreTest, AddingRefusesAMissingOrTakenConsolidatedCell) {
  ASSERT_EQ(AddItem(db(), "H001", "2", "3").error(), QString());
  const struct {
    QString id;
    const char* refusal;
  } refusals[] = {{"", kItemCellMissing}, {"  ", kItemCellMissing}, {"2", kItemCellTaken}};
  // Ids that are empty or only spaces count as missing, and id 2 is already taken. Only the first
  // item, 2:3:0, remains.
  for (const auto& entry : refusals) EXPECT_EQ(AddItem(db(), "H001", entry.id, "5").error(), entry.refusal);
  EXPECT_EQ(Items(db(), "H001"), QStringList({"2:3:0"}));
  // The same cell id is free in another consolidated report.
  EXPECT_EQ(AddItem(db(), "H002", "2", "3").error(), QString());
}

// The voucher line on H002's item 3 does not block deleting H001's item 3.
TEST_P(ItemStoreTest, DeletingRefusesAnItemVouchersPostTo) {
  test::AddItem(db(), "H001", "2", "2", "1");
  test::AddItem(db(), "H001", "3", "3", "0");
  test::AddItem(db(), "H002", "3", "3", "0");
  test::AddVoucherLine(db(), "H001", "2");
  test::AddVoucherLine(db(), "H002", "3");  // another report's voucher does not hold H001's item
  EXPECT_EQ(DeleteItem(db(), "H001", "2").error(), kItemHasVouchers);
  EXPECT_EQ(DeleteItem(db(), "H001", "3").error(), QString());
  EXPECT_EQ(Items(db(), "H001"), QStringList({"2:2:1"}));
  // DeleteAllItems also removes item 2, which the single delete refused because of its voucher
  // line.
  EXPECT_EQ(DeleteAllItems(db(), "H001").error(), QString());
  EXPECT_TRUE(Items(db(), "H001").isEmpty());
  EXPECT_EQ(Items(db(), "H002"), QStringList({"3:3:0"}));
}

// Items come back in row-major cell order, with an item that has no cell record first at row 0.
// Item 5 at C3 (row 3) therefore precedes item 3 (row 4), whose base cell is B4.
TEST_P(ItemStoreTest, ItemsReadBackInCellOrderWithTheirAddresses) {
  test::AddItem(db(), "H001", "5", "5", "2");
  test::AddItem(db(), "H001", "3", "3", "0");
  test::AddItem(db(), "H001", "77", "404", "1");  // no cell record on either side
  const std::vector<ConsolidationItem> all = *ReadItems(db(), context_, ItemScope::All);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].cellId, "77");
  EXPECT_EQ(all[0].cell.row, 0);
  EXPECT_EQ(all[1].cellId, "5");
  EXPECT_EQ(all[1].cell.address, "C3");
  EXPECT_EQ(all[2].baseCell.address, "B4");
  EXPECT_EQ(all[2].baseCell.row, 4);
  // The elimination scope drops plain item 3 and keeps the order: 77 (mode "1"), then 5 (mode
  // "2").
  const std::vector<ConsolidationItem> eliminations = *ReadItems(db(), context_, ItemScope::Elimination);
  ASSERT_EQ(eliminations.size(), 2u);
  EXPECT_EQ(eliminations[1].mode, "2");
}

KQ_INSTANTIATE_REPORT_DB_TEST(ItemStoreTest);

}  // namespace
}  // namespace kq
