// The worksheet book kept with the report: finding a period's sheet, adding a sheet for a new
// period, rebuilding one sheet among several, saving every sheet, unreadable stored values.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "sheet/native_file.h"
#include "worksheet/consolidation_worksheet.h"
#include "worksheet/worksheet_store.h"
#include "worksheet_fixture.h"

namespace kq {
namespace {

// The worksheet of report H001 for unit 01 on the first day of the given month of 2004.
ConsolidationWorksheet MonthWorksheet(QSqlDatabase db, int month) {
  return ConsolidationWorksheet(db, "H001", "01", QDate(2004, month, 1));
}

class WorksheetStoreTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    test::AddWorksheetReports(db());
    test::AddMarchFigures(db());
  }

  // A stored book with the worksheets of January to March in sheets 1 to 3.
  void StoreThreeMonths() {
    Workbook book;
    // Each month is built into the sheet of the same number, then the whole book is saved under
    // H001. An ASSERT failure here returns only from this helper, not from the test.
    for (int month = 1; month <= 3; ++month) ASSERT_EQ(MonthWorksheet(db(), month).Build(book, month), QString());
    ASSERT_EQ(SaveWorksheetBook(db(), "H001", book).error(), QString());
  }

  QStringList SheetNames(const Workbook& book) {
    QStringList names;
    for (int sheet = 1; sheet <= book.NumSheets(); ++sheet) names << book.sheetName(sheet);
    return names;
  }

  ScriptedMessages messages_;
};

// Each stored month is found in its own sheet with build false, and all three sheets come back
// with the book.
TEST_P(WorksheetStoreTest, FindsTheStoredSheetOfThePeriod) {
  StoreThreeMonths();
  for (int month = 1; month <= 3; ++month) {
    Workbook book;
    const WorksheetPlace place = LoadWorksheetBook(db(), MonthWorksheet(db(), month), book);
    EXPECT_EQ(place.sheet, month);
    EXPECT_FALSE(place.build);
    EXPECT_EQ(book.NumSheets(), 3);
  }
}

TEST_P(WorksheetStoreTest, NewPeriodIsAddedAfterTheLastSheetAndSavingKeepsAll) {
  StoreThreeMonths();
  Workbook book;
  const ConsolidationWorksheet april = MonthWorksheet(db(), 4);
  // April has no stored sheet, so the place given is the sheet after the last one (4), with build
  // true.
  const WorksheetPlace place = LoadWorksheetBook(db(), april, book);
  EXPECT_EQ(place.sheet, 4);
  EXPECT_TRUE(place.build);
  ASSERT_EQ(april.Build(book, place.sheet), QString());
  ASSERT_EQ(SaveWorksheetBook(db(), "H001", book).error(), QString());

  Workbook reloaded;
  // After the save, April's sheet is stored, so loading it again asks for no build.
  EXPECT_FALSE(LoadWorksheetBook(db(), april, reloaded).build);
  EXPECT_EQ(SheetNames(reloaded),
            QStringList({"H001_01_200410", "H001_01_200420", "H001_01_200430", "H001_01_200440"}));
}

TEST_P(WorksheetStoreTest, RebuildingTheFirstSheetLeavesTheOthers) {
  StoreThreeMonths();
  Workbook book;
  const ConsolidationWorksheet january = MonthWorksheet(db(), 1);
  ASSERT_FALSE(LoadWorksheetBook(db(), january, book).build);
  // Build clears the sheet it is given: the stale text must come back empty.
  book.setText(1, 20, 20, "stale");
  ASSERT_EQ(january.Build(book, 1), QString());
  EXPECT_EQ(book.NumSheets(), 3);
  EXPECT_EQ(SheetNames(book), QStringList({"H001_01_200410", "H001_01_200420", "H001_01_200430"}));
  EXPECT_TRUE(book.value(1, 20, 20).isEmpty());
  // Cell (3, 9) of each sheet holds its period text, showing that sheets 2 and 3 kept their own
  // periods.
  EXPECT_EQ(book.entry(1, 3, 9), "2004年 1月");
  EXPECT_EQ(book.entry(2, 3, 9), "2004年 2月");
  EXPECT_EQ(book.entry(3, 3, 9), "2004年 3月");
}

TEST_P(WorksheetStoreTest, WithoutAReadableStoredBookTheWorksheetIsBuiltIntoSheetOne) {
  struct Case {
    const char* name;
    QVariant stored;
  };
  // A null, an empty and a damaged stored value must each fall back to sheet 1 with build true.
  for (const Case& c : {Case{"null", QVariant(QMetaType(QMetaType::QByteArray))}, Case{"empty", QByteArray("")},
                        Case{"damaged", QByteArray("not a book")}}) {
    SCOPED_TRACE(c.name);
    Exec("UPDATE TBB_HDBF SET FHBB_DGDATA = ? WHERE FHBB_NO = 'H001'", {c.stored});
    Workbook book;
    book.setText(1, 1, 1, "kept");
    const WorksheetPlace place = LoadWorksheetBook(db(), MonthWorksheet(db(), 3), book);
    EXPECT_EQ(place.sheet, 1);
    EXPECT_TRUE(place.build);
    // The fallback leaves the caller's book as it was rather than replacing it.
    EXPECT_EQ(book.value(1, 1, 1).toString(), "kept");
  }
}

TEST_P(WorksheetStoreTest, SavingForAMissingReportFails) {
  Workbook book;
  EXPECT_FALSE(SaveWorksheetBook(db(), "H999", book).ok());
  // Even when saving fails for a report that does not exist, loading for it still points at sheet
  // 1.
  EXPECT_EQ(LoadWorksheetBook(db(), ConsolidationWorksheet(db(), "H999", "01", test::kMarch2004), book).sheet, 1);
}

KQ_INSTANTIATE_REPORT_DB_TEST(WorksheetStoreTest);

}  // namespace
}  // namespace kq
