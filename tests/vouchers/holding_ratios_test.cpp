/*
 * Exercises the holding-ratio store on the demo group's ratios: SaveHoldingRatio answers with a
 * RatioRefusal, refusing a row with a blank parent, a blank child, a missing or non-numeric
 * percentage, or a parent-child pair already stored, and storing the rest. Its second argument is
 * the row being edited, std::nullopt for a new one. Each test compares ListHoldingRatios before
 * and after to count what was written.
 */
#include <functional>

#include "voucher_fixture.h"
#include "vouchers/holding_ratios.h"

namespace kq::test {
namespace {

class HoldingRatiosTest : public VoucherDbTest {};

struct RatioCase {
  const char* name;
  HoldingRatio ratio;
  RatioRefusal refusal;
};

TEST_P(HoldingRatiosTest, IncompleteOrRepeatedRowsAreRefusedAndOthersStored) {
  if (IsSkipped()) return;
  const std::vector<HoldingRatio> before = ListHoldingRatios(db());
  ASSERT_FALSE(before.empty());  // the demo group's ratios
  const HoldingRatio& stored = before.front();
  // A child of only a space counts as blank, the percentage is kept as the text given, and only
  // the last case is stored, so the list grows by exactly one.
  const RatioCase cases[] = {
      {"no parent", {"", "0101", "80"}, RatioRefusal::NoParent},
      {"no subsidiary", {"01", " ", "80"}, RatioRefusal::NoChild},
      {"no percentage", {"01", "0199", ""}, RatioRefusal::NoPercent},
      {"percentage no number", {"01", "0199", "abc"}, RatioRefusal::NoPercent},
      {"same pair twice", {stored.parent, stored.child, "1"}, RatioRefusal::Duplicate},
      {"new pair", {"01", "0199", "55.125"}, RatioRefusal::None},
  };
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SaveHoldingRatio(db(), std::nullopt, c.ratio), c.refusal);
  }
  const std::vector<HoldingRatio> after = ListHoldingRatios(db());
  ASSERT_EQ(after.size(), before.size() + 1);
  const auto added = std::find_if(after.begin(), after.end(), [](auto& r) { return r.child == "0199"; });
  ASSERT_NE(added, after.end());
  EXPECT_EQ(added->percent, "55.125");
}

TEST_P(HoldingRatiosTest, AnEditedRowKeepsOrChangesItsKeyAndADeletedOneGoes) {
  if (IsSkipped()) return;
  const std::vector<HoldingRatio> before = ListHoldingRatios(db());
  ASSERT_GE(before.size(), 2u);
  HoldingRatio edited = before[0];
  edited.percent = "12.5";
  EXPECT_EQ(SaveHoldingRatio(db(), before[0], edited), RatioRefusal::None);
  // Keeping its own key is accepted, but moving a row onto another row's key is refused.
  const HoldingRatio clash{before[1].parent, before[1].child, "1"};  // onto another row's key
  EXPECT_EQ(SaveHoldingRatio(db(), before[0], clash), RatioRefusal::Duplicate);
  std::vector<HoldingRatio> after = ListHoldingRatios(db());
  EXPECT_EQ(after[0].percent, "12.5");
  EXPECT_TRUE(DeleteHoldingRatio(db(), after[0]));
  EXPECT_EQ(ListHoldingRatios(db()).size(), before.size() - 1);
}

KQ_INSTANTIATE_REPORT_DB_TEST(HoldingRatiosTest);

}  // namespace
}  // namespace kq::test
