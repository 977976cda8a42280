// "合并" + save of one consolidated report over a large group, first with every member in the
// group's currency, then with a quarter of them in HKD (items at closing, average and
// historical rates, a translation difference item), on SQLite and (when PGHOST is set)
// PostgreSQL. Prints the best of three rounds of each and their ratio (goal: at most 1.2).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "bench_database.h"
#include "env/database.h"
#include "operate/report_operation.h"
#include "schema/schema.h"

namespace {

using kq::bench::Exec;
using kq::bench::Sequence;

struct Sizes {
  int units = 2000;
  int cells = 1000;
  int items = 500;
};

Sizes ParseSizes(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("合并 + save with a quarter of the members foreign"));
  parser.addHelpOption();
  const QCommandLineOption units(QStringLiteral("units"), QStringLiteral("Member units."), QStringLiteral("N"),
                                 QStringLiteral("2000"));
  const QCommandLineOption cells(QStringLiteral("cells"), QStringLiteral("Cells of the base report."),
                                 QStringLiteral("N"), QStringLiteral("1000"));
  const QCommandLineOption items(QStringLiteral("items"), QStringLiteral("Consolidation items (at most the cells)."),
                                 QStringLiteral("N"), QStringLiteral("500"));
  parser.addOptions({units, cells, items});
  parser.process(app);
  const auto positive = [&](const QCommandLineOption& option) {
    return kq::bench::PositiveSize(parser.value(option), option.names().first());
  };
  Sizes sizes{positive(units), positive(cells), positive(items)};
  if (sizes.items > sizes.cells) throw std::runtime_error("--items cannot exceed --cells");
  return sizes;
}

void Populate(QSqlDatabase db, const Sizes& sizes) {
  kq::Transaction transaction(db);
  Exec(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES ('01', '集团', 'D')");
  Exec(db, "INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND) VALUES ('B001', '资产负债表', 'Y')");
  kq::bench::AddConsolidatedReport(db, sizes.cells, sizes.items, false);
  kq::bench::AddMemberUnits(db, 0, sizes.units, sizes.cells);
  if (!transaction.commit()) throw std::runtime_error("commit failed");
  Exec(db, "ANALYZE");
}

// A quarter of the members in HKD; every tenth item historical, every fifth average, one
// item receiving the difference.
void MakeQuarterForeign(QSqlDatabase db, const Sizes& sizes) {
  kq::Transaction transaction(db);
  Exec(db, Sequence(sizes.units / 4) +
               "INSERT INTO TBB_DWBZ (FDW_NO, FDW_BZ) SELECT '01' || CAST(10000 + 4 * i AS VARCHAR(8)), 'HKD' FROM n");
  Exec(db, "INSERT INTO TBB_HL (FHL_BZ, FHL_KIND, FHL_YEAR, FHL_MON, FHL_DAY, FHL_QMHL, FHL_PJHL) "
           "VALUES ('HKD', 'Y', 2004, 3, 0, '0.912345', '0.903456')");
  Exec(db, Sequence(sizes.items) +
               "INSERT INTO TBB_ZSGZ (FHBB_NO, FITEM_SID, FZS_GZ) SELECT 'H001', CAST(i AS VARCHAR(8)), "
               "CASE WHEN i % 10 = 0 THEN 'L' ELSE 'P' END FROM n WHERE i % 5 = 0");
  Exec(db, "INSERT INTO TBB_LSHL (FHBB_NO, FITEM_SID, FDW_NO, FLSHL_HL) SELECT 'H001', I.FITEM_SID, U.FDW_NO, "
           "'0.876543' FROM TBB_ITEM I, TBB_DWBZ U WHERE I.FITEM_SID IN (SELECT FITEM_SID FROM TBB_ZSGZ "
           "WHERE FZS_GZ = 'L')");
  Exec(db, "INSERT INTO TBB_ZSBB (FHBB_NO, FZS_MRGZ, FZS_CEITEM) VALUES ('H001', 'Q', '1')");
  if (!transaction.commit()) throw std::runtime_error("commit failed");
  Exec(db, "ANALYZE");
}

// Best of three: wall-clock milliseconds, and the process's CPU milliseconds (all of the work
// on SQLite, the client's share on PostgreSQL), less disturbed by other load on the machine.
struct Times {
  double wall = 1e300;
  double cpu = 1e300;
};

Times BestConsolidateAndSave(QSqlDatabase db) {
  Times best;
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    kq::ReportOperation operation(db);
    if (const QString error = operation.Open("H001", "01", {.year = 2004, .month = 3}); !error.isEmpty())
      throw std::runtime_error(error.toStdString());
    if (!operation.RunConsolidation()) throw std::runtime_error(operation.lastError().toStdString());
    if (const QString error = operation.SaveReportData(); !error.isEmpty())
      throw std::runtime_error(error.toStdString());
    best.wall = std::min(best.wall, timer.nsecsElapsed() / 1e6);
    best.cpu = std::min(best.cpu, 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
  }
  return best;
}

void Measure(const char* product, QSqlDatabase db, const Sizes& sizes) {
  if (const kq::Result<> created = kq::CreateReportSchema(db); !created)
    throw std::runtime_error(created.error().toStdString());
  Populate(db, sizes);
  const Times domestic = BestConsolidateAndSave(db);
  MakeQuarterForeign(db, sizes);
  const Times foreign = BestConsolidateAndSave(db);
  std::printf("%-10s %6d %6d %6d %12.1f %12.1f %6.2f %9.1f %9.1f %6.2f\n", product, sizes.units, sizes.cells,
              sizes.items, domestic.wall, foreign.wall, foreign.wall / domestic.wall, domestic.cpu, foreign.cpu,
              foreign.cpu / domestic.cpu);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    const Sizes sizes = ParseSizes(app);
    std::printf("product     units  cells  items  domestic ms   foreign ms  ratio  cpu dom  cpu for  ratio\n");
    kq::bench::OnEachProduct("kq_fx_bench",
                             [&sizes](const char* product, QSqlDatabase db) { Measure(product, db, sizes); });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "translation_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
