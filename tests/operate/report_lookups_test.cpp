// The look-ups of the report and unit choosers on SQLite and PostgreSQL: a unit or report
// found by its code or by the beginning of its name, the consolidating units with their
// names, and a failing statement reported instead of read as an empty list.

#include <gtest/gtest.h>

#include "operate/report_lookups.h"
#include "report_db.h"

namespace kq {
namespace {

// Seeds three units and two consolidated reports. H002 names unit 09, which has no row in TBB_DW,
// so the listings must still handle a unit they cannot name.
class ReportLookupsTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    // 0101 and 02 both begin with 0, and both names end in 分公司. This lets the cases below tell a
    // whole-code or name-beginning match from a looser one.
    for (const auto& [code, name] : {std::pair{"01", "集团公司"}, {"0101", "华北分公司"}, {"02", "华南分公司"}})
      Exec("insert into TBB_DW (FDW_NO, FDW_NAME) values (?, ?)", {code, name});
    Exec("insert into TBB_HDBF (FHBB_NO, FHBB_NAME, FHDW_NO) values (?, ?, ?)", {"H001", "合并资产负债表", "01"});
    Exec("insert into TBB_HDBF (FHBB_NO, FHBB_NAME, FHDW_NO) values (?, ?, ?)", {"H002", "合并利润表", "09"});
  }

  // Yields the found code, or an empty string when the look-up found nothing or failed. A failure
  // also fails the test through the expectation, so an error can never pass for "not found".
  static QString CodeOf(const Result<std::optional<CodeAndName>>& found) {
    EXPECT_TRUE(found.ok()) << found.error().toStdString();
    return found.ok() && *found ? (*found)->code : QString();
  }
};

TEST_P(ReportLookupsTest, FindsByTheWholeCodeOrTheBeginningOfTheName) {
  const struct {
    const char* text;
    const char* unit;
    const char* report;
  } cases[] = {{"0101", "0101", ""},   {"华南", "02", ""},       {"0", "", ""},
               {"分公司", "", ""},     {"H002", "", "H002"},     {"合并利", "", "H002"},
               {"H00", "", ""},        {"资产负债表", "", ""}};
  // Every text is tried against both look-ups, and an empty expectation means nothing is found.
  // "0" and "H00" are only beginnings of codes, "分公司" only ends names, and "资产负债表" lies inside
  // 合并资产负债表, so each must find nothing. "0101" finds the unit but no report.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CodeOf(FindUnit(db(), c.text)), c.unit);
    EXPECT_EQ(CodeOf(FindConsolidatedReport(db(), c.text)), c.report);
  }
}

// A report's own unit is listed even when no unit row names it: H002 lists 09 with an empty name
// rather than dropping it.
TEST_P(ReportLookupsTest, ConsolidatingUnitsComeWithTheirNames) {
  const Result<std::vector<CodeAndName>> known = ListConsolidatingUnits(db(), "H001");
  ASSERT_TRUE(known.ok()) << known.error().toStdString();
  ASSERT_EQ(known->size(), 1u);
  EXPECT_EQ(known->front().code, "01");
  EXPECT_EQ(known->front().name, "集团公司");
  const Result<std::vector<CodeAndName>> unknown = ListConsolidatingUnits(db(), "H002");
  ASSERT_TRUE(unknown.ok());
  ASSERT_EQ(unknown->size(), 1u);
  EXPECT_EQ(unknown->front().code, "09");
  EXPECT_EQ(unknown->front().name, "");
}

// Units listed for a report beside its own follow it, in code order.
TEST_P(ReportLookupsTest, FurtherConsolidatingUnitsFollowTheReportsOwn) {
  // These rows are inserted out of code order, 02 before 0101, so the expected listing proves the
  // extra units are sorted by code after the report's own 01.
  Exec("insert into TBB_HBDW (FHBB_NO, FHDW_NO) values (?, ?)", {"H001", "02"});
  Exec("insert into TBB_HBDW (FHBB_NO, FHDW_NO) values (?, ?)", {"H001", "0101"});
  const Result<std::vector<CodeAndName>> units = ListConsolidatingUnits(db(), "H001");
  ASSERT_TRUE(units.ok()) << units.error().toStdString();
  QStringList listed;
  for (const CodeAndName& unit : *units) listed << unit.code + u' ' + unit.name;
  EXPECT_EQ(listed, (QStringList{"01 集团公司", "0101 华北分公司", "02 华南分公司"}));
  // H002 has no TBB_HBDW rows, so its listing is still its own unit alone.
  EXPECT_EQ(ListConsolidatingUnits(db(), "H002")->size(), 1u);
}

TEST_P(ReportLookupsTest, AFailingStatementIsAFailureNotAnEmptyList) {
  const Result<std::vector<CodeAndName>> units = ListUnits(db());
  ASSERT_TRUE(units.ok());
  EXPECT_EQ(units->size(), 3u);
  // Before the drop, ListUnits sees all three units. Once both tables are gone, each look-up must
  // return a failed Result rather than an ok one holding an empty list or no match.
  Exec("drop table TBB_DW");
  Exec("drop table TBB_HDBF");
  EXPECT_FALSE(ListUnits(db()).ok());
  EXPECT_FALSE(ListConsolidatedReports(db()).ok());
  EXPECT_FALSE(ListConsolidatingUnits(db(), "H001").ok());
  EXPECT_FALSE(FindUnit(db(), "01").ok());
  EXPECT_FALSE(FindConsolidatedReport(db(), "H001").ok());
}

KQ_INSTANTIATE_REPORT_DB_TEST(ReportLookupsTest);

}  // namespace
}  // namespace kq
