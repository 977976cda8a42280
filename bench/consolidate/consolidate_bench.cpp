// "合并" + save of one consolidated report over a large group, timed end to end beside the
// one GROUP BY over the period that bounds it, on SQLite and (when PGHOST is set) PostgreSQL.
// Group: 2,000 member units of unit "01", a base report of 1,000 cells (2,000,000 base rows
// in the period), 500 items, 5,000 voucher lines.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "calc/cell_attribute.h"
#include "env/database.h"
#include "operate/consolidation_queries.h"
#include "operate/report_operation.h"
#include "schema/schema.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace {

constexpr int kUnits = 2000;
constexpr int kCells = 1000;
constexpr int kItems = 500;
constexpr int kVouchers = 5000;

void Exec(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  const bool ok = values.isEmpty() ? query.exec(sql) : (query.prepare(sql) && [&] {
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
    return query.exec();
  }());
  if (!ok) throw std::runtime_error((sql + ": " + query.lastError().text()).toStdString());
}

// One column of 1,000 numeric input cells with their attribute records.
QByteArray Frame() {
  kq::Workbook book;
  book.insertSheets(2, 2);
  for (int row = 1; row <= kCells; ++row) {
    const QString record = (QString::number(row).leftJustified(8) + u'C' + kq::CellAddress(row, 1).leftJustified(32))
                               .leftJustified(kq::kAttributeLength);
    book.setText(2, row, 1, record);
  }
  return kq::SaveFrameToBytes(book);
}

// Rows made in the database itself from a recursive sequence, the same SQL on both products.
void Populate(QSqlDatabase db) {
  kq::Transaction transaction(db);
  Exec(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES ('01', '集团', 'D')");
  Exec(db, "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_FRAME) "
           "VALUES ('H001', 'B001', '合并报表', '01', 'Y', ?, 1, ?)",
       {kCells, Frame()});
  const QString sequence = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
  Exec(db, sequence.arg(kCells) +
               "INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO) SELECT CAST(i AS VARCHAR(8)), "
               "'H001', i, 1 FROM n");
  Exec(db, sequence.arg(kUnits) +
               "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) SELECT '01' || CAST(10000 + i AS VARCHAR(8)), "
               "'成员', 'D' FROM n");
  Exec(db, sequence.arg(kItems) +
               "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) SELECT 'H001', "
               "CAST(i AS VARCHAR(8)), 'B' || CAST(i AS VARCHAR(8)), CAST(i % 3 AS VARCHAR(1)) FROM n");
  Exec(db, sequence.arg(kUnits * kCells) +
               "INSERT INTO TBB_DATA (FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, FDATA_VALUE) "
               "SELECT 'B001', 'B' || CAST((i - 1) % " + QString::number(kCells) + " + 1 AS VARCHAR(8)), "
               "'01' || CAST(10001 + (i - 1) / " + QString::number(kCells) + " AS VARCHAR(8)), 2004, 3, 0, "
               "(i % 100000) / 100.0 + 0.25 FROM n");
  Exec(db, sequence.arg(kVouchers) +
               "INSERT INTO TBB_DXPZ (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_DESC, FPZ_FX, "
               "FPZ_YEAR, FPZ_MON, FPZ_DAY, FPZ_USED) SELECT CAST(i AS VARCHAR(7)), '1', 'H001', "
               "CAST(i % " + QString::number(kItems) + " + 1 AS VARCHAR(8)), '01' || CAST(10001 + i % " +
               QString::number(kUnits) + " AS VARCHAR(8)), (i % 997) + 0.5, '抵销', CAST(i % 2 + 1 AS VARCHAR(1)), "
               "2004, 3 - i % 2, 1, 0 FROM n");
  if (!transaction.commit()) throw std::runtime_error("commit failed");
  Exec(db, kq::ProductOf(db) == kq::SqlProduct::Postgres ? "ANALYZE" : "ANALYZE");
}

double BareGroupBy(QSqlDatabase db) {
  QElapsedTimer timer;
  timer.start();
  QSqlQuery query(db);
  query.setForwardOnly(true);
  query.prepare("SELECT FCELL_ID, SUM(FDATA_VALUE) FROM TBB_DATA WHERE FBB_NO = ? AND FDATA_YEAR = ? "
                "AND FDATA_MON = ? AND FDATA_DAY = ? GROUP BY FCELL_ID");
  for (const QVariant& value : QVariantList{"B001", 2004, 3, 0}) query.addBindValue(value);
  if (!query.exec()) throw std::runtime_error(query.lastError().text().toStdString());
  int rows = 0;
  while (query.next()) ++rows;
  if (rows != kCells) throw std::runtime_error("the bare query saw the wrong number of cells");
  return timer.nsecsElapsed() / 1e6;
}

// The engine's own summation statement (members by prefix, items only), for the breakdown.
double MemberSums(QSqlDatabase db) {
  QElapsedTimer timer;
  timer.start();
  QString error;
  const auto sums = kq::ReadMemberSums(db, "H001", "B001", "01", {2004, 3, 0}, error);
  if (!error.isEmpty() || sums.size() != std::size_t(kItems)) throw std::runtime_error("member sums failed");
  return timer.nsecsElapsed() / 1e6;
}

// Milliseconds of opening, "合并" and saving; their sum is the end-to-end time.
struct Steps {
  double open = 0, consolidate = 0, save = 0;
  double total() const { return open + consolidate + save; }
};

Steps ConsolidateAndSave(QSqlDatabase db) {
  Steps steps;
  QElapsedTimer timer;
  timer.start();
  kq::ReportOperation operation(db);
  if (const QString error = operation.Open("H001", "01", {.year = 2004, .month = 3}); !error.isEmpty())
    throw std::runtime_error(error.toStdString());
  steps.open = timer.nsecsElapsed() / 1e6;
  timer.restart();
  if (!operation.RunConsolidation()) throw std::runtime_error(operation.lastError().toStdString());
  steps.consolidate = timer.nsecsElapsed() / 1e6;
  timer.restart();
  if (const QString error = operation.SaveReportData(); !error.isEmpty()) throw std::runtime_error(error.toStdString());
  steps.save = timer.nsecsElapsed() / 1e6;
  return steps;
}

void Measure(const char* product, QSqlDatabase db) {
  QElapsedTimer setup;
  setup.start();
  if (const QString error = kq::CreateReportSchema(db); !error.isEmpty()) throw std::runtime_error(error.toStdString());
  Populate(db);
  std::printf("%-10s set-up %.1f s\n", product, setup.nsecsElapsed() / 1e9);
  BareGroupBy(db);  // warm the cache alike for both
  double bare = 1e300, sums = 1e300;
  Steps full{1e300, 0, 0};
  for (int round = 0; round < 3; ++round) {
    bare = std::min(bare, BareGroupBy(db));
    sums = std::min(sums, MemberSums(db));
    const Steps steps = ConsolidateAndSave(db);
    if (steps.total() < full.total()) full = steps;
  }
  std::printf("%-10s open %.1f ms, 合并 %.1f ms (member-sum statement alone %.1f ms), save %.1f ms\n", product,
              full.open, full.consolidate, sums, full.save);
  std::printf("%-10s bare GROUP BY %8.1f ms   合并+保存 %8.1f ms   ratio %.2f (goal <= 1.50)\n", product, bare,
              full.total(), full.total() / bare);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    QTemporaryDir dir;
    {
      QSqlDatabase sqlite = QSqlDatabase::addDatabase("QSQLITE", "bench_sqlite");
      sqlite.setDatabaseName(dir.filePath("bench.db"));
      if (!kq::OpenConnection(sqlite)) throw std::runtime_error("SQLite did not open");
      Measure("SQLite", sqlite);
      sqlite.close();
    }
    if (qEnvironmentVariableIsSet("PGHOST")) {
      QSqlDatabase pg = QSqlDatabase::addDatabase("QPSQL", "bench_pg");
      pg.setHostName(qEnvironmentVariable("PGHOST"));
      pg.setPort(qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432);
      pg.setUserName(qEnvironmentVariable("PGUSER"));
      pg.setPassword(qEnvironmentVariable("PGPASSWORD"));
      pg.setDatabaseName(qEnvironmentVariable("PGDATABASE", "postgres"));
      if (!kq::OpenConnection(pg)) throw std::runtime_error("PostgreSQL did not open: " + pg.lastError().text().toStdString());
      Exec(pg, "DROP SCHEMA IF EXISTS kq_bench CASCADE");
      Exec(pg, "CREATE SCHEMA kq_bench");
      Exec(pg, "SET search_path TO kq_bench");
      Measure("PostgreSQL", pg);
      Exec(pg, "DROP SCHEMA kq_bench CASCADE");
      pg.close();
    } else {
      std::printf("PostgreSQL skipped: PGHOST is not set (run under pg_virtualenv)\n");
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "consolidate_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
