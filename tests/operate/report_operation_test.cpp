// The consolidation engine on SQLite and PostgreSQL: summation, elimination, calculation,
// saving and reading back, over the small report of operate_fixture.h.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "operate/report_operation.h"
#include "schema/work_tables.h"
#include "operate_fixture.h"
#include "report_db.h"
#include "scripted_messages.h"

namespace kq {
namespace {

using test::AddBase;
using test::AddVoucher;
using test::Sql;

// The period most tests operate on, with only the year and month set.
constexpr CurrentPeriod kMarch2004{.year = 2004, .month = 3};

class ReportOperationTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    test::AddUnitsAndItems(db());
    test::AddReport(db(), "H001", "01", "Y");
  }

  // Opens H001 for unit 01 and returns the operation even when Open reports an error. The
  // expectation is non-fatal, so the caller's next assertions still run and show what went wrong.
  std::unique_ptr<ReportOperation> Open(const CurrentPeriod& period = kMarch2004) {
    auto operation = std::make_unique<ReportOperation>(db());
    const QString error = operation->Open("H001", "01", period);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return operation;
  }

  void SetKind(const QString& kind) { Sql(db(), "UPDATE TBB_HDBF SET FHBB_DKIND = ? WHERE FHBB_NO = 'H001'", {kind}); }
  // Sets the direction of one item, chosen by its FITEM_SID. The first test below shows directions
  // "1", "2" and "0" giving opposite voucher corrections or none.
  void SetDirection(const QString& item, const QString& direction) {
    Sql(db(), "UPDATE TBB_ITEM SET FITEM_DXFS = ? WHERE FHBB_NO = 'H001' AND FITEM_SID = ?", {direction, item});
  }

  // FHDATA_VALUE (or another column) of one stored row; "" when there is none.
  QString Stored(const QString& cell, const QString& column = "FHDATA_VALUE", int month = 3) {
    // The column name is joined into the SQL text, so only the fixed column names of these tests
    // belong there. FHDATA_DAY = 0 restricts the read to the month's own row, and a failed query
    // reads the same as a missing row.
    QSqlQuery query(db());
    query.prepare("SELECT " + column +
                  " FROM TBB_HDATA WHERE FHBB_NO = 'H001' AND FHDW_NO = '01' AND FHCELL_ID = ? AND FHDATA_YEAR = 2004"
                  " AND FHDATA_MON = ? AND FHDATA_DAY = 0");
    query.addBindValue(cell);
    query.addBindValue(month);
    if (!query.exec() || !query.next()) return {};
    return query.value(0).toString();
  }

  int Count(const QString& sql, const QVariantList& values = {}) {
    QSqlQuery query(db());
    query.prepare(sql);
    for (const QVariant& value : values) query.addBindValue(value);
    EXPECT_TRUE(query.exec());
    // -1 marks a query that returned no row, which no COUNT(*) does, so it cannot be confused with
    // a real count of zero.
    return query.next() ? query.value(0).toInt() : -1;
  }

  ScriptedMessages messages_;
};

// The figure on sheet 1 at a row, in column B by default. Row 2 column B is cell 10, the cell the
// tests feed most.
double Figure(ReportOperation& operation, int row, int col = 2) { return operation.book().number(1, row, col); }

TEST_P(ReportOperationTest, ItemDirectionDecidesHowVouchersCorrectTheSum) {
  AddBase(db(), "0101", "B10", 2004, 3, 0, 60);
  AddBase(db(), "0102", "B10", 2004, 3, 0, 40);
  AddVoucher(db(), "0403001", "10", "0101", "1", 30, 2004, 3, 15);
  AddVoucher(db(), "0403002", "10", "0102", "2", 10, 2004, 3, 20);
  // The bases give 60 + 40 = 100; the 30 voucher is of type 1 and the 10 voucher of type 2.
  // Direction 1 adds type 1 and subtracts type 2: 100 + 30 − 10 = 120. Direction 2 does the
  // reverse: 100 − 30 + 10 = 80. Direction 0 leaves the sum at 100.
  const struct {
    const char* direction;
    double expected;
  } cases[] = {{"1", 120}, {"2", 80}, {"0", 100}};
  for (const auto& c : cases) {
    SetDirection("10", c.direction);
    auto operation = Open();
    ASSERT_TRUE(operation->RunConsolidation());
    EXPECT_EQ(Figure(*operation, 2), c.expected) << "direction " << c.direction;
    EXPECT_TRUE(operation->consolidated());
  }
}

// March 2004 counts only the 5 voucher. The annual report of kind N also counts February's 25,
// giving 30 in all, and never the 7 of March 2003.
TEST_P(ReportOperationTest, VouchersOfAnotherMonthCountOnlyInAnAnnualReport) {
  AddVoucher(db(), "0402001", "10", "0101", "1", 25, 2004, 2, 10);
  AddVoucher(db(), "0403001", "10", "0101", "1", 5, 2004, 3, 10);
  AddVoucher(db(), "0303001", "10", "0101", "1", 7, 2003, 3, 10);
  {
    auto monthly = Open();
    ASSERT_TRUE(monthly->RunConsolidation());
    EXPECT_EQ(Figure(*monthly, 2), 5);
  }
  SetKind("N");
  // An annual period carries only the year.
  auto annual = Open(CurrentPeriod{.year = 2004});
  ASSERT_TRUE(annual->RunConsolidation());
  EXPECT_EQ(Figure(*annual, 2), 30);
}

// Unit 01 counts its own voucher and that of its code-prefix member 0101: 1 + 10 = 11. The 100 of
// 02 and the 1000 of G1 are left out.
TEST_P(ReportOperationTest, UnitCountsItsOwnVouchersGroupOnlyItsMembers) {
  AddVoucher(db(), "0403001", "10", "01", "1", 1, 2004, 3, 1);
  AddVoucher(db(), "0403002", "10", "0101", "1", 10, 2004, 3, 1);
  AddVoucher(db(), "0403003", "10", "02", "1", 100, 2004, 3, 1);
  AddVoucher(db(), "0403004", "10", "G1", "1", 1000, 2004, 3, 1);
  {
    auto unit = Open();
    ASSERT_TRUE(unit->RunConsolidation());
    EXPECT_EQ(Figure(*unit, 2), 11) << "01 and 0101, not 02";
  }
  // Moving the report to group G1 makes G1 the operated unit. Its members 0101 and 02 give 10 +
  // 100 = 110, and G1's own 1000 voucher is left out.
  Sql(db(), "UPDATE TBB_HDBF SET FHDW_NO = 'G1' WHERE FHBB_NO = 'H001'");
  ReportOperation group(db());
  ASSERT_EQ(group.Open("H001", "G1", kMarch2004), QString());
  ASSERT_TRUE(group.RunConsolidation());
  EXPECT_EQ(Figure(group, 2), 110) << "members 0101 and 02 only";
}

// Only March members under the 01 prefix are summed: 1.25 + 2.5 = 3.75. The 1000 of 01 itself, the
// 5000 of 02 and 0101's April 7000 stay out. Summation also stores the total in FHDATA_HVALUE.
TEST_P(ReportOperationTest, UnitSumsItsMembersByCodePrefixWithoutItself) {
  AddBase(db(), "0101", "B10", 2004, 3, 0, 1.25);
  AddBase(db(), "0102", "B10", 2004, 3, 0, 2.5);
  AddBase(db(), "01", "B10", 2004, 3, 0, 1000);
  AddBase(db(), "02", "B10", 2004, 3, 0, 5000);
  AddBase(db(), "0101", "B10", 2004, 4, 0, 7000);
  auto operation = Open();
  ASSERT_TRUE(operation->RunSummation());
  EXPECT_EQ(Figure(*operation, 2), 3.75);
  EXPECT_EQ(Stored("10", "FHDATA_HVALUE").toDouble(), 3.75);
}

// In SQL LIKE an underscore matches any single character. A prefix pattern built straight from 0_
// would therefore also take 0101's 40 and give 42; only the 2 of 0_1 may count.
TEST_P(ReportOperationTest, WildcardCharactersInAUnitCodeMatchOnlyThemselves) {
  Sql(db(), "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES ('0_', '通配', 'D')");
  test::AddReport(db(), "H002", "0_", "Y");
  Sql(db(), "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES ('H002', '10', 'B10', '0')");
  AddBase(db(), "0_1", "B10", 2004, 3, 0, 2);
  AddBase(db(), "0101", "B10", 2004, 3, 0, 40);
  ReportOperation operation(db());
  ASSERT_EQ(operation.Open("H002", "0_", kMarch2004), QString());
  ASSERT_TRUE(operation.RunConsolidation());
  EXPECT_EQ(Figure(operation, 2), 2);
}

// Elimination applies the 30 voucher to the base 100, giving 130, but leaves the formula cell of
// row 4 empty. Consolidation keeps that formula and recalculates it: 130 plus the 50 based on B11
// gives 180.
TEST_P(ReportOperationTest, EliminationOnlyLeavesFormulaCellsAsSummedConsolidationRecalculates) {
  AddBase(db(), "0101", "B10", 2004, 3, 0, 100);
  AddBase(db(), "0101", "B11", 2004, 3, 0, 50);
  AddVoucher(db(), "0403001", "10", "0101", "1", 30, 2004, 3, 1);
  {
    auto eliminated = Open();
    ASSERT_TRUE(eliminated->RunElimination());
    EXPECT_EQ(Figure(*eliminated, 2), 130);
    EXPECT_FALSE(eliminated->book().hasFormula(1, 4, 2));
    EXPECT_TRUE(eliminated->book().value(1, 4, 2).isEmpty());
    EXPECT_FALSE(eliminated->eliminationOnly());
  }
  auto consolidated = Open();
  ASSERT_TRUE(consolidated->RunConsolidation());
  EXPECT_TRUE(consolidated->book().hasFormula(1, 4, 2));
  EXPECT_EQ(Figure(*consolidated, 4), 180);
}

// A ten-day report of kind X reads only the row of its own part: May part 2 gives 8. Part 1's 100,
// the day-0 month row's 1000 and June's part 2 all stay out.
TEST_P(ReportOperationTest, TenDayReportReadsTheMonthAndItsTenDayPart) {
  SetKind("X");
  AddBase(db(), "0101", "B10", 2004, 5, 2, 8);
  AddBase(db(), "0101", "B10", 2004, 5, 1, 100);
  AddBase(db(), "0101", "B10", 2004, 5, 0, 1000);
  AddBase(db(), "0101", "B10", 2004, 6, 2, 10000);
  // Day 2 of a ten-day period is the middle part, shown as 中旬 in the status text.
  auto operation = Open(CurrentPeriod{.year = 2004, .month = 5, .day = 2});
  EXPECT_EQ(operation->periodKey(), (PeriodKey{2004, 5, 2}));
  EXPECT_TRUE(operation->statusText().endsWith(QStringLiteral("2004年5月中旬")));
  ASSERT_TRUE(operation->RunConsolidation());
  EXPECT_EQ(Figure(*operation, 2), 8);
}

// With no items the run stops before touching the book. It shows one warning, the 9 typed into
// cell 10 survives, and the operation is not marked consolidated.
TEST_P(ReportOperationTest, NoItemsWarnsAndChangesNothing) {
  Sql(db(), "DELETE FROM TBB_ITEM");
  auto operation = Open();
  operation->book().setNumber(1, 2, 2, 9);
  EXPECT_FALSE(operation->RunConsolidation());
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].kind, MessageKind::Warning);
  EXPECT_EQ(messages_->calls()[0].caption, QStringLiteral("警告！"));
  EXPECT_EQ(messages_->calls()[0].text, QString::fromUtf8(kNoItemsMessage));
  EXPECT_EQ(Figure(*operation, 2), 9);
  EXPECT_FALSE(operation->consolidated());
}

// The seeded rows are cells 10 and 99 of unit 01 in March, cell 10 of 01 in April, and cell 10 of
// 02 in March. Saving March for 01 replaces all of that period's rows, so 99 vanishes while the
// April row and the unit 02 row stay.
TEST_P(ReportOperationTest, SaveReplacesExactlyThePeriodsRows) {
  Sql(db(), "INSERT INTO TBB_HDATA (FHBB_NO, FHCELL_ID, FHDW_NO, FHDATA_YEAR, FHDATA_MON, FHDATA_DAY, FHDATA_VALUE) "
            "VALUES ('H001', '10', '01', 2004, 3, 0, 1), ('H001', '99', '01', 2004, 3, 0, 1), "
            "('H001', '10', '01', 2004, 4, 0, 44), ('H001', '10', '02', 2004, 3, 0, 55)");
  auto operation = Open();
  operation->book().setNumber(1, 2, 2, 12.5);
  operation->book().setText(1, 6, 2, QStringLiteral("说明"));
  ASSERT_EQ(operation->SaveReportData(), QString());
  EXPECT_EQ(Stored("10").toDouble(), 12.5);
  EXPECT_EQ(Stored("99"), QString()) << "the old row of the period is gone";
  EXPECT_EQ(Stored("14", "FHDATA_TEXT"), QStringLiteral("说明"));
  EXPECT_EQ(Stored("10", "FHDATA_VALUE", 4).toDouble(), 44);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM TBB_HDATA WHERE FHDW_NO = '02'"), 1);
  // 10, 11 empty input cells are not stored; 12, 13, 15 formulas and 14 text are.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM TBB_HDATA WHERE FHDW_NO = '01' AND FHDATA_MON = 3"), 5);
}

// Text and a formula whose value is zero both survive a save and reopen. Loading the stored
// figures leaves the book unmodified.
TEST_P(ReportOperationTest, TextAndZeroFormulaCellsComeBackAfterReopening) {
  AddBase(db(), "0101", "B10", 2004, 3, 0, 7);
  {
    auto operation = Open();
    ASSERT_TRUE(operation->RunConsolidation());
    operation->book().setText(1, 6, 2, QStringLiteral("已审"));
    ASSERT_EQ(operation->SaveReportData(), QString());
  }
  auto reopened = Open();
  EXPECT_EQ(reopened->book().value(1, 6, 2).asText(), QStringLiteral("已审"));
  EXPECT_EQ(reopened->book().formula(1, 7, 2), QStringLiteral("B2-B2"));
  EXPECT_TRUE(reopened->book().value(1, 7, 2).isNumber());
  EXPECT_EQ(Figure(*reopened, 2), 7);
  EXPECT_FALSE(reopened->modified());
}

// Two stored rows remain after two summations, so a second summation replaces its earlier rows
// rather than adding to them.
TEST_P(ReportOperationTest, SummationTwiceGivesTheSameRows) {
  AddBase(db(), "0101", "B10", 2004, 3, 0, 3);
  AddBase(db(), "0102", "B11", 2004, 3, 0, 4);
  auto operation = Open();
  ASSERT_TRUE(operation->RunSummation()) << operation->lastError().toStdString();
  ASSERT_TRUE(operation->RunSummation()) << operation->lastError().toStdString();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM TBB_HDATA"), 2);
  EXPECT_EQ(Stored("11", "FHDATA_HVALUE").toDouble(), 4);
  EXPECT_TRUE(operation->summed());
}

// 55.5 is stored for cell 10 in March 2003. Row 5 must show the same 56.5 after summation,
// consolidation and calculation alike, so none of the three runs may change it.
TEST_P(ReportOperationTest, ReferenceShowsTheStoredFigureOfLastYear) {
  Sql(db(), "INSERT INTO TBB_HDATA (FHBB_NO, FHCELL_ID, FHDW_NO, FHDATA_YEAR, FHDATA_MON, FHDATA_DAY, FHDATA_VALUE) "
            "VALUES ('H001', '10', '01', 2003, 3, 0, 55.5)");
  auto operation = Open();
  ASSERT_TRUE(operation->RunSummation());
  EXPECT_EQ(Figure(*operation, 5), 56.5) << "after 汇总";
  ASSERT_TRUE(operation->RunConsolidation());
  EXPECT_EQ(Figure(*operation, 5), 56.5) << "after 合并";
  operation->RunCalculation();
  EXPECT_EQ(Figure(*operation, 5), 56.5) << "after 运算";
}

// In binary doubles 0.1 + 0.2 is 0.30000000000000004 and 0.7 + 0.1 is 0.7999999999999999. These
// exact comparisons, in the book and against the stored 1.1, 0.3 and 0.8, hold only if amounts are
// kept free of that drift.
TEST_P(ReportOperationTest, AmountsCarryNoFloatingDrift) {
  AddBase(db(), "0101", "B10", 2004, 3, 0, 0.1);
  AddBase(db(), "0102", "B10", 2004, 3, 0, 0.2);
  AddVoucher(db(), "0403001", "10", "0101", "1", 0.7, 2004, 3, 1);
  AddVoucher(db(), "0403002", "10", "0101", "1", 0.1, 2004, 3, 1);
  auto operation = Open();
  ASSERT_TRUE(operation->RunConsolidation());
  EXPECT_EQ(Figure(*operation, 2), 1.1);
  ASSERT_EQ(operation->SaveReportData(), QString());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM TBB_HDATA WHERE FHCELL_ID = '10' AND FHDATA_VALUE = 1.1 "
                  "AND FHDATA_HVALUE = 0.3 AND FHDATA_JVALUE = 0.8 AND FHDATA_DVALUE = 0"),
            1);
}

// The first save stores cell 10 and the three formula cells, four rows in all. The trigger then
// refuses cell 14's text, so the second save must fail as a whole: cell 10 stays 1 and the four
// rows remain.
TEST_P(ReportOperationTest, FailedSaveKeepsThePreviousFigures) {
  auto operation = Open();
  operation->book().setNumber(1, 2, 2, 1);
  ASSERT_EQ(operation->SaveReportData(), QString());
  // SQLite raises the abort inside the trigger body. PostgreSQL first needs a trigger function,
  // which a row-level trigger then calls.
  if (backend() == Backend::Sqlite) {
    Sql(db(), "CREATE TRIGGER refuse_text BEFORE INSERT ON TBB_HDATA WHEN NEW.FHCELL_ID = '14' "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  } else {
    QSqlQuery ddl(db());
    ASSERT_TRUE(ddl.exec("CREATE FUNCTION refuse_text() RETURNS trigger AS $$ BEGIN IF NEW.FHCELL_ID = '14' THEN "
              "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
    ASSERT_TRUE(ddl.exec("CREATE TRIGGER refuse_text BEFORE INSERT ON TBB_HDATA FOR EACH ROW EXECUTE FUNCTION refuse_text()"));
  }
  operation->book().setNumber(1, 2, 2, 2);
  operation->book().setText(1, 6, 2, QStringLiteral("拒绝"));
  EXPECT_NE(operation->SaveReportData(), QString());
  EXPECT_EQ(Stored("10").toDouble(), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM TBB_HDATA"), 4) << "the first save's rows, whole";
}

// Opening writes no work table. After the first operation consolidates, a second operation on its
// own connection opens the same report, and TBB_HDATA2 must still hold the first operation's rows.
TEST_P(ReportOperationTest, WorkRowsBelongToTheirOwnConnection) {
  AddBase(db(), "0101", "B10", 2004, 3, 0, 5);
  auto first = Open();
  EXPECT_FALSE(WorkTableExists(db(), QString::fromLatin1(kWorkTableHData2))) << "opening writes nothing";
  ASSERT_TRUE(first->RunConsolidation());
  ReportOperation second(database().openExtraConnection());
  ASSERT_EQ(second.Open("H001", "01", kMarch2004), QString());
  QSqlQuery query(database().db());
  ASSERT_TRUE(query.exec("SELECT COUNT(*) FROM TBB_HDATA2"));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 2) << "the first operation's rows stay its own";
}

// The command line's runs: neither the summed rows nor the work rows reach the database
// before the save, and the save still stores the run's totals.
TEST_P(ReportOperationTest, RunWithoutWritesBeforeSaveTouchesNoTableUntilTheSave) {
  AddBase(db(), "0101", "B10", 2004, 3, 0, 60);
  AddVoucher(db(), "0403001", "10", "0101", "1", 30, 2004, 3, 15);
  SetDirection("10", "1");
  Sql(db(), "INSERT INTO TBB_HDATA (FHBB_NO, FHCELL_ID, FHDW_NO, FHDATA_YEAR, FHDATA_MON, FHDATA_DAY, FHDATA_VALUE) "
            "VALUES ('H001', '10', '01', 2004, 3, 0, 7)");
  ReportOperation operation(db());
  // This is set before Open. The base 60 plus the type 1 voucher of 30 under direction 1 gives 90.
  // Until the save, the stored 7 and the single TBB_HDATA row stay and no work table appears; the
  // save then writes 90 with its parts 60, 30 and 0.
  operation.setWritesBeforeSave(false);
  ASSERT_EQ(operation.Open("H001", "01", kMarch2004), QString());
  ASSERT_TRUE(operation.RunConsolidation()) << operation.lastError().toStdString();
  EXPECT_EQ(Figure(operation, 2), 90);
  EXPECT_FALSE(WorkTableExists(db(), QString::fromLatin1(kWorkTableHData2))) << "no work table was made";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM TBB_HDATA"), 1);
  EXPECT_EQ(Stored("10").toDouble(), 7) << "the stored figure stays until the save";
  ASSERT_EQ(operation.SaveReportData(), QString());
  EXPECT_EQ(Stored("10").toDouble(), 90);
  EXPECT_EQ(Stored("10", "FHDATA_HVALUE").toDouble(), 60);
  EXPECT_EQ(Stored("10", "FHDATA_JVALUE").toDouble(), 30);
  EXPECT_EQ(Stored("10", "FHDATA_DVALUE").toDouble(), 0);
}

// One operation is reused across all three opens. An unknown report and unreadable frame bytes
// both give the unreadable-report message, while a unit that is not the report's own gives some
// non-empty error.
TEST_P(ReportOperationTest, OpeningReportsUnknownReportUnitAndDamagedFrame) {
  ReportOperation operation(db());
  EXPECT_EQ(operation.Open("H999", "01", kMarch2004), QString::fromUtf8(kUnreadableReportMessage));
  EXPECT_NE(operation.Open("H001", "02", kMarch2004), QString());
  Sql(db(), "UPDATE TBB_HDBF SET FHBB_FRAME = ? WHERE FHBB_NO = 'H001'", {QByteArray("damaged")});
  EXPECT_EQ(operation.Open("H001", "01", kMarch2004), QString::fromUtf8(kUnreadableReportMessage));
}

// The title macros expand to the year, the zero-padded month and the unit name, while the status
// text shows the month unpadded. Both named auxiliary sheets must be present after loading.
TEST_P(ReportOperationTest, LoadAppliesTitleMacrosFormatsAndStatus) {
  auto operation = Open();
  EXPECT_EQ(operation->book().value(1, 1, 1).asText(), QStringLiteral("2004年03月 集团公司"));
  EXPECT_EQ(operation->book().format(1, 2, 2).numberFormat, QStringLiteral("#,##0.00"));
  EXPECT_EQ(operation->caption(), QStringLiteral("操作合并报表 [H001 合并资产负债表]"));
  EXPECT_EQ(operation->statusText(), QStringLiteral("当前单位: 集团公司  当前报表时间: 2004年3月"));
  EXPECT_NE(operation->book().findSheet("SHEET_JSFormula"), 0);
  EXPECT_NE(operation->book().findSheet("SHEET_CALCF"), 0);
}

// queueAnswer sets the reply to the confirmation question. A refusal leaves the 3 in place and
// returns false. Agreement clears the data cells and the formula cell but keeps the label in
// column A.
TEST_P(ReportOperationTest, ClearReportDataAsksFirst) {
  auto operation = Open();
  operation->book().setNumber(1, 2, 2, 3);
  messages_->queueAnswer(false);
  EXPECT_FALSE(operation->ClearReportData());
  EXPECT_EQ(Figure(*operation, 2), 3);
  messages_->queueAnswer(true);
  EXPECT_TRUE(operation->ClearReportData());
  EXPECT_TRUE(operation->book().value(1, 2, 2).isEmpty());
  EXPECT_FALSE(operation->book().hasFormula(1, 4, 2));
  EXPECT_EQ(operation->book().value(1, 2, 1).asText(), QStringLiteral("货币资金"));
}

KQ_INSTANTIATE_REPORT_DB_TEST(ReportOperationTest);

}  // namespace
}  // namespace kq
