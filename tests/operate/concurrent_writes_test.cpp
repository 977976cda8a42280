// Several accountants writing the stored figures of one report, unit and period at once, on
// SQLite and PostgreSQL: a second save waits for the first and then replaces its rows, so
// every save succeeds and the rows are always one save's, whole.

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <atomic>
#include <map>
#include <thread>

#include "operate/report_operation.h"
#include "operate/report_storage.h"
#include "operate_fixture.h"
#include "qstring_printer.h"
#include "report_db.h"
#include "scripted_messages.h"

namespace kq {
namespace {

// Day 0 matches the FHDATA_DAY = 0 that StoredRows filters on.
const PeriodKey kSavedPeriod{2004, 3, 0};
const QStringList kSavedCells = {"10", "11", "12", "13", "15"};

// Each cell gets the value plus its own id. For example, Figures(1000) stores 1010 in cell "10"
// and 1015 in cell "15", so the stored rows show which save wrote them and whether they all come
// from a single save. The last three fields stay empty.
std::vector<SavedFigure> Figures(int value) {
  std::vector<SavedFigure> figures;
  for (const QString& cell : kSavedCells) figures.push_back({cell, AmountFromDouble(value + cell.toInt()), {}, {}, {}});
  return figures;
}

class ConcurrentSavesTest : public ReportDbTest {
 protected:
  // When the backend under test is unavailable, the test is skipped and no data is added.
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    test::AddUnitsAndItems(db());
    test::AddReport(db(), "H001", "01", "Y");
  }

  // Cell id -> stored value (in whole units) of the period's rows.
  std::map<QString, int> StoredRows() {
    QSqlQuery query(db());
    EXPECT_TRUE(query.exec("SELECT FHCELL_ID, FHDATA_VALUE FROM TBB_HDATA WHERE FHBB_NO = 'H001' AND FHDW_NO = '01' "
                           "AND FHDATA_YEAR = 2004 AND FHDATA_MON = 3 AND FHDATA_DAY = 0"));
    std::map<QString, int> rows;
    while (query.next()) rows[query.value(0).toString().trimmed()] = qRound(query.value(1).toDouble());
    return rows;
  }

  // The rows of the save that wrote `value`, whole.
  static std::map<QString, int> RowsOf(int value) {
    std::map<QString, int> rows;
    for (const QString& cell : kSavedCells) rows[cell] = value + cell.toInt();
    return rows;
  }
};

TEST_P(ConcurrentSavesTest, ASecondSaveWaitsForTheFirstAndThenReplacesItsRows) {
  QSqlDatabase first = database().openExtraConnection();
  // The first connection keeps the transaction open: it locks the key and writes the 1000 rows
  // without committing.
  Transaction holding(first);
  ASSERT_TRUE(LockStoredRows(holding, "H001", "01", kSavedPeriod).ok());
  ASSERT_TRUE(ReplaceStoredFigures(first, "H001", "01", kSavedPeriod, Figures(1000)).ok());

  std::atomic<bool> done = false;
  Result<> second = Failure("not run");
  // The second save runs on its own connection in a thread. It should block on the lock that the
  // first holds.
  std::thread other = StartWithOwnConnection(database(), [&](QSqlDatabase db) {
    second = ReplaceStoredFigures(db, "H001", "01", kSavedPeriod, Figures(2000));
    done = true;
  });
  // If done is already set after 700 ms, the second save did not wait for the lock.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  EXPECT_FALSE(done) << "the second save must wait while the first holds the rows";
  // Committing releases the lock. The second save then replaces the committed 1000 rows, so only
  // its 2000 rows remain.
  ASSERT_TRUE(holding.commit());
  other.join();
  EXPECT_TRUE(second.ok()) << second.error().toStdString();
  EXPECT_EQ(StoredRows(), RowsOf(2000));
}

TEST_P(ConcurrentSavesTest, SavesAtOnceAllSucceedAndLeaveOneSaveWhole) {
  constexpr int kSavesEach = 25;
  std::atomic<int> failures = 0;
  std::vector<std::thread> savers;
  // Two threads each make 25 saves, one using bases 1000 to 1024 and the other bases 2000 to 2024.
  // Every save must succeed.
  for (const int base : {1000, 2000}) {
    savers.push_back(StartWithOwnConnection(database(), [&failures, base](QSqlDatabase db) {
      for (int save = 0; save < kSavesEach; ++save) {
        if (!ReplaceStoredFigures(db, "H001", "01", kSavedPeriod, Figures(base + save)).ok()) ++failures;
      }
    }));
  }
  for (std::thread& saver : savers) saver.join();
  EXPECT_EQ(failures, 0);
  const std::map<QString, int> rows = StoredRows();
  ASSERT_EQ(rows.size(), size_t(kSavedCells.size()));
  // The save that wrote the rows is found from cell 10. For example, a stored 2034 gives 2024, the
  // last save of the 2000 thread.
  const int value = rows.at("10") - 10;
  EXPECT_TRUE(value == 1000 + kSavesEach - 1 || value == 2000 + kSavesEach - 1) << "the last save of one of them";
  EXPECT_EQ(rows, RowsOf(value));
}

// A damaged definition is refused before a run deletes or writes anything: the stored rows
// stay as they were.
TEST_P(ConcurrentSavesTest, ADamagedDefinitionChangesNoStoredRow) {
  // These 500 rows are the baseline that no damaged run may change.
  ASSERT_TRUE(ReplaceStoredFigures(db(), "H001", "01", kSavedPeriod, Figures(500)).ok());
  const struct {
    const char* name;
    const char* damage;
  } cases[] = {
      {"negative column count", "UPDATE TBB_HDBF SET FHBB_CCOU = -5"},
      {"missing row count", "UPDATE TBB_HDBF SET FHBB_RCOU = NULL"},
      {"row count beyond any sheet", "UPDATE TBB_HDBF SET FHBB_RCOU = 2000000000"},
      {"an item cell outside the report area", "UPDATE TBB_HCELL SET FHCELL_RNO = 99 WHERE FHCELL_ID = '10'"},
  };
  // The message ends in three spaces, and it is compared exactly.
  const QString damaged = QStringLiteral("报表[ H001 ]已损坏.   ");
  ScriptedMessages messages;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Before each damage the definition is reset to 7 rows by 2 columns with cell 10 on row 2, so
    // each case carries only its own fault.
    Exec("UPDATE TBB_HDBF SET FHBB_RCOU = 7, FHBB_CCOU = 2");
    Exec("UPDATE TBB_HCELL SET FHCELL_RNO = 2 WHERE FHCELL_ID = '10'");
    Exec(c.damage);
    ReportOperation operation(db());
    // Either Open or RunConsolidation may refuse the damage. Both outcomes are accepted, but both
    // must give the same message.
    const QString opened = operation.Open("H001", "01", {.year = 2004, .month = 3});
    if (opened.isEmpty()) {
      EXPECT_FALSE(operation.RunConsolidation());
      EXPECT_EQ(operation.lastError(), damaged);
    } else {
      EXPECT_EQ(opened, damaged);
    }
    EXPECT_EQ(StoredRows(), RowsOf(500));
  }
}

// Instantiates the tests once for each database backend.
KQ_INSTANTIATE_REPORT_DB_TEST(ConcurrentSavesTest);

}  // namespace
}  // namespace kq
