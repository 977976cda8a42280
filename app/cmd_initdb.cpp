// init-db: creates the report tables on the configured database and the current-period row.
// Safe to run again: existing tables and an existing period row are kept.
// init-db --demo: also fills the demo group (its rows replaced on every run).

#include <QDate>
#include <QSqlQuery>
#include <cstdio>

#include "command.h"
#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "env/database.h"
#include "schema/schema.h"

namespace kq::app {
namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "kqtybb init-db: %s\n", message.toLocal8Bit().constData());
  return 1;
}

// TBB_SYS holds one row; without one every window falls back to today's date anyway, so
// today's date is what a new database starts with.
QString EnsureSystemPeriod(const QSqlDatabase& db) {
  QSqlQuery query(db);
  const QString error = OpenQuery(query, QStringLiteral("SELECT COUNT(*) FROM TBB_SYS"));
  if (!error.isEmpty()) return error;
  if (query.next() && query.value(0).toInt() > 0) return {};
  const QDate today = QDate::currentDate();
  return ExecQuery(query,
                   QStringLiteral("INSERT INTO TBB_SYS (FSYS_YEAR, FSYS_MON, FSYS_DAY, FSYS_YEAREND) "
                                  "VALUES (?, ?, ?, ?)"),
                   {today.year(), today.month(), today.day(), QStringLiteral("N")});
}

QString CreateTablesAndPeriod() {
  const QSqlDatabase db = ReportDatabase();
  const QString error = CreateReportSchema(db);
  return error.isEmpty() ? EnsureSystemPeriod(db) : error;
}

void PrintDemoSummary(const demo::DemoSummary& summary) {
  std::printf("demo group: %d units, %d reports (base %s %s, consolidated %s of unit %s), %d base figures for %d, "
              "%d items, %d vouchers with %d lines\n",
              summary.units, summary.reports, qPrintable(demo::kDemoBalanceSheet),
              qPrintable(demo::kDemoIncomeStatement), qPrintable(demo::kDemoConsolidatedReport),
              qPrintable(demo::kParentUnit), summary.dataRows, demo::kDemoYear, summary.items, summary.vouchers,
              summary.voucherLines);
}

int RunInitDb(const QStringList& args) {
  const bool withDemo = args == QStringList{QStringLiteral("--demo")};
  if (!args.isEmpty() && !withDemo) return Fail(QStringLiteral("unexpected argument %1").arg(args.first()));
  if (!OpenReportDatabase()) return Fail(QStringLiteral("the report database cannot be opened"));
  QString error = CreateTablesAndPeriod();
  demo::DemoSummary summary;
  if (error.isEmpty() && withDemo) error = demo::CreateDemoGroup(ReportDatabase(), summary);
  CloseReportDatabase();
  if (!error.isEmpty()) return Fail(error);
  std::printf("report tables ready\n");
  if (withDemo) PrintDemoSummary(summary);
  return 0;
}

}  // namespace

KQ_COMMAND("init-db",
           "init-db [--demo]     create the report tables on the configured database; --demo also fills "
           "the demo group",
           RunInitDb);

}  // namespace kq::app
