// Elimination items on SQLite and PostgreSQL: promotion of plain items, modes, carrying a
// mode down a column, demotion, the bulk setups, and the refusals.

#include <gtest/gtest.h>

#include "item_fixture.h"
#include "items/elimination_store.h"
#include "items/item_messages.h"
#include "report_db.h"
#include "scripted_messages.h"

namespace kq {
namespace {

using test::Items;

// Each run of this parameterized fixture starts from ReportDbTest's database for one backend.
// SetUp adds the item reports, so every test can put items into H001 and H002 straight away.
class EliminationStoreTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    // A skipped backend has no usable database, so the early return keeps AddItemReports from
    // running against it.
    if (IsSkipped()) return;
    test::AddItemReports(db());
  }
  ScriptedMessages messages_;
};

TEST_P(EliminationStoreTest, PromotingTakesOnlyAPlainItemAndKeepsItsCorrespondingCell) {
  test::AddItem(db(), "H001", "2", "8", "0");
  test::AddItem(db(), "H001", "3", "3", "2");
  // The cases run in order, and the refusals come first. That way "2" is promoted into a table
  // that the earlier refusals left untouched.
  const struct {
    QString id;
    QString refusal;
  } cases[] = {
      {"", kEliminationCellMissing}, {"5", kChoiceNoItem}, {"3", kChoiceAlreadyElimination}, {"2", ""}};
  for (const auto& entry : cases) {
    // Checking an empty id reports kChoiceNoItem, while promoting one reports
    // kEliminationCellMissing, so the expected check error is chosen per case. Ids 5 (no item) and
    // 3 (mode 2, already an elimination) are refused by both calls.
    EXPECT_EQ(CheckEliminationCandidate(db(), "H001", entry.id).error(),
              entry.id.isEmpty() ? QString(kChoiceNoItem) : entry.refusal)
        << entry.id.toStdString();
    EXPECT_EQ(PromoteItem(db(), "H001", entry.id, "1").error(), entry.refusal) << entry.id.toStdString();
  }
  // Item 2 went from "2:8:0" to "2:8:1": promotion sets the mode to "1" and keeps the
  // corresponding cell 8.
  EXPECT_EQ(Items(db(), "H001"), QStringList({"2:8:1", "3:3:2"}));
  // An id that is an item of another report only is no candidate here.
  test::AddItem(db(), "H002", "20", "2", "0");
  EXPECT_EQ(CheckEliminationCandidate(db(), "H001", "20").error(), kChoiceNoItem);
}

// Item 2 has mode "1" and is switched to "2". Item 3 has mode "0", and the call returns no error
// for it but leaves it at "0".
TEST_P(EliminationStoreTest, ModeChangesTouchOnlyEliminationItems) {
  test::AddItem(db(), "H001", "2", "2", "1");
  test::AddItem(db(), "H001", "3", "3", "0");
  EXPECT_EQ(SetEliminationMode(db(), "H001", "2", "2").error(), QString());
  EXPECT_EQ(SetEliminationMode(db(), "H001", "3", "2").error(), QString());
  EXPECT_EQ(Items(db(), "H001"), QStringList({"2:2:2", "3:3:0"}));
}

TEST_P(EliminationStoreTest, CarryingAModeDownChangesLowerEliminationItemsOfTheColumnOnly) {
  // Column B: 2 (row 3), 3 (row 4), 4 (row 5), 8 (row 6), 9 (row 7); column C: 5 (row 3), 6 (row 4).
  for (const auto& [id, mode] : std::vector<std::pair<QString, QString>>{
           {"2", "1"}, {"3", "1"}, {"4", "0"}, {"8", "1"}, {"9", "2"}, {"5", "1"}, {"6", "1"}})
    test::AddItem(db(), "H001", id, id, mode);
  // H002's items carry ids that lie lower in H001's column B.
  test::AddItem(db(), "H002", "3", "3", "1");
  test::AddItem(db(), "H002", "8", "8", "1");

  // The mode is carried from cell 3 (row 4) down column B. Item 8 goes from "1" to "2", item 9
  // already has "2", and item 4 stays "0" because it is a plain item. Item 3 itself keeps "1", and
  // column C and all of H002 are left alone.
  EXPECT_TRUE(InheritModeDownColumn(db(), "H001", "3", "2"));
  EXPECT_EQ(Items(db(), "H001"),
            QStringList({"2:2:1", "3:3:1", "4:4:0", "5:5:1", "6:6:1", "8:8:2", "9:9:2"}));
  EXPECT_EQ(Items(db(), "H002"), QStringList({"3:3:1", "8:8:1"}));

  // From the bottom cell of the column, and from a cell without a record: nothing changes.
  const QStringList before = Items(db(), "H001");
  // Cell 9 is the bottom of column B, so there is nothing below it to change, yet the call still
  // reports true. Cell 404 has no record, and that call returns false.
  EXPECT_TRUE(InheritModeDownColumn(db(), "H001", "9", "1"));
  EXPECT_FALSE(InheritModeDownColumn(db(), "H001", "404", "1"));
  EXPECT_EQ(Items(db(), "H001"), before);
}

// Item 2 has a voucher line posted to it and is refused. Item 3 goes from mode "2" to "0", keeping
// its corresponding cell 8, and stays in the table.
TEST_P(EliminationStoreTest, DemotingRefusesAnItemVouchersPostToAndNeverRemovesTheItem) {
  test::AddItem(db(), "H001", "2", "2", "1");
  test::AddItem(db(), "H001", "3", "8", "2");
  test::AddVoucherLine(db(), "H001", "2");
  EXPECT_EQ(DemoteItem(db(), "H001", "2").error(), kEliminationHasVouchers);
  EXPECT_EQ(DemoteItem(db(), "H001", "3").error(), QString());
  EXPECT_EQ(Items(db(), "H001"), QStringList({"2:2:1", "3:8:0"}));
}

// SetAllItemModes rewrites the mode of every H001 item, first to "1" and then back to "0". H002's
// single item keeps its mode through both calls.
TEST_P(EliminationStoreTest, DefaultSetupAndClearingKeepEveryItem) {
  for (const QString id : {"2", "3", "5"}) test::AddItem(db(), "H001", id, id, "0");
  test::AddItem(db(), "H002", "20", "2", "0");
  EXPECT_EQ(SetAllItemModes(db(), "H001", "1").error(), QString());
  EXPECT_EQ(Items(db(), "H001"), QStringList({"2:2:1", "3:3:1", "5:5:1"}));
  EXPECT_EQ(SetAllItemModes(db(), "H001", "0").error(), QString());
  EXPECT_EQ(Items(db(), "H001"), QStringList({"2:2:0", "3:3:0", "5:5:0"}));
  EXPECT_EQ(Items(db(), "H002"), QStringList({"20:2:0"}));
}

// Modes "2" and "0" both show as "加贷减借", with two leading spaces in the grid text only. Toggling
// gives "2" from "1", and "1" from either of the others.
TEST(EliminationModeText, GridBoxTextAndToggle) {
  const struct {
    QString mode, grid, box, toggled;
  } cases[] = {{"1", "加借减贷", "加借减贷", "2"}, {"2", "  加贷减借", "加贷减借", "1"}, {"0", "  加贷减借", "加贷减借", "1"}};
  for (const auto& entry : cases) {
    EXPECT_EQ(ModeGridText(entry.mode), entry.grid);
    EXPECT_EQ(ModeBoxText(entry.mode), entry.box);
    EXPECT_EQ(ToggledMode(entry.mode), entry.toggled);
  }
  EXPECT_EQ(ModeFromText("加借减贷"), "1");
  EXPECT_EQ(ModeFromText("加贷减借"), "2");
  // The grid text with its leading spaces still reads back as mode "2".
  EXPECT_EQ(ModeFromText("  加贷减借"), "2");
}

// Each TEST_P of this fixture runs once for every backend the macro instantiates it with.
KQ_INSTANTIATE_REPORT_DB_TEST(EliminationStoreTest);

}  // namespace
}  // namespace kq
