// A consolidated report of 500 fetch cells, each N("LG.JE(<account>)") of one account, over a
// ledger of 1,000,000 voucher lines (500 accounts, indexed by account as ledgers are), timed
// when the report is opened with its fetches beside the same report opened without them, and
// beside the bare SQL of the same 500 figures: one GROUP BY on the ledger. The ledger and the
// report database are apart: two SQLite files, or two PostgreSQL databases (when PGHOST is
// set), the ledger then reached through a named connection.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "calc/cell_attribute.h"
#include "bench_database.h"
#include "env/database.h"
#include "operate/report_operation.h"
#include "schema/schema.h"
#include "sheet/cell_range.h"
#include "schema/frame_storage.h"
#include "sheet/workbook.h"

namespace {

using kq::bench::Exec;

// kCells is both the number of fetch cells and the number of accounts, since MakeLedger assigns
// line i to account 1000 + i % kCells; every account so gets kLines / kCells = 2000 lines.
constexpr int kCells = 500;
constexpr int kLines = 1000000;


// Index 0 gives "1000" and index 499 gives "1499". These are the same strings the ledger's
// CAST(1000 + i % 500 AS VARCHAR(8)) produces, so the keys of the bare GROUP BY match the accounts
// the report's cells ask for.
QString Account(int i) { return QString::number(1000 + i); }

// Voucher lines made in the database itself, the same SQL on both products.
void MakeLedger(QSqlDatabase ledger) {
  Exec(ledger, "CREATE TABLE pz (pzh INTEGER, kmdm VARCHAR(8), je NUMERIC(18,2))");
  kq::Transaction transaction(ledger);
  // The recursive sequence counts i from 1 to kLines inside the database, in one transaction. Line
  // i goes to account 1000 + i % 500 with amount (i % 1000) / 100.0 + 0.25; for i = 1 that is
  // account "1001" and 0.26. After both arg calls, each %% is turned into the single % that SQL
  // uses for modulo.
  Exec(ledger, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO pz (pzh, kmdm, je) SELECT i, CAST(1000 + i %% %2 AS VARCHAR(8)), "
                              "(i %% 1000) / 100.0 + 0.25 FROM n")
                   .arg(kLines)
                   .arg(kCells)
                   .replace(QStringLiteral("%%"), QStringLiteral("%")));
  // A failed commit throws here rather than leaving the benchmark to time an empty ledger.
  if (!transaction.commit()) throw std::runtime_error("ledger commit failed");
  // The index and ANALYZE come after the bulk insert, so the insert does not maintain the index
  // line by line, and the planner has statistics on kmdm before anything is timed.
  Exec(ledger, "CREATE INDEX pz_kmdm ON pz (kmdm)");
  Exec(ledger, "ANALYZE");
}

QByteArray Frame() {
  kq::Workbook book;
  book.insertSheets(2, 2);
  for (int row = 1; row <= kCells; ++row) {
    // Row r holds the fetch for account r - 1, so row 1 asks for "1000" and row 500 for "1499";
    // Open checks each row against that account's sum.
    book.setEntry(1, row, 1, QStringLiteral("=N(\"LG.JE(%1)\")").arg(Account(row - 1)));
    // Each row's record on sheet 2 is the row number padded to 8, the letter F, and the cell
    // address padded to 32, all padded to kAttributeLength.
    book.setText(2, row, 1,
                 (QString::number(row).leftJustified(8) + u'F' + kq::CellAddress(row, 1).leftJustified(32))
                     .leftJustified(kq::kAttributeLength));
  }
  return kq::SaveFrameToBytes(book);
}

// The dictionary: LG reaches the ledger (a file, or the named connection), JE sums the
// amounts of the accounts listed.
void MakeReport(QSqlDatabase db, const QString& ledgerKind, const QString& ledgerPath, const QString& pathType) {
  // On failure, the Result's error text becomes the exception.
  if (const kq::Result<> created = kq::CreateReportSchema(db); !created)
    throw std::runtime_error(created.error().toStdString());
  Exec(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES ('01', '集团', 'D')");
  // The bound kCells and the literal 1 fill FHBB_RCOU and FHBB_CCOU, and the frame bytes are the
  // second bound value.
  Exec(db, "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_FRAME) "
           "VALUES ('H001', 'B001', '取数报表', '01', 'Y', ?, 1, ?)",
       {kCells, Frame()});
  Exec(db, "INSERT INTO TQSDICT (FDICT_CODE, FDICT_MODE, FDICT_DESC) VALUES ('LG', '0', '总账')");
  // The path is stored wrapped in single quotes, e.g. '/tmp/x/ledger.db'. The kind and path type
  // come from the caller: SQLite passes "2" with a file path, and PostgreSQL passes "1" with a
  // connection name.
  Exec(db, "INSERT INTO TQSDB (FDB_CODE, FDB_DESC, FDB_RDB, FDB_PTYPE, FDICT_CODE, FDB_PATH) VALUES ('LG', '总账', ?, ?, 'LG', ?)",
       {ledgerKind, pathType, QStringLiteral("'") + ledgerPath + QStringLiteral("'")});
  // The doubled quotes in the SQL literal store the table name as 'pz' in quotes, the same way the
  // path and the field names are stored.
  Exec(db, "INSERT INTO TQSTABLE (FDICT_CODE, FTBL_CODE, FTBL_DESC, FTBL_NAME) VALUES ('LG', 'PZ', '凭证', '''pz''')");
  // One row per field: JE is typed "R" and KMDM "S", and the stored name is the lower-case column
  // in quotes, e.g. 'je'.
  for (const char* field : {"KMDM", "JE"}) {
    Exec(db,
         "INSERT INTO TQSFIELD (FDICT_CODE, FFLD_CODE, FFLD_TYPE, FFLD_NTYPE, FFLD_DESC, FFLD_NAME, FTBL_CODE) "
         "VALUES ('LG', ?, ?, '0', ?, ?, 'PZ')",
         {QString::fromLatin1(field), field == QLatin1String("JE") ? "R" : "S", QString::fromLatin1(field),
          QStringLiteral("'%1'").arg(QString::fromLatin1(field).toLower())});
  }
  Exec(db,
       "INSERT INTO TQSSRC (FDICT_CODE, FSRC_CODE, FSRC_DESC, FSRC_DKIND, FSRC_EXPRE, FSRC_TYPE, FSRC_ITEM, FSRC_NSTA, "
       "FSRC_NEND) VALUES ('LG', 'JE', '金额', 'N', 'FJE', 'N', '00KMDM', 0, 0)");
}

// The timed span covers both the one GROUP BY and reading every row into the hash. The elapsed
// milliseconds go out through ms, and the hash, from account code to sum, is what the fetched
// report is checked against.
QHash<QString, double> BareSums(QSqlDatabase ledger, double& ms) {
  QElapsedTimer timer;
  timer.start();
  QSqlQuery query(ledger);
  query.setForwardOnly(true);
  if (!query.exec("SELECT kmdm, SUM(je) FROM pz GROUP BY kmdm")) throw std::runtime_error("bare query failed");
  QHash<QString, double> sums;
  while (query.next()) sums.insert(query.value(0).toString(), query.value(1).toDouble());
  ms = timer.nsecsElapsed() / 1e6;
  return sums;
}

// Opens H001 for unit 01 in March 2004, with fetches on or off. The timer is read before the
// checks, so comparing values is not counted. When expected is given, a fetch failure throws its
// first message, and each cell must lie within 1e-6 of its account's sum; an account absent from
// the hash compares against 0.
double Open(QSqlDatabase db, bool fetches, const QHash<QString, double>* expected) {
  QElapsedTimer timer;
  timer.start();
  kq::ReportOperation operation(db);
  operation.setRunsFetches(fetches);
  if (const QString error = operation.Open("H001", "01", {.year = 2004, .month = 3}); !error.isEmpty())
    throw std::runtime_error(error.toStdString());
  const double ms = timer.nsecsElapsed() / 1e6;
  if (expected) {
    if (!operation.lastFetchRun().failures.empty())
      throw std::runtime_error(operation.lastFetchRun().failures.front().message.toStdString());
    for (int row = 1; row <= kCells; ++row) {
      const double got = operation.book().number(1, row, 1);
      if (std::abs(got - expected->value(Account(row - 1))) > 1e-6)
        throw std::runtime_error(QStringLiteral("cell %1: %2 instead of %3")
                                     .arg(row)
                                     .arg(got)
                                     .arg(expected->value(Account(row - 1)))
                                     .toStdString());
    }
  }
  return ms;
}

void Measure(const char* product, QSqlDatabase report, QSqlDatabase ledger) {
  // Starting at 1e300 lets the first round's times replace these, so each figure ends as the best
  // of three rounds.
  double bare = 1e300, plain = 1e300, fetched = 1e300;
  for (int round = 0; round < 3; ++round) {
    double ms = 0;
    const QHash<QString, double> sums = BareSums(ledger, ms);
    bare = std::min(bare, ms);
    plain = std::min(plain, Open(report, false, nullptr));
    fetched = std::min(fetched, Open(report, true, &sums));
  }
  // Fetching is what the fetches add over a plain open. For example, plain 40 ms and fetched 100
  // ms give 60 ms; with a bare query of 30 ms the ratio is 2.00, just at the printed goal.
  const double fetching = fetched - plain;
  std::printf("%-10s bare GROUP BY %7.1f ms   open %7.1f ms, with 500 fetches %7.1f ms: fetching %7.1f ms   "
              "ratio %.2f (goal <= 2)\n",
              product, bare, plain, fetched, fetching, fetching / bare);
}


}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    QTemporaryDir dir;
    {
      // The ledger has a connection name of its own, apart from the report connection that the
      // engine looks up.
      QSqlDatabase ledger = QSqlDatabase::addDatabase("QSQLITE", "bench_ledger");
      ledger.setDatabaseName(dir.filePath("ledger.db"));
      if (!ledger.open()) throw std::runtime_error("SQLite ledger did not open");
      MakeLedger(ledger);
      // The fetch engine reads its dictionary on the report connection.
      kq::SetDatabaseType("SQLITE");
      QSqlDatabase report = QSqlDatabase::addDatabase("QSQLITE", kq::kReportConnectionName);
      report.setDatabaseName(dir.filePath("report.db"));
      if (!kq::OpenConnection(report)) throw std::runtime_error("SQLite did not open");
      // For SQLite the dictionary gets path type "2" and the ledger's file path.
      MakeReport(report, "P", dir.filePath("ledger.db"), "2");
      Measure("SQLite", report, ledger);
      report.close();
    }
    // The report's QSqlDatabase handles went out of scope with the block, so the connection name
    // can be removed here and added again for PostgreSQL.
    QSqlDatabase::removeDatabase(kq::kReportConnectionName);
    if (qEnvironmentVariableIsSet("PGHOST")) {
      const QString home = kq::bench::DefaultPostgresDatabase();
      {
        QSqlDatabase admin = kq::bench::OpenPostgres("bench_pg_admin", home);
        // Dropping and then creating both databases gives each run empty databases, whatever an
        // earlier run left.
        for (const char* sql : {"DROP DATABASE IF EXISTS kq_bench_ledger", "DROP DATABASE IF EXISTS kq_bench_report",
                                "CREATE DATABASE kq_bench_ledger", "CREATE DATABASE kq_bench_report"})
          Exec(admin, sql);
      }
      // The dictionary names the ledger's connection; the engine opens a copy of it.
      QSqlDatabase ledger = kq::bench::OpenPostgres("KQBENCHLEDGER", "kq_bench_ledger");
      MakeLedger(ledger);
      kq::SetDatabaseType("PGSQL");
      QSqlDatabase report = kq::bench::OpenPostgres(kq::kReportConnectionName, "kq_bench_report");
      // For PostgreSQL the dictionary gets path type "1" and the connection name KQBENCHLEDGER in
      // place of a path.
      MakeReport(report, "P", "KQBENCHLEDGER", "1");
      Measure("PostgreSQL", report, ledger);
    } else {
      std::printf("PostgreSQL skipped: PGHOST is not set (run under pg_virtualenv)\n");
    }
  } catch (const std::exception& error) {
    // Any failure in setup, opening or checking ends the run with its message and exit status 1.
    std::fprintf(stderr, "fetch_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
