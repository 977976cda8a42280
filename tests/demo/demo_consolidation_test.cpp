// The demo's consolidated balance sheet run through the consolidation engine on SQLite and
// PostgreSQL: after "合并" it balances to the cent, the investments are gone and the
// minority's share of the subsidiaries' equity shows; the stored frame carries the balance
// formulas, which hold for every month's vouchers, and the minority-interest mark.

#include <gtest/gtest.h>

#include <cmath>

#include "calc/cell_attribute.h"
#include "demo/demo_group.h"
#include "demo_test_support.h"
#include "operate/report_operation.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq::demo {
namespace {

using test::Line;
using test::Select;

// Parameterised over the database backends; when a backend is skipped, SetUp returns before
// building the demo group, and so does the test.
class DemoConsolidationTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    DemoSummary summary;
    const QString error = CreateDemoGroup(db(), summary).error();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  }

  // The minority's share of the subsidiaries' equity in the members' own statements.
  Cents ExpectedMinority(const test::ReportFigures& figures, int month) const {
    // Per holding, the subsidiary's total equity times the outside share, rounded to the cent:
    // equity 10,000,000 cents at 80 percent adds 2,000,000 cents.
    Cents minority = 0;
    for (const Holding& holding : DemoHoldings()) {
      const test::CellFigures& cells = figures.at({holding.subsidiary, month});
      const Cents equity = Line(cells, face_, bs::kTotalEquity);
      minority += std::llround(static_cast<double>(equity) * (100 - holding.percent) / 100.0);
    }
    return minority;
  }

  // The consolidated report's face; its labels locate the cells read from the consolidated
  // workbook.
  const ReportFace face_ = BalanceSheetFace(QStringLiteral("合并资产负债表"));
  ScriptedMessages messages_;
};

// Reads sheet 1's number at the label's value cell and rounds it to cents, so 12.34 becomes 1234.
Cents Figure(const Workbook& book, const ReportFace& face, const QString& label) {
  const CellPos cell = face.valueCell(label);
  return std::llround(book.number(1, cell.row, cell.col) * 100.0);
}

TEST_P(DemoConsolidationTest, ConsolidatedBalanceSheetBalancesAfterConsolidation) {
  const test::ReportFigures members = test::ReadBaseFigures(db(), kDemoBalanceSheet);
  // Months 1, 7 and 12 sample the start, middle and end of the demo year.
  for (const int month : {1, 7, 12}) {
    SCOPED_TRACE("month " + std::to_string(month));
    ReportOperation operation(db());
    const QString error = operation.Open(kDemoConsolidatedReport, kParentUnit, {.year = kDemoYear, .month = month});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Consolidation only runs after Open has loaded the report for the parent unit and month;
    // lastError explains a false return.
    ASSERT_TRUE(operation.RunConsolidation()) << operation.lastError().toStdString();
    const Workbook& book = operation.book();

    Cents membersAssets = 0;
    // The members' summed total assets must exceed the consolidated total, since eliminations only
    // remove amounts.
    for (const QString& unit : ReportingUnits()) membersAssets += Line(members.at({unit, month}), face_, bs::kTotalAssets);
    const Cents assets = Figure(book, face_, bs::kTotalAssets);
    EXPECT_EQ(assets, Figure(book, face_, bs::kTotalLiabilitiesAndEquity));
    EXPECT_GT(assets, 0);
    EXPECT_LT(assets, membersAssets);
    EXPECT_EQ(Figure(book, face_, bs::kInvestments), 0);
    EXPECT_EQ(Figure(book, face_, bs::kMinorityInterest), ExpectedMinority(members, month));
    // Only the parent's books hold capital the group did not eliminate.
    EXPECT_EQ(Figure(book, face_, bs::kCapital), Line(members.at({kParentBooks, month}), face_, bs::kCapital));

    // After saving, the stored total-assets value, found by joining data to cells on the face's
    // row and column, must equal the workbook figure.
    ASSERT_TRUE(operation.SaveReportData().isEmpty());
    QSqlQuery stored = Select(db(),
                              "SELECT D.FHDATA_VALUE FROM TBB_HDATA D, TBB_HCELL C WHERE C.FHBB_NO = D.FHBB_NO AND "
                              "C.FHCELL_ID = D.FHCELL_ID AND D.FHBB_NO = ? AND D.FHDW_NO = ? AND D.FHDATA_YEAR = ? "
                              "AND D.FHDATA_MON = ? AND C.FHCELL_RNO = ? AND C.FHCELL_CNO = ?",
                              {kDemoConsolidatedReport, kParentUnit, kDemoYear, month,
                               face_.valueCell(bs::kTotalAssets).row, face_.valueCell(bs::kTotalAssets).col});
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(test::CentsOf(stored.value(0)), assets);
  }
}

TEST_P(DemoConsolidationTest, StoredFrameCarriesBalanceFormulasThatHoldEveryMonth) {
  // The frame is read raw from TBB_HDBF and decoded, independent of any report operation.
  QSqlQuery row = Select(db(), "SELECT FHBB_FRAME FROM TBB_HDBF WHERE FHBB_NO = ?", {kDemoConsolidatedReport});
  ASSERT_TRUE(row.next());
  Workbook frame;
  LoadFrameFromBytes(frame, row.value(0).toByteArray());

  const CellPos minority = face_.valueCell(bs::kMinorityInterest);
  EXPECT_TRUE(HasMinorityMark(CellAttributeAt(frame, minority.row, minority.col)));
  // The defined names hold counts as text: 审核公式 is "4" here, and 平衡公式 gives the number of rows
  // checked below.
  EXPECT_EQ(frame.definedNameValue(QStringLiteral("审核公式")).toString(), "4");
  EXPECT_EQ(frame.value(3, 1, 2).toString(), "JH(H001,C16)");
  EXPECT_EQ(frame.value(3, 1, 4).toString(), "JH(H001,F16)");

  // The balance formulas sit on sheet 4, one per row, with the left side in column 2 and the right
  // side in column 3.
  const int sheet = frame.findSheet(QStringLiteral("SHEET_BALANCE"));
  ASSERT_EQ(sheet, 4);
  const int formulas = frame.definedNameValue(QStringLiteral("平衡公式")).toString().toInt();
  ASSERT_EQ(formulas, 3);

  // Item value of the balance check: debits less credits for "1", the reverse otherwise.
  for (int month = 1; month <= 12; ++month) {
    QHash<QString, Cents> values;
    QSqlQuery lines = Select(db(),
                             "SELECT P.FITEM_SID, P.FPZ_FX, P.FPZ_AMT, I.FITEM_DXFS FROM TBB_DXPZ P, TBB_ITEM I "
                             "WHERE I.FHBB_NO = P.FHBB_NO AND I.FITEM_SID = P.FITEM_SID AND P.FHBB_NO = ? AND "
                             "P.FPZ_YEAR = ? AND P.FPZ_MON = ?",
                             {kDemoConsolidatedReport, kDemoYear, month});
    while (lines.next()) {
      // An amount adds when the voucher direction and the item's FITEM_DXFS are both "1" or both
      // something else: direction "1" against an item marked "2" subtracts.
      const bool adds = (lines.value(1).toString() == "1") == (lines.value(3).toString() == "1");
      const Cents amount = test::CentsOf(lines.value(2));
      values[lines.value(0).toString()] += adds ? amount : -amount;
    }
    // A side is terms joined by '+', each of the form BLN(item); mid(4) and chopped(1) strip
    // "BLN(" and ")", and an item with no lines counts as 0.
    const auto side = [&values](const QString& text) {
      Cents total = 0;
      for (QString term : text.split(u'+')) {
        EXPECT_TRUE(term.startsWith("BLN(") && term.endsWith(")")) << term.toStdString();
        total += values.value(term.mid(4).chopped(1));
      }
      return total;
    };
    for (int formula = 1; formula <= formulas; ++formula) {
      const Cents left = side(frame.value(sheet, formula, 2).toString());
      // A non-zero left side keeps 0 = 0 from passing for a month with no vouchers.
      EXPECT_NE(left, 0) << "formula " << formula << " month " << month;
      EXPECT_EQ(left, side(frame.value(sheet, formula, 3).toString())) << "formula " << formula << " month " << month;
    }
  }
}

// Runs every test of the fixture once per configured backend.
KQ_INSTANTIATE_REPORT_DB_TEST(DemoConsolidationTest);

}  // namespace
}  // namespace kq::demo
