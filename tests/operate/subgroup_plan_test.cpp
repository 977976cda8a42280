// The order of a group close and what a parent takes when it takes its sub-groups by their
// consolidated figures, over code-prefix units and listed groups.

#include <gtest/gtest.h>

#include "operate/subgroup_plan.h"
#include "operate/unit_directory.h"
#include "operate_fixture.h"
#include "report_db.h"

namespace kq {
namespace {

// 01 ── 0101 ── 010101, 01 ── 0102; group G1 of 0101 and 02; group G2 of G1 and 03.
class SubgroupPlanTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    for (const auto& [code, tag] : std::vector<std::pair<QString, QString>>{
             {"01", "D"}, {"0101", "D"}, {"010101", "D"}, {"0102", "D"}, {"02", "D"}, {"03", "D"}, {"G1", "Z"},
             {"G2", "Z"}})
      Exec("INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES (?, ?, ?)", {code, code, tag});
    for (const auto& [group, member] : std::vector<std::pair<QString, QString>>{
             {"G1", "0101"}, {"G1", "02"}, {"G2", "G1"}, {"G2", "03"}})
      Exec("INSERT INTO TBB_DWFZ (FDW_ZNO, FDW_NO) VALUES (?, ?)", {group, member});
  }

  UnitDirectory Directory() {
    Result<UnitDirectory> directory = UnitDirectory::Read(db());
    EXPECT_TRUE(directory.ok()) << directory.error().toStdString();
    return directory.ok() ? *std::move(directory) : UnitDirectory();
  }
};

const QStringList kReportUnits = {"G2", "01", "G1", "0101"};

TEST_P(SubgroupPlanTest, SubGroupsRunBeforeTheUnitsThatHoldThem) {
  const UnitDirectory directory = Directory();
  const Result<QStringList> all = CloseOrder(directory, kReportUnits, kReportUnits);
  ASSERT_TRUE(all.ok()) << all.error().toStdString();
  EXPECT_EQ(*all, (QStringList{"0101", "G1", "G2", "01"}));
  const Result<QStringList> chosen = CloseOrder(directory, kReportUnits, {"01", "0101"});
  ASSERT_TRUE(chosen.ok());
  EXPECT_EQ(*chosen, (QStringList{"0101", "01"}));
}

TEST_P(SubgroupPlanTest, AParentSumsWhatItsSubGroupsDoNotHold) {
  const UnitDirectory directory = Directory();
  const struct {
    QString unit;
    QStringList summed, vouchers, subgroups;
  } cases[] = {
      // A prefix parent: the sub-group holds 0101 and 010101; the parent's own code keeps its vouchers.
      {"01", {"0102"}, {"01", "0102"}, {"0101"}},
      // A group of groups: G1 holds 0101 (with 010101) and 02; G1's own code is no member of G1.
      {"G2", {"03"}, {"03", "G1"}, {"G1"}},
      {"G1", {"02"}, {"02"}, {"0101"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit.toStdString());
    const std::optional<ExplicitMembers> members = SubgroupMembers(directory, kReportUnits, c.unit);
    ASSERT_TRUE(members.has_value());
    EXPECT_EQ(members->summedUnits, c.summed);
    EXPECT_EQ(members->voucherUnits, c.vouchers);
    EXPECT_EQ(members->subgroups, c.subgroups);
  }
  EXPECT_FALSE(SubgroupMembers(directory, kReportUnits, "0101").has_value()) << "no sub-group: its whole membership";
}

TEST_P(SubgroupPlanTest, ACircleIsRefusedWithItsPath) {
  Exec("INSERT INTO TBB_DWFZ (FDW_ZNO, FDW_NO) VALUES ('G1', 'G2')");
  const Result<QStringList> order = CloseOrder(Directory(), kReportUnits, kReportUnits);
  ASSERT_FALSE(order.ok());
  EXPECT_EQ(order.error().toStdString(), "单位成员关系成环: G2 → G1 → G2");
}

KQ_INSTANTIATE_REPORT_DB_TEST(SubgroupPlanTest);

}  // namespace
}  // namespace kq
