// The worksheet of the small two-sided report after "合并" and "保存": member columns, totals,
// eliminations, minority and consolidated columns against what the consolidation run gives,
// for a unit and a group, on SQLite and PostgreSQL; texts and layout; refusals.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "operate/report_operation.h"
#include "operate/report_storage.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "worksheet/consolidation_worksheet.h"
#include "worksheet_fixture.h"

namespace kq {
namespace {

// Every worksheet in these tests is built into sheet 1, except in the refusal test, which asks for
// sheet 2.
constexpr int kSheet = 1;

// One item line of the two-sided report: the label shown, the item id in the consolidation, the
// base-report cell that members are read from, the side, and whether it is the minority line.
struct ItemLine {
  QString label;
  QString cell;
  QString baseCell;
  int block;  // 0 left side, 1 right side
  // On the minority line the elimination amount appears in the minority column instead of the
  // debit and credit columns.
  bool minority;
};

// Two items on each side; the right side's second item is the minority line.
const std::vector<ItemLine> kItemLines = {
    {"货币资金", "10", "B10", 0, false},
    {"应收账款", "11", "B11", 0, false},
    {"应付账款", "20", "B20", 1, false},
    {"少数股东权益", "21", "B21", 1, true},
};

// What "合并" gave for one unit and March: the work rows and the book's item figures.
struct Consolidation {
  // work holds the consolidation's work rows keyed by item id, and figures holds the consolidated
  // value of each item read from the operation's book.
  QHash<QString, WorkRow> work;
  QHash<QString, Amount> figures;
};

// Runs and saves the consolidation for one unit and one month of 2004. Failures are EXPECTs, so
// they are reported and the test still goes on with whatever was read back.
Consolidation ConsolidateAndSave(QSqlDatabase db, const QString& report, const QString& unit, int month) {
  Consolidation result;
  ReportOperation operation(db);
  EXPECT_EQ(operation.Open(report, unit, {.year = 2004, .month = month}), QString());
  EXPECT_TRUE(operation.RunConsolidation()) << operation.lastError().toStdString();
  EXPECT_EQ(operation.SaveReportData(), QString());
  result.work = ReadWorkRows(db, report, unit);
  for (const test::FrameCell& cell : test::TwoSidedCells()) {
    // Reads each frame cell from sheet 1 of the operation's book at the position the fixture gives
    // for it.
    result.figures.insert(cell.id, AmountFromDouble(operation.book().number(1, cell.row, cell.col)));
  }
  return result;
}

// The member's figure read the way a single look-up would: one statement per unit and cell.
Amount MemberFigure(QSqlDatabase db, const QString& unit, const QString& baseCell) {
  QSqlQuery query(db);
  // Fixed to base report B001 and March 2004, with day 0.
  query.prepare(
      "SELECT FDATA_VALUE FROM TBB_DATA WHERE FBB_NO = 'B001' AND FCELL_ID = ? AND FDW_NO = ? AND FDATA_YEAR = 2004 "
      "AND FDATA_MON = 3 AND FDATA_DAY = 0");
  query.addBindValue(baseCell);
  query.addBindValue(unit);
  EXPECT_TRUE(query.exec());
  // A missing row or an unreadable value counts as 0, which ExpectFigure then requires to be an
  // empty cell.
  return query.next() ? AmountFromVariant(query.value(0)).value_or(0) : 0;
}

// A figure as the worksheet shows it: 0 must be an empty cell.
void ExpectFigure(const Workbook& book, int row, int col, Amount expected, const char* what) {
  SCOPED_TRACE(what);
  const CellValue value = book.value(kSheet, row, col);
  if (expected == 0) {
    EXPECT_TRUE(value.isEmpty()) << value.toString().toStdString();
    return;
  }
  ASSERT_TRUE(value.isNumber());
  EXPECT_EQ(AmountFromDouble(value.asNumber()), expected);
}

Amount Shown(const Workbook& book, int row, int col) {
  return AmountFromDouble(book.number(kSheet, row, col));
}

// The worksheet row whose label column of the block holds `label`; 0 when none.
int RowOf(const Workbook& book, int left, const QString& label) {
  // Scans the label column of one block from row 1 down to the sheet's last used row.
  for (int row = 1; row <= book.worksheet(kSheet).MaxRow(); ++row) {
    if (book.value(kSheet, row, left).toString() == label) return row;
  }
  return 0;
}

class ConsolidationWorksheetTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    // When the backend of this instance is skipped there is no database to fill.
    if (IsSkipped()) return;
    test::AddWorksheetReports(db());
    test::AddMarchFigures(db());
  }

  ScriptedMessages messages_;
};

// A consolidation unit with its report, its member codes in column order and the member names
// expected in row 4.
struct UnitCase {
  QString report;
  QString unit;
  QStringList members;
  QStringList names;
};

TEST_P(ConsolidationWorksheetTest, ColumnsMatchTheConsolidationRun) {
  for (const UnitCase& unitCase : {UnitCase{"H001", "01", {"0101", "0102"}, {"甲公司", "乙公司"}},
                                   UnitCase{"H002", "G1", {"0101", "02"}, {"甲公司", "丙公司"}}}) {
    SCOPED_TRACE(unitCase.unit.toStdString());
    const Consolidation consolidation = ConsolidateAndSave(db(), unitCase.report, unitCase.unit, 3);
    Workbook book;
    const ConsolidationWorksheet worksheet(db(), unitCase.report, unitCase.unit, test::kMarch2004);
    ASSERT_EQ(worksheet.Build(book, kSheet), QString());

    const int members = static_cast<int>(unitCase.members.size());
    // Each block has a label, a row number, one column per member, then total, debit, credit,
    // minority and consolidated columns: members + 7. With two members that is 9, so the right
    // block starts at column 10.
    const int width = members + 7;
    for (const ItemLine& line : kItemLines) {
      SCOPED_TRACE(line.label.toStdString());
      const int left = 1 + line.block * width;
      for (int member = 0; member < members; ++member)
        EXPECT_EQ(book.value(kSheet, 4, left + 2 + member).toString(), unitCase.names[member]);
      const int row = RowOf(book, left, line.label);
      // Figures start below the two heading rows 4 and 5.
      ASSERT_GT(row, 5);
      Amount membersTotal = 0;
      for (int member = 0; member < members; ++member) {
        const Amount expected = MemberFigure(db(), unitCase.members[member], line.baseCell);
        ExpectFigure(book, row, left + 2 + member, expected, "member");
        membersTotal += expected;
      }
      const WorkRow work = consolidation.work.value(line.cell);
      const int total = left + 2 + members;
      // The total column holds the work row's sum, which must also equal the member figures read
      // one at a time.
      ExpectFigure(book, row, total, work.summed, "合计");
      EXPECT_EQ(Shown(book, row, total), membersTotal);
      // For the minority line the amount is the debit when nonzero, otherwise the credit. Debit
      // and credit then stay empty; for other lines the minority column stays empty.
      const Amount minority = line.minority ? (work.debit != 0 ? work.debit : work.credit) : 0;
      ExpectFigure(book, row, total + 1, line.minority ? 0 : work.debit, "借方");
      ExpectFigure(book, row, total + 2, line.minority ? 0 : work.credit, "贷方");
      ExpectFigure(book, row, total + 3, minority, "少数股东权益");
      ExpectFigure(book, row, total + 4, consolidation.figures.value(line.cell), "合并数");
    }
  }
}

TEST_P(ConsolidationWorksheetTest, FiguresOfTheUnitAddUpByHand) {
  ConsolidateAndSave(db(), "H001", "01", 3);
  Workbook book;
  ASSERT_EQ(ConsolidationWorksheet(db(), "H001", "01", test::kMarch2004).Build(book, kSheet), QString());
  // 货币资金: 100.25 + 200.5 (the parent's own 999 is not a member), +30 debit -10 credit.
  const int cash = RowOf(book, 1, "货币资金");
  // Columns 3-4 are the members, 5 the total, 6 debit, 7 credit, 8 minority and 9 consolidated.
  // Here 300.75 + 30 - 10 gives 320.75.
  EXPECT_EQ(Shown(book, cash, 5), AmountFromDouble(300.75));
  EXPECT_EQ(Shown(book, cash, 6), AmountFromDouble(30));
  EXPECT_EQ(Shown(book, cash, 7), AmountFromDouble(10));
  EXPECT_EQ(Shown(book, cash, 9), AmountFromDouble(320.75));
  // 应收账款: 乙公司's 0 stays empty; the parent's own credit voucher of 5 is eliminated.
  const int receivables = RowOf(book, 1, "应收账款");
  EXPECT_TRUE(book.value(kSheet, receivables, 4).isEmpty());
  EXPECT_EQ(Shown(book, receivables, 7), AmountFromDouble(5));
  EXPECT_EQ(Shown(book, receivables, 9), AmountFromDouble(55));
  // 少数股东权益 (marked): the credit of 12 moves to the minority column.
  const int minority = RowOf(book, 10, "少数股东权益");
  EXPECT_TRUE(book.value(kSheet, minority, 15).isEmpty());
  EXPECT_TRUE(book.value(kSheet, minority, 16).isEmpty());
  EXPECT_EQ(Shown(book, minority, 17), AmountFromDouble(12));
  EXPECT_EQ(Shown(book, minority, 18), AmountFromDouble(72));
}

TEST_P(ConsolidationWorksheetTest, ForeignMemberColumnShowsTranslatedFiguresUnderItsRates) {
  // Member 0102 reports in HKD at a March 2004 closing rate of 0.5 and an average rate of 0.25.
  // H001's item 20 is marked 'P', and the expected values show it translated at the average rate
  // while 货币资金 uses the closing rate.
  Exec("INSERT INTO TBB_DWBZ (FDW_NO, FDW_BZ) VALUES ('0102', 'HKD')");
  Exec("INSERT INTO TBB_HL (FHL_BZ, FHL_KIND, FHL_YEAR, FHL_MON, FHL_DAY, FHL_QMHL, FHL_PJHL) "
       "VALUES ('HKD', 'Y', 2004, 3, 0, '0.5', '0.25')");
  Exec("INSERT INTO TBB_ZSGZ (FHBB_NO, FITEM_SID, FZS_GZ) VALUES ('H001', '20', 'P')");
  const Consolidation consolidation = ConsolidateAndSave(db(), "H001", "01", 3);
  Workbook book;
  ASSERT_EQ(ConsolidationWorksheet(db(), "H001", "01", test::kMarch2004).Build(book, kSheet), QString());
  // Row 5 under the foreign member carries its currency and both rates.
  EXPECT_EQ(book.value(kSheet, 5, 4).toString().toStdString(), "HKD 期末0.5 平均0.25");
  EXPECT_TRUE(book.value(kSheet, 5, 3).isEmpty()) << "the member in the group's currency has no note";
  const struct {
    const char* label;
    int left;
    const char* cell;
    double translated;  // 200.5 × 0.5; 70.1 × 0.25 = 17.525, to the cent
  } lines[] = {{"货币资金", 1, "10", 100.25}, {"应付账款", 10, "20", 17.53}};
  for (const auto& line : lines) {
    const int row = RowOf(book, line.left, line.label);
    ASSERT_GT(row, 5) << line.label;
    // Column left + 3 is the second member, 乙公司, whose figures are translated; the total must
    // still equal both member columns added.
    EXPECT_EQ(Shown(book, row, line.left + 3), AmountFromDouble(line.translated)) << line.label;
    EXPECT_EQ(Shown(book, row, line.left + 4), consolidation.work.value(line.cell).summed) << line.label;
    EXPECT_EQ(Shown(book, row, line.left + 2) + Shown(book, row, line.left + 3), Shown(book, row, line.left + 4))
        << line.label;
  }
}

TEST_P(ConsolidationWorksheetTest, TextsAndLayout) {
  ConsolidateAndSave(db(), "H001", "01", 3);
  Workbook book;
  const ConsolidationWorksheet worksheet(db(), "H001", "01", test::kMarch2004);
  ASSERT_EQ(worksheet.Build(book, kSheet), QString());
  EXPECT_EQ(worksheet.statusText(),
            "     合并报表编号： [ H001 ]   合并单位名称： [ 集团公司 ]   报表时期： < 2004年 3月 >");
  EXPECT_EQ(book.sheetName(kSheet), "H001_01_200430");
  const Worksheet& sheet = book.worksheet(kSheet);
  // MaxRow must be 4 + 8, which is 12.
  EXPECT_EQ(sheet.MaxRow(), 4 + 8);  // frame rows 4-7 (the section line above the first figure included)
  // Two blocks of nine columns each.
  EXPECT_EQ(sheet.MaxCol(), 2 * 9);
  EXPECT_EQ(sheet.rowHeight(1), 400);
  EXPECT_EQ(sheet.rowHeight(6), 290);
  EXPECT_GE(sheet.colWidth(3), 1080);  // never narrower than the default, wider for long content
  // Printed landscape, each block on a page width of its own, title and headings repeated.
  const PrintSettings& print = sheet.printSettings();
  // Rows 1 to 5 repeat on every printed page. The column break before column 10 puts each block on
  // a page width of its own, and fitPagesTall 0 leaves the height free.
  EXPECT_EQ(print.printTitles, "$A$1:$IV$5");
  EXPECT_EQ(print.page.orientation, PageOrientation::Landscape);
  EXPECT_TRUE(print.page.fitToPages);
  EXPECT_EQ(print.page.fitPagesWide, 2);
  EXPECT_EQ(print.page.fitPagesTall, 0);
  EXPECT_EQ(print.colBreaks, std::vector<int>{10});

  EXPECT_EQ(book.value(kSheet, 1, 1).toString(), "合并资产负债表工作底稿");
  EXPECT_EQ(book.format(kSheet, 1, 1).font.size, 20);
  // The title is centred across up to the last column, 18.
  EXPECT_EQ(book.format(kSheet, 1, 18).hAlign, HAlign::CenterAcross);
  EXPECT_EQ(book.value(kSheet, 3, 1).toString(), "编制单位: 集团公司");
  EXPECT_EQ(book.value(kSheet, 3, 9).toString(), "2004年 3月");
  EXPECT_EQ(book.value(kSheet, 3, 18).toString(), "单位: 元");

  const QStringList row4 = {"资产", "行次", "甲公司", "乙公司", "合计", "抵销分录", "", "少数股东权益", "合并数",
                            "负债和权益", "行次", "甲公司", "乙公司", "合计", "抵销分录", "", "少数股东权益", "合并数"};
  for (int col = 1; col <= row4.size(); ++col) EXPECT_EQ(book.value(kSheet, 4, col).toString(), row4[col - 1]) << col;
  for (const int left : {1, 10}) {
    EXPECT_EQ(book.value(kSheet, 5, left + 5).toString(), "借方");
    EXPECT_EQ(book.value(kSheet, 5, left + 6).toString(), "贷方");
    EXPECT_EQ(book.format(kSheet, 5, left).borders.bottom.style, BorderStyle::Thin);
    EXPECT_EQ(book.format(kSheet, 9, left + 8).borders.right.style, BorderStyle::Thin);
  }
  // Data rows mirror frame rows 4-7; each side shows its own labels and row numbers.
  const QStringList left = {"流动资产:", "货币资金", "应收账款", "合计"};
  const QStringList right = {"", "应付账款", "少数股东权益", "合计"};
  const QStringList leftNumbers = {"", "1", "2", "3"};
  const QStringList rightNumbers = {"", "4", "5", "6"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(book.value(kSheet, 6 + i, 1).toString(), left[i]);
    EXPECT_EQ(book.value(kSheet, 6 + i, 2).toString(), leftNumbers[i]);
    EXPECT_EQ(book.value(kSheet, 6 + i, 10).toString(), right[i]);
    EXPECT_EQ(book.value(kSheet, 6 + i, 11).toString(), rightNumbers[i]);
  }
  // Lines without an item (the totals) stay empty.
  for (int col = 3; col <= 9; ++col) EXPECT_TRUE(book.value(kSheet, 9, col).isEmpty()) << col;
}

// June has no figures. Member names still head the columns, but every figure cell on both sides
// stays empty, and the sheet name carries the month as 200460, like 200430 for March.
TEST_P(ConsolidationWorksheetTest, PeriodWithoutFiguresGivesEmptyColumns) {
  ConsolidateAndSave(db(), "H001", "01", 3);
  Workbook book;
  ASSERT_EQ(ConsolidationWorksheet(db(), "H001", "01", QDate(2004, 6, 1)).Build(book, kSheet), QString());
  EXPECT_EQ(book.sheetName(kSheet), "H001_01_200460");
  EXPECT_EQ(book.value(kSheet, 4, 3).toString(), "甲公司");
  for (int row = 6; row <= 9; ++row) {
    for (const int left : {1, 10}) {
      for (int col = left + 2; col <= left + 8; ++col) EXPECT_TRUE(book.value(kSheet, row, col).isEmpty());
    }
  }
}

// Unit 11's members are the longer codes that begin with 11, here 111 and 1101, not 11 itself, 21
// or 1. They are ordered as strings, so 1101 comes before 111, and the total follows directly in
// column 5.
TEST_P(ConsolidationWorksheetTest, UnitPrefixTakesLongerCodesOnly) {
  for (const auto& [code, name] : std::vector<std::pair<QString, QString>>{
           {"11", "母公司"}, {"111", "子一"}, {"1101", "子二"}, {"21", "外部"}, {"1", "上级"}}) {
    Exec("INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES (?, ?, 'D')", {code, name});
  }
  Workbook book;
  ASSERT_EQ(ConsolidationWorksheet(db(), "H001", "11", test::kMarch2004).Build(book, kSheet), QString());
  EXPECT_EQ(book.value(kSheet, 4, 3).toString(), "子二");  // 1101 before 111 in code order
  EXPECT_EQ(book.value(kSheet, 4, 4).toString(), "子一");
  EXPECT_EQ(book.value(kSheet, 4, 5).toString(), "合计");
}

struct RefusalCase {
  const char* name;
  QString report;
  QString unit;
  QString setUp;
  QString message;
};

// Cases run in order, and each setUp statement stays in the database for the cases after it, so
// "damaged frame" runs with the items already deleted.
TEST_P(ConsolidationWorksheetTest, RefusesWithItsMessageAndLeavesTheBook) {
  const std::vector<RefusalCase> cases = {
      {"no report number", "", "01", "", "合并报表编号为空, 不能生成合并底稿.   "},
      {"unknown report", "H999", "01", "", "无法读取报表格式, 报表[ H999 ]可能已损坏.   "},
      {"no unit code", "H001", "", "", "合并单位编号为空, 不能生成合并底稿.   "},
      {"unknown unit", "H001", "09", "", "合并单位编号不存在, 不能生成合并底稿.   "},
      {"no members", "H001", "02", "", "参与合并的下属单位不存在, 不能生成合并底稿.   "},
      {"no items", "H001", "01", "DELETE FROM TBB_ITEM", "合并报表[ H001 ]尚未设置合并项目, 不能生成合并底稿.   "},
      {"damaged frame", "H001", "01", "UPDATE TBB_HDBF SET FHBB_FRAME = NULL", "报表[ H001 ]已损坏.   "},
  };
  // Cases run in this order: each statement stays for the cases after it.
  for (const RefusalCase& refusal : cases) {
    SCOPED_TRACE(refusal.name);
    if (!refusal.setUp.isEmpty()) Exec(refusal.setUp);
    Workbook book;
    // Sheet 1 holds one cell and Build is asked for sheet 2. A refusal must add no sheet and leave
    // that one cell alone.
    book.setText(1, 2, 2, "kept");
    EXPECT_EQ(ConsolidationWorksheet(db(), refusal.report, refusal.unit, test::kMarch2004).Build(book, 2),
              refusal.message);
    EXPECT_EQ(book.NumSheets(), 1);
    EXPECT_EQ(book.usedCells(1).size(), 1u);
  }
}

// Runs every test of the fixture on each report-database backend.
KQ_INSTANTIATE_REPORT_DB_TEST(ConsolidationWorksheetTest);

}  // namespace
}  // namespace kq
