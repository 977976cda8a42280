// "合并" + save of one consolidated report over a large group, timed end to end beside the
// one GROUP BY over the period that bounds it, on SQLite and (when PGHOST is set) PostgreSQL.
// Group: member units of unit "01" (--units, a list of growing sizes measured one after the
// other on the same database), a base report of --cells cells, --items items and --vouchers
// voucher lines. Prints one table row per product and size, with the client's peak memory:
// the window's way (the summed rows and the work rows written at once, then the save) and
// the command line's (`consolidate --save`: one write, the save).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "bench_database.h"
#include "env/database.h"
#include "operate/consolidation_queries.h"
#include "operate/report_operation.h"
#include "schema/schema.h"

namespace {

using kq::bench::Exec;
using kq::bench::Sequence;

struct Sizes {
  QList<int> units;  // ascending
  int cells = 1000;
  int items = 500;
  int vouchers = 5000;
};

Sizes ParseSizes(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("合并 + save against the bare GROUP BY"));
  parser.addHelpOption();
  const QCommandLineOption units(QStringLiteral("units"), QStringLiteral("Member units, one size or a list."),
                                 QStringLiteral("N[,N...]"), QStringLiteral("200,2000,10000"));
  const QCommandLineOption cells(QStringLiteral("cells"), QStringLiteral("Cells of the base report."),
                                 QStringLiteral("N"), QStringLiteral("1000"));
  const QCommandLineOption items(QStringLiteral("items"), QStringLiteral("Consolidation items (at most the cells)."),
                                 QStringLiteral("N"), QStringLiteral("500"));
  const QCommandLineOption vouchers(QStringLiteral("vouchers"), QStringLiteral("Voucher lines."), QStringLiteral("N"),
                                    QStringLiteral("5000"));
  parser.addOptions({units, cells, items, vouchers});
  parser.process(app);
  Sizes sizes;
  for (const QString& part : parser.value(units).split(u',', Qt::SkipEmptyParts))
    sizes.units << kq::bench::PositiveSize(part, QStringLiteral("units"));
  if (sizes.units.isEmpty()) throw std::runtime_error("--units takes a positive number");
  std::sort(sizes.units.begin(), sizes.units.end());
  sizes.cells = kq::bench::PositiveSize(parser.value(cells), QStringLiteral("cells"));
  sizes.items = kq::bench::PositiveSize(parser.value(items), QStringLiteral("items"));
  sizes.vouchers = kq::bench::PositiveSize(parser.value(vouchers), QStringLiteral("vouchers"));
  if (sizes.items > sizes.cells) throw std::runtime_error("--items cannot exceed --cells");
  return sizes;
}

// The process's peak resident memory since the last reset, in MiB (Linux: VmHWM, reset by
// writing 5 to clear_refs).
void ResetPeakMemory() {
  QFile file(QStringLiteral("/proc/self/clear_refs"));
  if (file.open(QIODevice::WriteOnly)) file.write("5");
}

double PeakMemoryMiB() {
  QFile file(QStringLiteral("/proc/self/status"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
  }
  return 0;
}

// Rows made in the database itself from a recursive sequence, the same SQL on both products:
// the report, its cells and items.
void PopulateReport(QSqlDatabase db, const Sizes& sizes) {
  kq::Transaction transaction(db);
  Exec(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES ('01', '集团', 'D')");
  kq::bench::AddConsolidatedReport(db, sizes.cells, sizes.items, true);
  if (!transaction.commit()) throw std::runtime_error("commit failed");
}

// Grows the group from `from` to `to` member units with their base rows, and spreads the
// voucher lines over all of them.
void AddUnits(QSqlDatabase db, const Sizes& sizes, int from, int to) {
  kq::Transaction transaction(db);
  kq::bench::AddMemberUnits(db, from, to, sizes.cells);
  Exec(db, "DELETE FROM TBB_DXPZ");
  Exec(db, Sequence(sizes.vouchers) +
               "INSERT INTO TBB_DXPZ (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_DESC, FPZ_FX, "
               "FPZ_YEAR, FPZ_MON, FPZ_DAY, FPZ_USED) SELECT CAST(i AS VARCHAR(7)), '1', 'H001', "
               "CAST(i % " + QString::number(sizes.items) + " + 1 AS VARCHAR(8)), '01' || CAST(10001 + i % " +
               QString::number(to) + " AS VARCHAR(8)), (i % 997) + 0.5, '抵销', CAST(i % 2 + 1 AS VARCHAR(1)), "
               "2004, 3 - i % 2, 1, 0 FROM n");
  if (!transaction.commit()) throw std::runtime_error("commit failed");
  Exec(db, "ANALYZE");
}

double BareGroupBy(QSqlDatabase db, const Sizes& sizes) {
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
  if (rows != sizes.cells) throw std::runtime_error("the bare query saw the wrong number of cells");
  return timer.nsecsElapsed() / 1e6;
}

// The engine's own summation statement (members by prefix, items only), for the breakdown.
double MemberSums(QSqlDatabase db, const Sizes& sizes) {
  QElapsedTimer timer;
  timer.start();
  QString error;
  const auto sums = kq::ReadMemberSums(db, "H001", "B001", "01", {2004, 3, 0}, error);
  if (!error.isEmpty() || sums.size() != std::size_t(sizes.items)) throw std::runtime_error("member sums failed");
  return timer.nsecsElapsed() / 1e6;
}

// Milliseconds of opening, "合并" and saving; their sum is the end-to-end time.
struct Steps {
  double open = 0, consolidate = 0, save = 0;
  double total() const { return open + consolidate + save; }
};

Steps ConsolidateAndSave(QSqlDatabase db, bool writesBeforeSave) {
  Steps steps;
  QElapsedTimer timer;
  timer.start();
  kq::ReportOperation operation(db);
  operation.setWritesBeforeSave(writesBeforeSave);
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

void PrintHeader() {
  // Written out: printf pads by bytes, and the Chinese words take three bytes a character.
  std::printf("product     units  cells   bare ms  合并+保存  ratio      open     合并     sums     save"
              "  command  ratio peak MiB\n");
}

// Best of three rounds per size; the goal is a ratio of at most 1.30.
void Measure(const char* product, QSqlDatabase db, const Sizes& sizes) {
  if (const kq::Result<> created = kq::CreateReportSchema(db); !created)
    throw std::runtime_error(created.error().toStdString());
  PopulateReport(db, sizes);
  int units = 0;
  for (const int size : sizes.units) {
    AddUnits(db, sizes, units, size);
    units = size;
    BareGroupBy(db, sizes);  // warm the cache alike for both
    ResetPeakMemory();
    double bare = 1e300, sums = 1e300;
    Steps full{1e300, 0, 0};
    double command = 1e300;
    for (int round = 0; round < 3; ++round) {
      bare = std::min(bare, BareGroupBy(db, sizes));
      sums = std::min(sums, MemberSums(db, sizes));
      const Steps steps = ConsolidateAndSave(db, true);
      if (steps.total() < full.total()) full = steps;
      command = std::min(command, ConsolidateAndSave(db, false).total());
    }
    std::printf("%-10s %6d %6d %9.1f %10.1f %6.2f  %8.1f %8.1f %8.1f %8.1f %8.1f %6.2f %8.1f\n", product, units,
                sizes.cells, bare, full.total(), full.total() / bare, full.open, full.consolidate, sums, full.save,
                command, command / bare, PeakMemoryMiB());
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    const Sizes sizes = ParseSizes(app);
    PrintHeader();
    kq::bench::OnEachProduct("kq_bench",
                             [&sizes](const char* product, QSqlDatabase db) { Measure(product, db, sizes); });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "consolidate_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
