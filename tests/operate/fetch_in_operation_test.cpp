// Fetch calls of a consolidated report run in the operation: their figures come from the
// ledger, the formulas using them calculate with them, a save stores them, and a call that
// cannot run is listed at its cell while the others stand.

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "env/settings.h"

#include "fetch_report_fixture.h"
#include "operate/report_operation.h"
#include "sheet/workbook.h"
#include "report_db.h"
#include "scripted_messages.h"

namespace kq {
namespace {

constexpr CurrentPeriod kLedgerMonth{.year = 2004, .month = 3};

class FetchInOperationTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(directory_.isValid());
    ledger_ = directory_.filePath(QStringLiteral("ledger.db"));
    test::MakeLedger(ledger_, {{"1001", "现金", 3, 10.5},
                               {"1001", "现金", 3, 4.25},
                               {"1001", "现金", 4, 1000},
                               {"1002", "银行存款", 3, 0.125},
                               {"2001", "借款", 3, 77}});
    test::AddUnitsAndItems(db());
    test::AddLedgerDictionary(db(), ledger_);
    test::AddFetchReport(db());
    test::AddBase(db(), "0101", "B10", 2004, 3, 0, 60);
  }

  // The March amount of an account, read from the ledger without the fetch engine.
  double LedgerMarch(const QString& account) {
    double sum = 0;
    {
      QSqlDatabase ledger = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kq_ledger_check"));
      ledger.setDatabaseName(ledger_);
      EXPECT_TRUE(ledger.open());
      QSqlQuery query(ledger);
      EXPECT_TRUE(query.exec(QStringLiteral("select sum(je03) from gl_kmye where kmdm = '%1'").arg(account)));
      if (query.next()) sum = query.value(0).toDouble();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("kq_ledger_check"));
    return sum;
  }

  std::unique_ptr<ReportOperation> Open(bool runsFetches) {
    auto operation = std::make_unique<ReportOperation>(db());
    operation->setRunsFetches(runsFetches);
    const QString error = operation->Open(QStringLiteral("H002"), QStringLiteral("01"), kLedgerMonth);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return operation;
  }

  QTemporaryDir directory_;
  QString ledger_;
  ScriptedMessages messages_;
};

double CellFigure(const ReportOperation& operation, int row) { return operation.book().number(1, row, 2); }

TEST_P(FetchInOperationTest, ConsolidationFetchesSavesAndReadsBackTheLedgersFigures) {
  const double cash = LedgerMarch("1001");
  const double bank = LedgerMarch("1002");
  ASSERT_EQ(cash, 14.75);
  {
    auto operation = Open(true);
    ASSERT_TRUE(operation->RunConsolidation());
    EXPECT_EQ(CellFigure(*operation, 1), cash);
    EXPECT_EQ(CellFigure(*operation, 2), bank * 2);
    EXPECT_EQ(CellFigure(*operation, 3), cash + bank * 2);  // a calculation formula over fetched cells
    EXPECT_EQ(CellFigure(*operation, 5), cash + bank);
    EXPECT_EQ(operation->book().value(1, 6, 2).toString(), QStringLiteral("现金"));
    EXPECT_EQ(CellFigure(*operation, 8), 60);  // the consolidation item beside them

    // Each expression ran once however many cells hold it; the two that cannot run are listed.
    const FetchCellsRun& run = operation->lastFetchRun();
    EXPECT_EQ(run.expressions, 5);
    ASSERT_EQ(run.failures.size(), 2u);
    EXPECT_EQ(run.failures[0].row, 4);
    EXPECT_TRUE(run.failures[0].message.contains(QStringLiteral("NOSUCH"))) << run.failures[0].message.toStdString();
    EXPECT_EQ(run.failures[1].row, 7);
    EXPECT_TRUE(run.failures[1].message.contains(QStringLiteral("GONE"))) << run.failures[1].message.toStdString();
    EXPECT_EQ(CellFigure(*operation, 4), 0);
    EXPECT_EQ(CellFigure(*operation, 7), 0);
    ASSERT_EQ(operation->SaveReportData(), QString());
  }
  // Opened again without the ledger, the saved figures are shown.
  auto reopened = Open(false);
  EXPECT_EQ(CellFigure(*reopened, 1), cash);
  EXPECT_EQ(CellFigure(*reopened, 3), cash + bank * 2);
  EXPECT_EQ(reopened->book().value(1, 6, 2).toString(), QStringLiteral("现金"));
  EXPECT_TRUE(reopened->lastFetchRun().failures.empty());
}

TEST_P(FetchInOperationTest, OpeningAndCalculationFetchUnlessTurnedOff) {
  auto fetching = Open(true);
  EXPECT_EQ(CellFigure(*fetching, 1), 14.75);
  EXPECT_EQ(fetching->lastFetchRun().failures.size(), 2u);
  fetching->RunCalculation();
  EXPECT_EQ(CellFigure(*fetching, 5), 14.875);
  EXPECT_EQ(fetching->lastFetchRun().cells, 6);

  auto plain = Open(false);
  EXPECT_EQ(CellFigure(*plain, 1), 0);
  plain->RunCalculation();
  EXPECT_EQ(CellFigure(*plain, 5), 0);
  EXPECT_EQ(plain->lastFetchRun().expressions, 0);
}

TEST_P(FetchInOperationTest, FailuresAreListedCellByCell) {
  auto operation = Open(true);
  const QString text = FetchFailureText(operation->lastFetchRun().failures);
  const QStringList lines = text.split(u'\n');
  ASSERT_EQ(lines.size(), 2) << text.toStdString();
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("单元格 B4 取数失败（LG.NOSUCH(1001)）："))) << text.toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("单元格 B7 取数失败（GONE.YE(1001)）："))) << text.toStdString();
}

TEST_P(FetchInOperationTest, CellsOfOneSourceFetchedTogetherKeepTheirOwnFigures) {
  // Three accounts of one source are fetched by one grouped statement; an account without
  // lines still reads 0 and a month outside the period is not counted.
  Workbook book;
  const QStringList accounts{"1001", "2001", "9999", "1002"};
  std::vector<BBFormula> calls;
  for (int row = 1; row <= accounts.size(); ++row) {
    const QString formula = QStringLiteral("N(\"LG.YE(%1)\")+1").arg(accounts[row - 1]);
    book.setFormula(1, row, 1, formula);
    const std::vector<BBFormula> found = ScanFormulaCalls(formula, row, 1, CallScanMode::Fetch);
    calls.insert(calls.end(), found.begin(), found.end());
  }
  const FetchCellsRun run = RunFetchCalls(book, calls, OperatedPeriod{ReportKind::Monthly, kLedgerMonth});
  EXPECT_TRUE(run.failures.empty());
  EXPECT_EQ(run.cells, 4);
  for (int row = 1; row <= accounts.size(); ++row) {
    EXPECT_EQ(book.number(1, row, 1), LedgerMarch(accounts[row - 1]) + 1) << accounts[row - 1].toStdString();
  }
}

TEST_P(FetchInOperationTest, OutsideDictionaryCellsFetchThroughTheirPlugin) {
  // The sample plugin of the fetch tests serves dictionary SAMPLE: 1234.5 for account 1001,
  // "银行存款" as the name of 1002, and a failure of its own for an unknown account.
  test::Sql(db(), "insert into TQSDICT (FDICT_CODE, FDICT_MODE, FDICT_DESC) values ('SAMPLE', '1', '样本')");
  test::Sql(db(), "insert into TQSDB (FDB_CODE, FDB_DESC, FDB_RDB, FDB_PTYPE, FDICT_CODE, FDB_PATH) "
                  "values ('SP01', '样本账套', 'P', '2', 'SAMPLE', '''sample''')");
  const QString ini = directory_.filePath(QStringLiteral("KQTYBB.INI"));
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringEncoder("GB18030")(QStringLiteral("[目录]\nPLUGIN DIRECTORY=" KQ_SAMPLE_PLUGIN_DIR "\n")));
  file.close();
  OverrideSettingsFile(ini);
  Workbook book;
  const QStringList formulas{"N(\"SP01.YE(1001,BN)\")*2+N(\"LG.YE(1001)\")", "T(\"SP01.MC(1002,BN)\")",
                             "N(\"SP01.YE(9999,BN)\")+1"};
  std::vector<BBFormula> calls;
  for (int row = 1; row <= formulas.size(); ++row) {
    book.setFormula(1, row, 1, formulas[row - 1]);
    const std::vector<BBFormula> found = ScanFormulaCalls(formulas[row - 1], row, 1, CallScanMode::Fetch);
    calls.insert(calls.end(), found.begin(), found.end());
  }
  const FetchCellsRun run = RunFetchCalls(book, calls, OperatedPeriod{ReportKind::Monthly, kLedgerMonth});
  OverrideSettingsFile(QString());
  EXPECT_EQ(book.number(1, 1, 1), 1234.5 * 2 + LedgerMarch(QStringLiteral("1001")));
  EXPECT_EQ(book.formattedText(1, 2, 1), QStringLiteral("银行存款"));
  EXPECT_EQ(book.number(1, 3, 1), 1);
  ASSERT_EQ(run.failures.size(), 1u);
  EXPECT_EQ(run.failures[0].row, 3);
  EXPECT_TRUE(run.failures[0].message.contains(QStringLiteral("no account 9999"))) << run.failures[0].message.toStdString();
}

KQ_INSTANTIATE_REPORT_DB_TEST(FetchInOperationTest);

}  // namespace
}  // namespace kq
