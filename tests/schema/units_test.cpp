/*
 * Tests how member units of a unit are found. The fixture fills TBB_DW with units tagged D, Z and
 * Q, and TBB_DWFZ with group memberships. The tests then check MemberUnits for each purpose, the
 * SQL fragment from MemberUnitCondition run against TBB_DATA, and UnitTag. The codes hold %, _ and
 * ! next to look-alikes, and differ in case, so a prefix match done with unescaped wildcards or
 * without regard to case would return wrong members.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "env/database.h"
#include "report_db.h"
#include "schema/units.h"

namespace kq {
namespace {

// Units whose codes hold the LIKE wildcards % and _, next to look-alikes that a wildcard
// would match.
class UnitsTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    // Returns early when the base fixture skipped the product or failed, so no rows are inserted
    // then.
    if (IsSkipped() || HasFatalFailure()) return;
    const char* units[][2] = {{"01", "D"},  {"0101", "D"}, {"0102", "D"}, {"02", "D"},   {"0%", "D"},
                              {"0%1", "D"}, {"0A1", "D"},  {"0_", "D"},   {"0_1", "D"},  {"0X1", "D"},
                              {"0!", "D"},  {"0!1", "D"},  {"ab", "D"},   {"abc", "D"},  {"ABd", "D"},
                              {"ac", "D"},  {"甲", "D"},   {"甲1", "D"},  {"申1", "D"},  {"由1", "D"},  {"G1", "Z"},   {"G2", "Z"},   {"X1", "Q"}};
    for (const auto& unit : units)
      Exec(QStringLiteral("insert into TBB_DW (FDW_NO, FDW_TAG) values (?, ?)"), {unit[0], unit[1]});
    // Group G1 lists 0102, 02 and 0%1, and X1 lists 01. G2 has no members.
    for (const char* member : {"0102", "02", "0%1"})
      Exec(QStringLiteral("insert into TBB_DWFZ (FDW_ZNO, FDW_NO) values (?, ?)"), {"G1", member});
    Exec(QStringLiteral("insert into TBB_DWFZ (FDW_ZNO, FDW_NO) values (?, ?)"), {"X1", "01"});
  }
};

TEST_P(UnitsTest, MembersByTagAndPurpose) {
  const struct {
    const char* unit;
    MemberPurpose purpose;
    QStringList members;
  } cases[] = {
      {"01", MemberPurpose::Summation, {"0101", "0102"}},
      {"01", MemberPurpose::Elimination, {"01", "0101", "0102"}},
      {"0%", MemberPurpose::Summation, {"0%1"}},
      {"0%", MemberPurpose::Elimination, {"0%", "0%1"}},
      {"0_", MemberPurpose::Summation, {"0_1"}},
      {"0!", MemberPurpose::Summation, {"0!1"}},
      // Case counts, and the next code after the prefix's last character is outside.
      {"ab", MemberPurpose::Summation, {"abc"}},
      {"甲", MemberPurpose::Elimination, {"甲", "甲1"}},
      {"甲", MemberPurpose::Summation, {"甲1"}},
      {"G1", MemberPurpose::Summation, {"0%1", "0102", "02"}},
      {"G1", MemberPurpose::Elimination, {"0%1", "0102", "02"}},
      {"G2", MemberPurpose::Summation, {}},
      // A tag other than "D" and "Z": a group for summation, no members for elimination.
      {"X1", MemberPurpose::Summation, {"01"}},
      {"X1", MemberPurpose::Elimination, {}},
      {"99", MemberPurpose::Elimination, {}},
  };
  // Both lists are sorted because the order of members is not part of the result.
  for (const auto& c : cases) {
    QStringList expected = c.members;
    std::sort(expected.begin(), expected.end());
    QStringList members = MemberUnits(db(), QString::fromUtf8(c.unit), c.purpose);
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, expected) << c.unit << (c.purpose == MemberPurpose::Summation ? " summation: " : " elimination: ")
                                 << members.join(u',').toStdString();
  }
}

// The condition composes into the summation's grouped query over base data.
TEST_P(UnitsTest, ConditionSelectsMembersInBaseData) {
  const struct {
    const char* unit;
    double value;
  } data[] = {{"0%", 1}, {"0%1", 10}, {"0A1", 100}, {"0101", 1000}};
  for (const auto& d : data) {
    Exec(QStringLiteral("insert into TBB_DATA (FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, FDATA_VALUE) "
                        "values (?, ?, ?, ?, ?, ?, ?)"),
         {"B001", "C1", d.unit, 2004, 3, 0, d.value});
  }
  const struct {
    MemberPurpose purpose;
    double sum;
  } cases[] = {{MemberPurpose::Summation, 10}, {MemberPurpose::Elimination, 11}};
  // Base data holds 1 for 0%, 10 for 0%1, 100 for 0A1 and 1000 for 0101. Summation over 0% must
  // give 10, from 0%1 only. Elimination must give 11, adding 0% itself. The 0A1 and 0101 rows stay
  // out of both sums.
  for (const auto& c : cases) {
    const std::optional<BoundSql> condition =
        MemberUnitCondition(QStringLiteral("FDW_NO"), QStringLiteral("0%"), QStringLiteral("D"), c.purpose, ReportDbDialect::Of(db()));
    ASSERT_TRUE(condition);
    QSqlQuery query(db());
    const QString sql = QStringLiteral("select sum(FDATA_VALUE) from TBB_DATA where FBB_NO = ? and FDATA_YEAR = ? and %1")
                            .arg(condition->sql);
    // The bound values follow placeholder order: B001 and 2004 first, then the condition's own
    // values.
    ASSERT_EQ(OpenOrExec(query, sql, QueryMode::Open, QVariantList{"B001", 2004} + condition->values).error().toStdString(), "");
    ASSERT_TRUE(query.next());
    EXPECT_DOUBLE_EQ(query.value(0).toDouble(), c.sum);
  }
}

TEST_P(UnitsTest, UnitTagIsTrimmedAndEmptyForUnknownUnits) {
  // G1 reads back as "Z" and 0% as "D". A code that is not in TBB_DW, such as 0%1x, gives an empty
  // tag.
  EXPECT_EQ(UnitTag(db(), QStringLiteral("G1")).toStdString(), "Z");
  EXPECT_EQ(UnitTag(db(), QStringLiteral("0%")).toStdString(), "D");
  EXPECT_EQ(UnitTag(db(), QStringLiteral("0%1x")).toStdString(), "");
}

KQ_INSTANTIATE_REPORT_DB_TEST(UnitsTest);

}  // namespace
}  // namespace kq
