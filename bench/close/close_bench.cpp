// "close --all --save" over the consolidating units of one report, in one process, against the
// sum of one "consolidate --save" process per unit, measured in the same run on SQLite and
// (when PGHOST is set) PostgreSQL; both through the built host program, as a user runs them.
// Group: --members member units "01" + 5 digits; --consolidating consolidating units: "01"
// (all members) and "011" + 3 digits, each the code prefix of about ten members; a base report
// of --cells cells, all of them items, and --vouchers voucher lines spread over the members.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "bench_database.h"
#include "env/database.h"
#include "env/settings.h"
#include "schema/schema.h"

namespace {

using kq::bench::Exec;
using kq::bench::Sequence;

// The defaults match those of the options in ParseSizes.
struct Sizes {
  int members = 200;
  int consolidating = 20;
  int cells = 100;
  int vouchers = 1000;
};

Sizes ParseSizes(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("close --all --save against single consolidate --save runs"));
  parser.addHelpOption();
  const QCommandLineOption members(QStringLiteral("members"), QStringLiteral("Member units (2000 for the full run)."),
                                   QStringLiteral("N"), QStringLiteral("200"));
  const QCommandLineOption consolidating(QStringLiteral("consolidating"),
                                         QStringLiteral("Consolidating units (200 for the full run)."),
                                         QStringLiteral("N"), QStringLiteral("20"));
  const QCommandLineOption cells(QStringLiteral("cells"), QStringLiteral("Cells and items of the report."),
                                 QStringLiteral("N"), QStringLiteral("100"));
  const QCommandLineOption vouchers(QStringLiteral("vouchers"), QStringLiteral("Voucher lines."), QStringLiteral("N"),
                                    QStringLiteral("1000"));
  parser.addOptions({members, consolidating, cells, vouchers});
  parser.process(app);
  // Every value goes through PositiveSize, which is given the option's first name to use in its
  // message.
  const auto positive = [&](const QCommandLineOption& option) {
    return kq::bench::PositiveSize(parser.value(option), option.names().first());
  };
  Sizes sizes{positive(members), positive(consolidating), positive(cells), positive(vouchers)};
  // Prefixes "011000".."011199" hold the members 0110001..0111999 ten by ten.
  if (sizes.members > 99999 || sizes.consolidating - 1 > (sizes.members + 9) / 10 || sizes.consolidating > 1000)
    throw std::runtime_error("--consolidating is at most one per ten members (and 1000)");
  return sizes;
}

// The consolidating units: "01" first, then the prefixes.
QStringList ConsolidatingUnits(const Sizes& sizes) {
  QStringList units{QStringLiteral("01")};
  // Zero-padded to three digits: i = 0 gives "011000" and i = 19 gives "011019".
  for (int i = 0; i < sizes.consolidating - 1; ++i) units << QStringLiteral("011%1").arg(i, 3, 10, QLatin1Char('0'));
  return units;
}

void Populate(QSqlDatabase db, const Sizes& sizes) {
  if (const kq::Result<> created = kq::CreateReportSchema(db); !created)
    throw std::runtime_error(created.error().toStdString());
  kq::Transaction transaction(db);
  for (const QString& unit : ConsolidatingUnits(sizes)) {
    // Each consolidating unit is a TBB_DW row tagged 'D'. All of them except "01" are also linked
    // to report H001 in TBB_HBDW.
    Exec(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES (?, '合并单位', 'D')", {unit});
    if (unit != u"01") Exec(db, "INSERT INTO TBB_HBDW (FHBB_NO, FHDW_NO) VALUES ('H001', ?)", {unit});
  }
  // The same count is passed for cells and items, so every cell of the base report is an item.
  kq::bench::AddConsolidatedReport(db, sizes.cells, sizes.cells, true);
  kq::bench::AddMemberUnits(db, 0, sizes.members, sizes.cells);
  const QString cells = QString::number(sizes.cells);
  // Line i of the sequence gets voucher number i, item i % cells + 1 and unit "01" followed by
  // 10001 + i % members. For example, with 100 cells and 200 members, i = 205 gives item 6 and
  // unit "0110006". The amount is (i % 997) + 0.5, the direction alternates between 1 and 2, and
  // every line is dated 2004-03-01 and not in use.
  Exec(db, Sequence(sizes.vouchers) +
               "INSERT INTO TBB_DXPZ (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_DESC, FPZ_FX, "
               "FPZ_YEAR, FPZ_MON, FPZ_DAY, FPZ_USED) SELECT CAST(i AS VARCHAR(7)), '1', 'H001', "
               "CAST(i % " + cells + " + 1 AS VARCHAR(8)), '01' || CAST(10001 + i % " + QString::number(sizes.members) +
               " AS VARCHAR(8)), (i % 997) + 0.5, '抵销', CAST(i % 2 + 1 AS VARCHAR(1)), 2004, 3, 1, 0 FROM n");
  if (!transaction.commit()) throw std::runtime_error("commit failed");
  // Statistics are refreshed after the commit, so the planner sees the populated tables.
  Exec(db, "ANALYZE");
}

void WriteSettings(const QString& path, const QStringList& lines) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the settings file");
  // The settings are written in GB18030 under a [Data] section, one KEY=value per line, ending
  // with a line break.
  file.write(QStringEncoder("GB18030")(QStringLiteral("[Data]\n") + lines.join(u'\n') + u'\n'));
}

// Milliseconds of one host run; it must end with `expected`.
double RunHost(const QString& ini, const QStringList& args, int expected = 0) {
  QElapsedTimer timer;
  timer.start();
  QProcess process;
  // The host is the built program whose path is fixed at compile time, and --ini comes before the
  // command as the host's usage requires.
  process.start(QStringLiteral(KQ_KQTYBB_PATH), QStringList{"--ini", ini} + args);
  // There is no timeout. A crash or any exit code other than `expected` throws, with the host's
  // stderr in the message.
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != expected)
    throw std::runtime_error(("kqtybb " + args.join(u' ') + ": " + QString::fromUtf8(process.readAllStandardError()))
                                 .toStdString());
  // The time includes process start, so every single run pays the host's startup once.
  return timer.nsecsElapsed() / 1e6;
}

void Measure(const char* product, QSqlDatabase db, const QString& ini, const Sizes& sizes) {
  Populate(db, sizes);
  // Both sides use the same period, saving and CSV output, so only the number of processes
  // differs.
  const QStringList common{"--period", "2004-03", "--save", "--no-fetch", "--format", "csv"};
  double singles = 0;
  // Every consolidating unit, "01" included, gets its own process. The close run comes after them,
  // on the same database the singles have already saved to.
  for (const QString& unit : ConsolidatingUnits(sizes))
    singles += RunHost(ini, QStringList{"consolidate", "--report", "H001", "--unit", unit} + common);
  const double close = RunHost(ini, QStringList{"close", "--report", "H001", "--all"} + common);
  // The last column is close time over the summed single times; the header states the goal.
  std::printf("%-10s %8d %6d %6d %12.1f %12.1f %6.2f\n", product, sizes.members, sizes.consolidating, sizes.cells,
              singles, close, close / singles);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    const Sizes sizes = ParseSizes(app);
    std::printf("product     members  units  cells  consolidate ms     close ms  ratio (goal <= 0.80)\n");
    QTemporaryDir dir;
    {
      QSqlDatabase sqlite = kq::bench::OpenSqlite("bench_sqlite", dir.filePath("bench.db"));
      WriteSettings(dir.filePath("sqlite.ini"), {"TYPE=sqlite", "DATABASE NAME=" + dir.filePath("bench.db")});
      Measure("SQLite", sqlite, dir.filePath("sqlite.ini"), sizes);
      sqlite.close();
    }
    // The SQLite pass always runs first; PostgreSQL runs only when PGHOST is set.
    if (qEnvironmentVariableIsSet("PGHOST")) {
      {
        QSqlDatabase admin = kq::bench::OpenPostgres("bench_admin", kq::bench::DefaultPostgresDatabase());
        // The bench database is dropped and created again from an administrative connection, so
        // each run starts from an empty database.
        Exec(admin, "DROP DATABASE IF EXISTS kq_close_bench");
        Exec(admin, "CREATE DATABASE kq_close_bench");
      }
      QSqlDatabase pg = kq::bench::OpenPostgres("bench_pg", "kq_close_bench");
      QString server = qEnvironmentVariable("PGHOST");
      // A set PGPORT is appended to the server as host:port.
      if (!qEnvironmentVariableIsEmpty("PGPORT")) server += u':' + qEnvironmentVariable("PGPORT");
      WriteSettings(dir.filePath("pg.ini"),
                    {"TYPE=pgsql", "SERVER NAME=" + server, "DATABASE NAME=kq_close_bench",
                     "USER NAME=" + qEnvironmentVariable("PGUSER"),
                     "PASSWORD=" + kq::ScramblePassword(qEnvironmentVariable("PGPASSWORD"))});
      Measure("PostgreSQL", pg, dir.filePath("pg.ini"), sizes);
      pg.close();
    } else {
      std::printf("PostgreSQL skipped: PGHOST is not set (run under pg_virtualenv)\n");
    }
  } catch (const std::exception& error) {
    // Any thrown error ends the bench with exit code 1. A failure in the SQLite pass also skips
    // PostgreSQL.
    std::fprintf(stderr, "close_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
