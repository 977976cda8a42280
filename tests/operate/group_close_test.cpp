// "close" (the group close) and "consolidate --explain" run as child processes of the built
// host program on a group with a sub-group, on SQLite and PostgreSQL.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "group_close_fixture.h"
#include "host_command.h"

namespace kq {
namespace {

using test::GroupBase;
using test::GroupCells;
using test::GroupVouchers;

// True only for members strictly below the unit by code prefix: for unit "01", "0101" and "010102"
// count but "01" itself does not, so a unit's own base figures are never added to its
// consolidation.
bool HasPrefixMember(const QString& unit, const QString& member) { return member.startsWith(unit) && member != unit; }

// The consolidated figures of a unit worked out here from the fixture's own figures: its
// members' base figures (code prefix), its vouchers (code prefix, the unit itself included)
// by the item's mode, then the two totals.
std::map<QString, Amount> Expected(const QString& unit) {
  std::map<QString, Amount> figures;
  for (const test::GroupCell& cell : GroupCells()) {
    // Cells without a mode get no figure from this loop; the totals "12" and "23" are filled in
    // after it.
    if (cell.mode.isEmpty()) continue;
    Amount value = 0;
    for (const auto& [member, cells] : GroupBase()) {
      // Base figures come only from strict members, while the voucher test below uses startsWith
      // alone, so a unit's own vouchers do count.
      if (!HasPrefixMember(unit, member)) continue;
      // Base figures are keyed by 'B' plus the cell id, e.g. cell "20" reads base key "B20".
      if (const auto it = cells.find(u'B' + cell.id); it != cells.end()) value += it->second;
    }
    for (const test::GroupVoucherLine& line : GroupVouchers()) {
      if (line.item != cell.id || !line.unit.startsWith(unit)) continue;
      // A voucher line adds when its direction and the item's mode are both "1" or both something
      // else, and subtracts otherwise: direction "1" of 100 on a mode "2" item takes 100 off.
      const bool adds = (line.direction == u"1") == (cell.mode == u"1");
      value += adds ? line.amount : -line.amount;
    }
    figures[cell.id] = value;
  }
  // The totals are rebuilt from the expected parts, so the stored "12" and "23" are checked
  // against sums of the other expected cells.
  figures["12"] = figures["10"] + figures["11"];
  figures["23"] = figures["20"] + figures["21"] + figures["22"];
  return figures;
}

class GroupClose : public test::HostCommandDbTest {
 protected:
  void SetUp() override {
    test::HostCommandDbTest::SetUp();
    if (IsSkipped()) return;
    CreateReportDatabase(test::AddGroup, GetParam());
  }

  std::map<QString, Amount> Stored(const QString& unit) {
    std::map<QString, Amount> figures;
    QSqlQuery query(db());
    // High precision lets AmountFromVariant read the stored numeric exactly instead of through a
    // double; an unreadable value becomes -1 and shows up as a mismatch.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    query.prepare("SELECT FHCELL_ID, FHDATA_VALUE FROM TBB_HDATA WHERE FHBB_NO = 'H001' AND FHDW_NO = ?");
    query.addBindValue(unit);
    EXPECT_TRUE(query.exec());
    while (query.next()) figures[query.value(0).toString().trimmed()] = AmountFromVariant(query.value(1)).value_or(-1);
    return figures;
  }

  int StoredRows() {
    QSqlQuery query(db());
    // Returns -1 when the query fails, so a broken count cannot pass for the expected 0.
    return query.exec("SELECT COUNT(*) FROM TBB_HDATA") && query.next() ? query.value(0).toInt() : -1;
  }

  void Exec(const QString& sql) { test::Sql(db(), sql); }
};

// "unit,name,period,passed,failed,balance,ms,result" without the time.
QStringList ResultLines(const QString& csv) {
  QStringList lines;
  for (const QString& line : csv.split(u'\n', Qt::SkipEmptyParts)) {
    QStringList fields = line.split(u',');
    // Index 6 is the ms column; lines of six fields or fewer pass through unchanged.
    if (fields.size() > 6) fields.removeAt(6);
    lines << fields.join(u',');
  }
  return lines;
}

// Every unit of H001 for 2025-12 as CSV; the tests append --save, --subgroups or nothing.
const QStringList kClose = {"close", "--report", "H001", "--period", "2025-12", "--all", "--format", "csv"};

// Both ways of taking the sub-group reach the same figures; taking its consolidated figures
// needs the sub-group made first.
TEST_P(GroupClose, SubParentRunsFirstAndEveryFigureMatchesTheCalculation) {
  // Clearing TBB_HDATA before each pass means the "consolidated" pass can only use 0101 figures
  // saved within the same run, which needs 0101 to run first.
  for (const char* subgroups : {"members", "consolidated"}) {
    SCOPED_TRACE(subgroups);
    Exec("DELETE FROM TBB_HDATA");
    const test::HostOutcome run = Kq(kClose + QStringList{"--save", "--subgroups", subgroups});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    EXPECT_EQ(ResultLines(run.out), (QStringList{"unit,name,period,passed,failed,balance,result",
                                                 "0101,子集团,2025-12,1,0,平衡,完成", "01,集团,2025-12,1,0,平衡,完成"}));
    // The progress line "[1/2] 0101" on stderr shows the sub-group ran first of the two units.
    EXPECT_TRUE(run.err.contains("[1/2] 0101 2025-12")) << run.err.toStdString();
    for (const QString unit : {"0101", "01"}) {
      const std::map<QString, Amount> expected = Expected(unit);
      std::map<QString, Amount> stored = Stored(unit);
      for (const auto& [cell, value] : expected) EXPECT_EQ(stored[cell], value) << unit.toStdString() << " " << cell.toStdString();
      // "12" sums items 10 and 11 and "23" sums 20, 21 and 22, so equal stored totals mean the
      // stored balance sheet balances.
      EXPECT_EQ(stored["12"], stored["23"]) << "the balance sheet of " << unit.toStdString() << " balances";
    }
  }
  // The minority holds exactly 20 % of the 80 % subsidiary's equity.
  const auto& subsidiary = GroupBase().at("010102");
  // Dividing the subsidiary's B20 plus B21 by 5 gives 20 %, e.g. 400 + 100 gives 100.
  EXPECT_EQ(Stored("01")["22"], (subsidiary.at("B20") + subsidiary.at("B21")) / 5);
}

TEST_P(GroupClose, WithoutSaveNothingIsWrittenThoughEveryUnitIsAudited) {
  const test::HostOutcome run = Kq(kClose);
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // mid(1) drops the header line, which the first test already checks.
  EXPECT_EQ(ResultLines(run.out).mid(1), (QStringList{"0101,子集团,2025-12,1,0,平衡,完成", "01,集团,2025-12,1,0,平衡,完成"}));
  EXPECT_EQ(StoredRows(), 0);
}

// A unit that cannot run is reported on its line; the others are saved and the close ends
// partly done.
TEST_P(GroupClose, AUnitThatCannotRunIsReportedAndTheOthersAreSaved) {
  // 0199 is made a member of H001 with no unit record behind it.
  Exec("INSERT INTO TBB_HBDW (FHBB_NO, FHDW_NO) VALUES ('H001', '0199')");
  const test::HostOutcome run = Kq(kClose + QStringList{"--save"});
  // The tests expect 3 when some units fail and others are saved, 0 for a full run, 1 when the
  // only chosen unit stops, and 2 for refused input.
  EXPECT_EQ(run.exitCode, 3) << run.err.toStdString();
  // The failed unit's line keeps unit and period, leaves name, counts and balance empty, and
  // carries the message as its result.
  EXPECT_TRUE(ResultLines(run.out).contains("0199,,2025-12,,,,单位[ 0199 ]不存在.")) << run.out.toStdString();
  EXPECT_EQ(Stored("01")["20"], Expected("01")["20"]);
  EXPECT_EQ(Stored("0101")["20"], Expected("0101")["20"]);
}

// Taking the sub-group by its consolidated figures needs them: closed alone, the parent stops
// when the sub-group has none stored for the period, and runs once the sub-group is saved.
TEST_P(GroupClose, AParentWaitsForItsSubGroupsFigures) {
  // This row makes H001 take sub-groups by their consolidated figures, which the parent must then
  // find stored.
  Exec("INSERT INTO TBB_HBFS (FHBB_NO, FHBB_XJHB) VALUES ('H001', '1')");
  const QStringList parentOnly = {"close", "--report", "H001", "--period", "2025-12", "--units", "01", "--save",
                                  "--format", "csv"};
  const test::HostOutcome alone = Kq(parentOnly);
  EXPECT_EQ(alone.exitCode, 1);
  EXPECT_TRUE(alone.out.contains("下级合并单位[ 0101 ]本期尚无合并数")) << alone.out.toStdString();
  // The stopped parent writes nothing at all.
  EXPECT_EQ(StoredRows(), 0);

  // Closing 0101 alone stores the figures the second parent run reads.
  ASSERT_EQ(Kq({"close", "--report", "H001", "--period", "2025-12", "--units", "0101", "--save"}).exitCode, 0);
  const test::HostOutcome after = Kq(parentOnly);
  EXPECT_EQ(after.exitCode, 0) << after.out.toStdString();
  EXPECT_EQ(Stored("01")["23"], Expected("01")["23"]);
}

TEST_P(GroupClose, RefusedInputRunsNothing) {
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"close", "--report", "H999", "--period", "2025-12", "--all"}, "报表[ H999 ]不存在."},
      {{"close", "--report", "H001", "--period", "2025-12", "--units", "0101,0100"}, "没有定义合并报表"},
      {{"close", "--report", "H001", "--period", "2025-12", "--units", "0999"}, "单位[ 0999 ]不存在."},
      {{"close", "--report", "H001", "--period", "2025-Q4", "--all", "--save"}, "2025-Q4"},
      {{"close", "--report", "H001", "--period", "2025-12", "--all", "--units", "01"}, "--units"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    const test::HostOutcome run = Kq(c.args);
    // Every refusal exits 2 before any unit runs: message on stderr, stdout empty.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
  }
  EXPECT_EQ(StoredRows(), 0);
}

// G1 and G2 each list the other as a member in TBB_DWFZ, so the membership walk returns to G1 and
// the message names the circle in walking order.
TEST_P(GroupClose, MembershipInACircleIsRefused) {
  Exec("INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES ('G1', '甲组', 'Z')");
  Exec("INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES ('G2', '乙组', 'Z')");
  Exec("INSERT INTO TBB_DWFZ (FDW_ZNO, FDW_NO) VALUES ('G1', 'G2')");
  Exec("INSERT INTO TBB_DWFZ (FDW_ZNO, FDW_NO) VALUES ('G2', 'G1')");
  Exec("INSERT INTO TBB_HBDW (FHBB_NO, FHDW_NO) VALUES ('H001', 'G1')");
  Exec("INSERT INTO TBB_HBDW (FHBB_NO, FHDW_NO) VALUES ('H001', 'G2')");
  const test::HostOutcome run = Kq(kClose + QStringList{"--save"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(run.err.contains("单位成员关系成环: G1 → G2 → G1")) << run.err.toStdString();
  EXPECT_EQ(StoredRows(), 0);
}

// The explanation of one cell lists the pieces the fixture put in, in order, and ends on the
// figure the close computes.
TEST_P(GroupClose, ExplainListsEachPieceOfACell) {
  // Builds the CSV that explaining cell B4 (item "20") of unit 01 should print: member lines,
  // their sum, the offsetting voucher lines, then the result from Expected.
  const auto expectedText = [](bool bySubgroup) {
    QStringList lines{"part,unit,name,voucher,direction,value"};
    const QString names[] = {"集团本部", "子集团本部", "甲公司", "乙公司"};
    Amount summed = 0;
    int index = 0;
    for (const auto& [unit, cells] : GroupBase()) {
      // index advances before the skip below, so the names, taken by position, stay aligned with
      // GroupBase's iteration order.
      const QString name = names[index++];
      // Taken by consolidated figures, units under 0101 and 0101 itself leave the member lines and
      // come back as one "下级合并" line holding 0101's consolidated B20.
      if (bySubgroup && unit.startsWith("0101")) continue;
      if (const auto it = cells.find("B20"); it != cells.end()) {
        lines << QStringLiteral("成员,%1,%2,,,%3").arg(unit, name, AmountToText(it->second));
        summed += it->second;
      }
    }
    if (bySubgroup) {
      lines << "下级合并,0101,子集团,,," + AmountToText(Expected("0101")["20"]);
      summed += Expected("0101")["20"];
    }
    lines << "汇总,,,,," + AmountToText(summed);
    // line counts every voucher, skipped or not, so the voucher column joins the voucher number
    // with its position in GroupVouchers, e.g. the third entry overall shows as "<voucher>-3".
    int line = 0;
    for (const test::GroupVoucherLine& voucher : GroupVouchers()) {
      ++line;
      // By sub-group only 01's own vouchers are listed, since those below it are inside 0101's
      // consolidated figure.
      if (voucher.item != "20" || (bySubgroup && voucher.unit != "01")) continue;
      lines << QStringLiteral("抵销,%1,%2,%3-%4,借,%5")
                   .arg(voucher.unit, voucher.unit == "01" ? "集团" : voucher.unit == "010101" ? "甲公司" : "乙公司",
                        voucher.voucher)
                   .arg(line)
                   .arg(AmountToText(voucher.amount));
    }
    // Both ways end on the same figure, Expected("01")["20"].
    lines << "结果,,,,," + AmountToText(Expected("01")["20"]);
    return lines.join(u'\n') + u'\n';
  };
  const QStringList explain = {"consolidate", "--report", "H001", "--unit", "01",     "--period",
                               "2025-12",     "--explain", "B4",   "--format", "csv"};
  const test::HostOutcome flat = Kq(explain);
  ASSERT_EQ(flat.exitCode, 0) << flat.err.toStdString();
  EXPECT_EQ(flat.out.toStdString(), expectedText(false).toStdString());

  // After a saved close with consolidated sub-groups, the same explain call is expected to list
  // the sub-group as one piece.
  ASSERT_EQ(Kq(kClose + QStringList{"--save", "--subgroups", "consolidated"}).exitCode, 0);
  const test::HostOutcome bySubgroup = Kq(explain);
  ASSERT_EQ(bySubgroup.exitCode, 0) << bySubgroup.err.toStdString();
  EXPECT_EQ(bySubgroup.out.toStdString(), expectedText(true).toStdString());
}

KQ_INSTANTIATE_REPORT_DB_TEST(GroupClose);

}  // namespace
}  // namespace kq
