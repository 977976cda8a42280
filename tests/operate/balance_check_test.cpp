// The balance check of the elimination items: splitting a side into terms, the item values
// from the period's vouchers on SQLite and PostgreSQL, the report lines, and the demo
// group's consolidated balance sheet, whose formulas hold; the names the report gives items
// and the cell an audit line names.

#include <gtest/gtest.h>

#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "operate/audit_line_cell.h"
#include "operate/balance_check.h"
#include "operate/consolidation_queries.h"
#include "operate/face_labels.h"
#include "operate/report_operation.h"
#include "operate_fixture.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

using test::AddVoucher;

// Names are matched case-insensitively, and spaces and CRLF around or inside BLN() are ignored. A
// leading minus negates the first term, and a minus before a group flips every sign inside it:
// -(BLN(1)-BLN(2)) gives 1 with -1 and 2 with +1.
TEST(SplitBalanceSideTest, SignedTermsWithGroupsAndBlanks) {
  using Terms = std::vector<BalanceTerm>;
  const struct {
    const char* side;
    Terms terms;
  } cases[] = {
      {"BLN(12)+BLN(15)-BLN(20)", {{"12", 1}, {"15", 1}, {"20", -1}}},
      {" bln(7) \r\n- BLN( 8)", {{"7", 1}, {"8", -1}}},
      {"-BLN(1)", {{"1", -1}}},
      {"-(BLN(1)-BLN(2))+BLN(3)", {{"1", -1}, {"2", 1}, {"3", 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitBalanceSide(c.side), c.terms) << c.side;

  // A side is refused when it is empty, ends in an operator, has an empty or nested BLN argument,
  // multiplies, has unbalanced brackets, puts two terms side by side or is a bare number.
  for (const char* wrong : {"", "BLN(12)+", "BLN()", "BLN(1)*2", "(BLN(1)", "BLN(1)BLN(2)", "12", "BLN(1(2))"})
    EXPECT_FALSE(SplitBalanceSide(wrong).has_value()) << wrong;
}

TEST(ReadBalanceFormulasTest, FoundByNameBehindTheScratchSheets) {
  Workbook book;
  // Sheet 4 is named SHEET_BALANCE, then three sheets inserted at position 4 push it to 7; it is
  // found by name and not by position.
  book.insertSheets(2, 2);
  book.insertSheets(4, 1);
  book.setSheetName(4, "SHEET_BALANCE");
  book.insertSheets(4, 3);  // the operation window's scratch sheets push it to position 7
  ASSERT_EQ(book.findSheet("SHEET_BALANCE"), 7);
  // Row n holds the left side BLN(n) in column 2 and the right side BLN(n+10) in column 3.
  for (int row = 1; row <= 3; ++row) {
    book.setText(7, row, 2, QStringLiteral("BLN(%1)").arg(row));
    book.setText(7, row, 3, QStringLiteral("BLN(%1)").arg(row + 10));
  }
  const struct {
    const char* count;
    size_t formulas;
  } cases[] = {{"\"2\"", 2}, {"3", 3}, {"\"two\"", 0}};
  for (const auto& c : cases) {
    book.setDefinedName("平衡公式", c.count);
    const std::vector<BalanceFormula> formulas = ReadBalanceFormulas(book);
    ASSERT_EQ(formulas.size(), c.formulas) << c.count;
    if (!formulas.empty()) {
      EXPECT_EQ(formulas.back().right, QStringLiteral("BLN(%1)").arg(c.formulas + 10));
    }
  }
  book.deleteDefinedName("平衡公式");
  // Without the defined name, no formulas are read.
  EXPECT_TRUE(ReadBalanceFormulas(book).empty());
}

class BalanceCheckTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    test::AddUnitsAndItems(db());  // item 10 adds debits ("1"), item 11 adds credits ("2")
    // March 2004, any unit: item 10 debit 30 - credit 10.25 = 19.75; item 11 credit 50 - debit 30.25 = 19.75.
    AddVoucher(db(), "0403001", "10", "0101", "1", 30, 2004, 3, 15);
    AddVoucher(db(), "0403002", "11", "0101", "2", 50, 2004, 3, 15);
    AddVoucher(db(), "0403003", "10", "02", "2", 10.25, 2004, 3, 20);
    AddVoucher(db(), "0403004", "11", "02", "1", 30.25, 2004, 3, 20);
    // This April voucher lies outside March, so it counts only in the annual value.
    AddVoucher(db(), "0404001", "10", "0102", "1", 99, 2004, 4, 2);
  }
};

TEST_P(BalanceCheckTest, ItemValuesAreTheSignedVouchersOfThePeriodOfAllUnits) {
  const BalanceItemValues march = BalanceItemValues::Read(db(), "H001", ReportKind::Monthly, {2004, 3, 0});
  // Values are scaled by 10000, so 19.75 reads as 197500; item ids are trimmed, as " 11 " shows,
  // and an unknown item reads 0.
  EXPECT_EQ(march.value("10"), 197500);
  EXPECT_EQ(march.value(" 11 "), 197500);
  EXPECT_EQ(march.value("99"), 0);
  const BalanceItemValues year = BalanceItemValues::Read(db(), "H001", ReportKind::Annual, {2004, 0, 0});
  // The annual value adds April's 99 to March: 19.75 + 99 = 118.75, which reads as 1187500.
  EXPECT_EQ(year.value("10"), 1187500);
}

TEST_P(BalanceCheckTest, EveryFormulaIsReportedOnItsOwn) {
  const BalanceItemValues values = BalanceItemValues::Read(db(), "H001", ReportKind::Monthly, {2004, 3, 0});
  const std::vector<BalanceFormula> formulas = {{"BLN(10)+BLN(11)", "BLN(10)"},
                                                {"BLN(10)", "BLN(11)"},
                                                {"BLN(10)-BLN(11)", "-(BLN(11)-BLN(10))"},
                                                {"BLN(10)*2", "BLN(10)+BLN(10)"}};
  // Each formula gives one line, "=" with 检查通过 or "<>" with 未通过. 19.75 + 19.75 = 39.50 is not
  // 19.75; 10-11 and -(11-10) both come to 0 and pass. BLN(10)*2 cannot be split, so it fails even
  // though the two sides would have the same value.
  EXPECT_EQ(CheckBalanceFormulas(formulas, values),
            (QStringList{"BLN(10)+BLN(11)<>BLN(10)，检查未通过！", "BLN(10)=BLN(11)，检查通过！",
                         "BLN(10)-BLN(11)=-(BLN(11)-BLN(10))，检查通过！", "BLN(10)*2<>BLN(10)+BLN(10)，检查未通过！"}));
  EXPECT_EQ(CheckBalanceFormulas({}, values), QStringList{"当前合并报表没有平衡公式存在!"});
}

TEST_P(BalanceCheckTest, TheReportNamesEachSidesItemsWithTheirAmounts) {
  const BalanceItemValues values = BalanceItemValues::Read(db(), "H001", ReportKind::Monthly, {2004, 3, 0});
  // Item 10 gets a name of its own; every other item is named 项目 followed by its id.
  const auto name = [](const QString& item) {
    return item == "10" ? QStringLiteral("长期股权投资") : QStringLiteral("项目") + item;
  };
  const std::vector<BalanceFormula> formulas = {
      {"BLN(10)+BLN(11)", "BLN(10)"}, {"-(BLN(11)-BLN(10))", "BLN(11)-BLN(11)"}, {"BLN(10)*2", "BLN(11)"}};
  // After each verdict, one line per side gives its sum and then each term's name and amount
  // joined by + or -, with a leading minus for a negative first term. A side that cannot be split
  // prints 无法计算 followed by its text.
  EXPECT_EQ(BalanceCheckReport(formulas, values, name),
            (QStringList{"BLN(10)+BLN(11)<>BLN(10)，检查未通过！",
                         "    左边 39.50 = 长期股权投资 19.75 + 项目11 19.75",
                         "    右边 19.75 = 长期股权投资 19.75",
                         "-(BLN(11)-BLN(10))=BLN(11)-BLN(11)，检查通过！",
                         "    左边 0.00 = -项目11 19.75 + 长期股权投资 19.75",
                         "    右边 0.00 = 项目11 19.75 - 项目11 19.75",
                         "BLN(10)*2<>BLN(11)，检查未通过！",
                         "    左边 无法计算：BLN(10)*2",
                         "    右边 19.75 = 项目11 19.75"}));
  EXPECT_EQ(BalanceCheckReport({}, values, name), QStringList{"当前合并报表没有平衡公式存在!"});
}

// The name of a balance item is the label the face writes to the left of its cell.
TEST(FaceLabelsTest, TheNearestTextToTheLeftThatIsNoNumber) {
  // Column 2 holds the row number text "1" and the numbers 7 and 9; the search passes over them
  // and takes the trimmed text in column 1.
  Workbook book;
  book.setText(1, 2, 1, " 货币资金 ");
  book.setText(1, 2, 2, "1");  // the row number column
  book.setText(1, 3, 1, "应收账款");
  book.setNumber(1, 3, 2, 7);
  book.setNumber(1, 4, 2, 9);
  // Row 4 has no text to the left of its cell, and the last cell has an empty id; neither gets a
  // label, so only two remain.
  const std::vector<DataCell> cells = {{2, 3, "10", CellKind::NumberInput},
                                       {3, 3, "11", CellKind::NumberInput},
                                       {4, 3, "12", CellKind::NumberInput},
                                       {3, 4, "", CellKind::NumberInput}};
  const QHash<QString, QString> labels = FaceLabels(book, cells);
  EXPECT_EQ(labels.size(), 2);
  EXPECT_EQ(labels.value(CellIdKey("10")), "货币资金");
  EXPECT_EQ(labels.value(CellIdKey("11")), "应收账款");
  EXPECT_FALSE(labels.contains(CellIdKey("12")));
}

TEST(CellNamedByAuditLineTest, TheFirstCellOfACallOnTheReport) {
  const struct {
    const char* line;
    std::optional<CellPos> cell;
  } cases[] = {
      {"货币资金: JH(H001,B2)=1264.5 检查未通过", CellPos{2, 2}},
      {"jh( h001 , $c$12 )+JH(H001,B2)", CellPos{12, 3}},
      {"DZJH(H001,01,[20040300],D5)<>0", CellPos{5, 4}},
      {"JH(H002,B2)=JH(H001,C3)", CellPos{3, 3}},
      {"JH(H001,B1L)=0", std::nullopt},
      {"JH(H001,HA5)=0", std::nullopt},
      {"XJH(H001,B2)=0", std::nullopt},
      {"JH(H0012,B2)=0", std::nullopt},
      {"合计 检查未通过", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CellNamedByAuditLine(c.line, "H001"), c.cell) << c.line;
}

class DemoBalanceCheckTest : public ReportDbTest {
 protected:
  ScriptedMessages messages_;
};

// The demo consolidated report is opened for the parent unit in June of the demo year, and three
// balance formulas are read from its book.
TEST_P(DemoBalanceCheckTest, TheDemoBalanceSheetPassesEveryFormula) {
  demo::DemoSummary summary;
  const QString created = demo::CreateDemoGroup(db(), summary).error();
  ASSERT_TRUE(created.isEmpty()) << created.toStdString();
  ReportOperation operation(db());
  const QString error = operation.Open(demo::kDemoConsolidatedReport, demo::kParentUnit,
                                       CurrentPeriod{.year = demo::kDemoYear, .month = 6});
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();

  const std::vector<BalanceFormula> formulas = ReadBalanceFormulas(operation.book());
  ASSERT_EQ(formulas.size(), 3u);
  const BalanceItemValues values =
      BalanceItemValues::Read(db(), operation.definition().number, operation.kind(), operation.periodKey());
  // Each left side is nonzero, so a pass is not merely 0 = 0.
  for (const BalanceFormula& formula : formulas) EXPECT_NE(BalanceSideValue(formula.left, values), 0);
  for (const QString& line : CheckBalanceFormulas(formulas, values))
    EXPECT_TRUE(line.endsWith("，检查通过！")) << line.toStdString();
}

KQ_INSTANTIATE_REPORT_DB_TEST(BalanceCheckTest);
KQ_INSTANTIATE_REPORT_DB_TEST(DemoBalanceCheckTest);

}  // namespace
}  // namespace kq
