// Report references read stored consolidated figures of other reports, units and periods
// and are written into the formulas as values; on SQLite and PostgreSQL.

#include <gtest/gtest.h>

#include <QHash>

#include "calc/reference_expansion.h"
#include "calc/report_reference.h"
#include "formula_book.h"
#include "sheet/workbook.h"
#include "report_db.h"

namespace kq {
namespace {

using test::SetReportCell;

// Runs once per database backend. The book has face and attribute sheets, the operated report is
// 0001 of unit 01 for March 2004, monthly, and the kind lookup reads kinds_.
class ReferenceExpansionTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    // A skipped backend or a failed base setup leaves no database, so nothing more is prepared.
    if (IsSkipped() || HasFatalFailure()) return;
    test::PrepareFormulaBook(book_);
    book_.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("1"));
    context_.book = &book_;
    context_.report = QStringLiteral("0001");
    context_.unit = QStringLiteral("01");
    context_.period = {ReportKind::Monthly, CurrentPeriod{2004, 0, 3, 0, 0}};
    context_.rowCount = 12;
    context_.colCount = 3;
    context_.database = db();
    // Reports missing from kinds_ answer an empty kind.
    context_.kindLookup = [this](const QString& report) { return kinds_.value(report); };
  }

  void TearDown() override {
    // Drops the context's copy of the connection before the base teardown, so no handle on it
    // outlives the test.
    context_.database = QSqlDatabase();
    ReportDbTest::TearDown();
  }

  // Inserts one stored consolidated figure; monthly figures carry day 0, and text holds a text
  // value.
  void StoreFigure(const QString& report, const QString& cell, const QString& unit, int year, int month, int day,
                   double value, const QString& text = {}) {
    Exec(QStringLiteral("insert into TBB_HDATA (FHBB_NO, FHCELL_ID, FHDW_NO, FHDATA_YEAR, FHDATA_MON, FHDATA_DAY,"
                        " FHDATA_VALUE, FHDATA_TEXT) values (?, ?, ?, ?, ?, ?, ?, ?)"),
         {report, cell, unit, year, month, day, value, text});
  }

  // Gives a cell id its row and column within a report, as the range form needs.
  void StoreCell(const QString& report, const QString& cell, int row, int col) {
    Exec(QStringLiteral("insert into TBB_HCELL (FHBB_NO, FHCELL_ID, FHCELL_RNO, FHCELL_CNO) values (?, ?, ?, ?)"),
         {report, cell, row, col});
  }

  // Writes the formula into A1 as a number formula cell, expands, expects no error and returns
  // A1's rewritten formula.
  QString Expand(const QString& formula) {
    SetReportCell(book_, 1, 1, u'B', u'=' + formula);
    const ReferenceExpansion expansion = ExpandReportReferences(context_);
    EXPECT_TRUE(expansion.error.isEmpty()) << expansion.error.toStdString();
    return book_.formula(1, 1, 1);
  }

  Workbook book_;
  OperationContext context_;
  // Reports 0001 and 0002 are monthly and 0003 is daily.
  QHash<QString, QString> kinds_{{QStringLiteral("0001"), QStringLiteral("Y")},
                                 {QStringLiteral("0002"), QStringLiteral("Y")},
                                 {QStringLiteral("0003"), QStringLiteral("R")}};
};

TEST_P(ReferenceExpansionTest, ReplacesEveryReferenceAndKeepsTheTextAround) {
  StoreFigure(QStringLiteral("0002"), QStringLiteral("5"), QStringLiteral("02"), 2004, 3, 0, 100.5);
  StoreFigure(QStringLiteral("0002"), QStringLiteral("5"), QStringLiteral("02"), 2003, 3, 0, 20);
  // The plain reference reads March 2004, 100.5, and QNTQ reads the same month a year before, 20.
  // Each becomes a parenthesised value, so the cell is 100.5 + 20 * 2 - 1 = 139.5.
  EXPECT_EQ(Expand(QStringLiteral("CHOOSE(它表数据,0,\"0002\",\"5\",\"02\",\"\")+"
                                  "CHOOSE(它表数据,0,\"0002\",\"5\",\"02\",\"QNTQ\")*2-1")),
            QStringLiteral("(100.5)+(20)*2-1"));
  EXPECT_DOUBLE_EQ(book_.number(1, 1, 1), 139.5);
}

// Empty report, unit and period arguments mean 0001, 01 and March 2004, so only the 8 is read;
// unit 02 and February are ignored.
TEST_P(ReferenceExpansionTest, EmptyArgumentsMeanTheOperatedReportUnitAndPeriod) {
  StoreFigure(QStringLiteral("0001"), QStringLiteral("7"), QStringLiteral("01"), 2004, 3, 0, 8);
  StoreFigure(QStringLiteral("0001"), QStringLiteral("7"), QStringLiteral("02"), 2004, 3, 0, 1000);
  StoreFigure(QStringLiteral("0001"), QStringLiteral("7"), QStringLiteral("01"), 2004, 2, 0, 1000);
  EXPECT_EQ(Expand(QStringLiteral("CHOOSE(它表数据,0,\"\",\"7\",\"\",\"\")")), QStringLiteral("(8)"));
}

// With no stored row, a numeric reference gives (0), and a text reference, the form with an empty
// second argument, gives ("").
TEST_P(ReferenceExpansionTest, MissingFiguresBecomeZeroOrEmptyText) {
  EXPECT_EQ(Expand(QStringLiteral("CHOOSE(它表数据,0,\"0002\",\"99\",\"02\",\"\")+1")), QStringLiteral("(0)+1"));
  EXPECT_EQ(Expand(QStringLiteral("CHOOSE(它表数据,\"\",\"0002\",\"99\",\"02\",\"\")&\"x\"")),
            QStringLiteral("(\"\")&\"x\""));
}

// With the data table dropped, both queries fail. The run still succeeds, records one query error
// per reference, and reads them as zero and empty text.
TEST_P(ReferenceExpansionTest, AFailedQueryReadsAsZeroOrEmptyText) {
  Exec(QStringLiteral("drop table TBB_HDATA"));
  SetReportCell(book_, 1, 1, u'B', QStringLiteral("=CHOOSE(它表数据,0,\"0002\",\"5\",\"02\",\"\")+1"));
  SetReportCell(book_, 1, 2, u'A', QStringLiteral("=CHOOSE(它表数据,\"\",\"0002\",\"8\",\"02\",\"\")"));
  const ReferenceExpansion expansion = ExpandReportReferences(context_);
  EXPECT_TRUE(expansion.error.isEmpty());
  EXPECT_EQ(expansion.queryErrors.size(), 2);
  EXPECT_EQ(book_.formula(1, 1, 1), QStringLiteral("(0)+1"));
  EXPECT_EQ(book_.formula(1, 1, 2), QStringLiteral("(\"\")"));
}

// A text is quoted with its inner quotes doubled, so evaluation gives it back unchanged. A
// negative figure sits in parentheses, so (-4)>0 is false and the IF gives 亏损.
TEST_P(ReferenceExpansionTest, TextReferencesAreQuotedAndReadBackUnchanged) {
  StoreFigure(QStringLiteral("0002"), QStringLiteral("8"), QStringLiteral("02"), 2004, 3, 0, 0,
              QStringLiteral("华东\"一\"公司"));
  SetReportCell(book_, 1, 1, u'A', QStringLiteral("=CHOOSE(它表数据,\"\",\"0002\",\"8\",\"02\",\"\")"));
  ExpandReportReferences(context_);
  EXPECT_EQ(book_.formula(1, 1, 1), QStringLiteral("(\"华东\"\"一\"\"公司\")"));
  EXPECT_EQ(book_.value(1, 1, 1).asText(), QStringLiteral("华东\"一\"公司"));

  StoreFigure(QStringLiteral("0002"), QStringLiteral("5"), QStringLiteral("02"), 2004, 3, 0, -4);
  SetReportCell(book_, 1, 1, u'A', QStringLiteral("=IF(CHOOSE(它表数据,0,\"0002\",\"5\",\"02\",\"\")>0,\"盈利\",\"亏损\")"));
  ExpandReportReferences(context_);
  EXPECT_EQ(book_.formula(1, 1, 1), QStringLiteral("IF((-4)>0,\"盈利\",\"亏损\")"));
  EXPECT_EQ(book_.value(1, 1, 1).asText(), QStringLiteral("亏损"));
}

// Daily report 0003 with JLJ from March sums 15 January and 31 March, giving (0.3) and leaving out
// April and 2003. Monthly report 0002 with TQ reads March alone.
TEST_P(ReferenceExpansionTest, MonthRangeSumsExactlyAndSingleMonthIsOneMonth) {
  // From a monthly report in March, quarter to date on a daily report: months 1 to 3.
  StoreFigure(QStringLiteral("0003"), QStringLiteral("5"), QStringLiteral("02"), 2004, 1, 15, 0.1);
  StoreFigure(QStringLiteral("0003"), QStringLiteral("5"), QStringLiteral("02"), 2004, 3, 31, 0.2);
  StoreFigure(QStringLiteral("0003"), QStringLiteral("5"), QStringLiteral("02"), 2004, 4, 1, 1000);
  StoreFigure(QStringLiteral("0003"), QStringLiteral("5"), QStringLiteral("02"), 2003, 2, 1, 1000);
  EXPECT_EQ(Expand(QStringLiteral("CHOOSE(它表数据,0,\"0003\",\"5\",\"02\",\"JLJ\")")), QStringLiteral("(0.3)"));

  StoreFigure(QStringLiteral("0002"), QStringLiteral("5"), QStringLiteral("02"), 2004, 2, 0, 1000);
  StoreFigure(QStringLiteral("0002"), QStringLiteral("5"), QStringLiteral("02"), 2004, 3, 0, -2.25);
  StoreFigure(QStringLiteral("0002"), QStringLiteral("5"), QStringLiteral("02"), 2004, 4, 0, 1000);
  EXPECT_EQ(Expand(QStringLiteral("CHOOSE(它表数据,0,\"0002\",\"5\",\"02\",\"TQ\")")), QStringLiteral("(-2.25)"));
}

// Only 26 and 29 February and 1 and 3 March fall inside the week: 1 + 2 + 4 + 8 = 15.
TEST_P(ReferenceExpansionTest, AWeekAcrossAMonthEndReadsOnlyItsOwnDays) {
  // Week 9 of 2004 runs from 26 February to 3 March.
  context_.period = {ReportKind::Weekly, CurrentPeriod{2004, 0, 0, 9, 0}};
  const std::pair<std::pair<int, int>, double> rows[] = {
      {{2, 25}, 1000}, {{2, 26}, 1}, {{2, 29}, 2}, {{3, 1}, 4}, {{3, 3}, 8}, {{3, 4}, 1000}, {{3, 27}, 1000}};
  for (const auto& [date, value] : rows)
    StoreFigure(QStringLiteral("0003"), QStringLiteral("5"), QStringLiteral("02"), 2004, date.first, date.second, value);
  EXPECT_EQ(Expand(QStringLiteral("CHOOSE(它表数据,0,\"0003\",\"5\",\"02\",\"TQ\")")), QStringLiteral("(15)"));
}

// Ids 11 at (2,2) and 14 at (3,3) span rows and columns 2 to 3, taking ids 11 to 14: 1 + 2 + 3 +
// 4.5 = 10.5. Ids 15, 16 and 17 lie outside the rectangle, and id 12 of unit 03 belongs to another
// unit. Id 15, placed inside the rectangle in report 0001, must not count, because the positions
// used are those of report 0002.
TEST_P(ReferenceExpansionTest, RangeFormSumsTheRectangleBetweenTwoCells) {
  const struct {
    const char* id;
    int row, col;
    double value;
  } cells[] = {{"11", 2, 2, 1}, {"12", 2, 3, 2}, {"13", 3, 2, 3}, {"14", 3, 3, 4.5},
               {"15", 4, 2, 100}, {"16", 2, 4, 1000}, {"17", 1, 2, 10000}};
  for (const auto& cell : cells) {
    StoreCell(QStringLiteral("0002"), QString::fromLatin1(cell.id), cell.row, cell.col);
    StoreFigure(QStringLiteral("0002"), QString::fromLatin1(cell.id), QStringLiteral("02"), 2004, 3, 0, cell.value);
  }
  StoreFigure(QStringLiteral("0002"), QStringLiteral("12"), QStringLiteral("03"), 2004, 3, 0, 1e6);
  StoreCell(QStringLiteral("0001"), QStringLiteral("15"), 3, 3);  // same id in another report
  EXPECT_EQ(Expand(QStringLiteral("CHOOSE(它表数据,0,\"0002\",\"11~14\",\"02\",\"\")")), QStringLiteral("(10.5)"));
}

// YY and MM give the operated year and month: 2004 * 100 + 3 = 200403.
TEST_P(ReferenceExpansionTest, SystemParametersGiveTheOperatedPeriod) {
  EXPECT_EQ(Expand(QStringLiteral("CHOOSE(系统参数,0,\"YY\")*100+CHOOSE(系统参数,0,\"MM\")")),
            QStringLiteral("(2004)*100+(3)"));
  EXPECT_DOUBLE_EQ(book_.number(1, 1, 1), 200403);
}

TEST_P(ReferenceExpansionTest, OnlyFormulaCellsAreRewrittenAndEmptyOnesStayEmpty) {
  StoreFigure(QStringLiteral("0002"), QStringLiteral("5"), QStringLiteral("02"), 2004, 3, 0, 7);
  const QString reference = QStringLiteral("CHOOSE(它表数据,0,\"0002\",\"5\",\"02\",\"\")");
  // In rows 1 to 6 of column 2, cells of kinds B and F are rewritten, two cells in all. Kinds C
  // and D keep their formulas untouched, and empty cells stay empty.
  const std::pair<QChar, QString> cells[] = {{u'B', u'=' + reference}, {u'B', {}},
                                             {u'C', u'=' + reference}, {u'D', u'=' + reference},
                                             {u'F', u'=' + reference + u'+' + reference}, {u'A', {}}};
  int row = 1;
  for (const auto& [kind, entry] : cells) SetReportCell(book_, row++, 2, kind, entry);
  const ReferenceExpansion expansion = ExpandReportReferences(context_);
  EXPECT_EQ(expansion.rewrittenCells, 2);
  EXPECT_EQ(book_.formula(1, 1, 2), QStringLiteral("(7)"));
  EXPECT_TRUE(book_.value(1, 2, 2).isEmpty());
  EXPECT_FALSE(book_.hasFormula(1, 2, 2));
  EXPECT_EQ(book_.formula(1, 3, 2), reference);
  EXPECT_EQ(book_.formula(1, 4, 2), reference);
  EXPECT_EQ(book_.formula(1, 5, 2), QStringLiteral("(7)+(7)"));
  EXPECT_FALSE(book_.hasFormula(1, 6, 2));
}

// After expansion the N call starts at place 8, behind the 7 characters of (12.5)+, and ends at
// 25; the T call spans places 1 to 14. Expressions are registered without their quotes in cell
// order, and the N in the kind C cell is not registered.
TEST_P(ReferenceExpansionTest, FetchCallsAreRegisteredWhereTheyStandAfterExpansion) {
  StoreFigure(QStringLiteral("0002"), QStringLiteral("5"), QStringLiteral("02"), 2004, 3, 0, 12.5);
  SetReportCell(book_, 2, 3, u'F',
                QStringLiteral("=CHOOSE(它表数据,0,\"0002\",\"5\",\"02\",\"\")+N(\"ZW.KMYE(1001)\")"));
  SetReportCell(book_, 3, 1, u'E', QStringLiteral("=T(\"ZW.DWMC()\")"));
  SetReportCell(book_, 4, 1, u'C', QStringLiteral("=N(\"ZW.KMYE(9)\")"));
  const ReferenceExpansion expansion = ExpandReportReferences(context_);
  EXPECT_EQ(book_.formula(1, 2, 3), QStringLiteral("(12.5)+N(\"ZW.KMYE(1001)\")"));
  EXPECT_EQ(expansion.requests.expressions(), QStringList({QStringLiteral("ZW.KMYE(1001)"), QStringLiteral("ZW.DWMC()")}));
  const std::vector<BBFormula> expected = {{QStringLiteral("N(\"ZW.KMYE(1001)\")"), 2, 3, 8, 25},
                                           {QStringLiteral("T(\"ZW.DWMC()\")"), 3, 1, 1, 14}};
  EXPECT_EQ(expansion.fetchCalls, expected);
}

// A period token that cannot be read fails the whole run and leaves the formula as it was.
TEST_P(ReferenceExpansionTest, AnUnreadablePeriodFailsTheRun) {
  const QString formula = QStringLiteral("CHOOSE(它表数据,0,\"0002\",\"5\",\"02\",\"[20AB]\")");
  SetReportCell(book_, 1, 1, u'B', u'=' + formula);
  const ReferenceExpansion expansion = ExpandReportReferences(context_);
  EXPECT_FALSE(expansion.error.isEmpty());
  EXPECT_EQ(book_.formula(1, 1, 1), formula);
}

// Runs every test of this fixture on each configured database backend.
KQ_INSTANTIATE_REPORT_DB_TEST(ReferenceExpansionTest);

}  // namespace
}  // namespace kq
