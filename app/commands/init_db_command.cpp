// "init-db": creates the report tables on the configured database (a SQLite file too, when it
// does not exist yet) and the current-period row.
// Safe to run again: existing tables and an existing period row are kept. With --demo it also
// fills the demo group (its rows replaced on every run).

#include <QDate>
#include <QSqlQuery>

#include "cli/console.h"
#include "commands/commands.h"
#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "env/database.h"
#include "schema/schema.h"

namespace kq::commands {

namespace {

// TBB_SYS holds one row; without one every window falls back to today's date anyway, so
// today's date is what a new database starts with.
QString EnsureSystemPeriod(const QSqlDatabase& db) {
  QSqlQuery query(db);
  const QString error = OpenQuery(query, QStringLiteral("SELECT COUNT(*) FROM TBB_SYS")).error();
  if (!error.isEmpty()) return error;
  if (query.next() && query.value(0).toInt() > 0) return {};
  const QDate today = QDate::currentDate();
  return ExecQuery(query,
                   QStringLiteral("INSERT INTO TBB_SYS (FSYS_YEAR, FSYS_MON, FSYS_DAY, FSYS_YEAREND) "
                                  "VALUES (?, ?, ?, ?)"),
                   {today.year(), today.month(), today.day(), QStringLiteral("N")}).error();
}

QString CreateTablesAndPeriod() {
  const QSqlDatabase db = ReportDatabase();
  const QString error = CreateReportSchema(db).error();
  return error.isEmpty() ? EnsureSystemPeriod(db) : error;
}

QString DemoSummaryText(const demo::DemoSummary& summary) {
  return QStringLiteral(
             "demo group: %1 units, %2 reports (base %3 %4, consolidated %5 of unit %6), %7 base figures "
             "for %8, %9 items, %10 vouchers with %11 lines")
      .arg(summary.units)
      .arg(summary.reports)
      .arg(demo::kDemoBalanceSheet, demo::kDemoIncomeStatement, demo::kDemoConsolidatedReport, demo::kParentUnit)
      .arg(summary.dataRows)
      .arg(demo::kDemoYear)
      .arg(summary.items)
      .arg(summary.vouchers)
      .arg(summary.voucherLines);
}

int RunInitDb(const cli::Arguments& arguments) {
  const bool withDemo = arguments.has(QStringLiteral("--demo"));
  QString error = CreateTablesAndPeriod();
  demo::DemoSummary summary;
  if (error.isEmpty() && withDemo) error = demo::CreateDemoGroup(ReportDatabase(), summary).error();
  if (!error.isEmpty()) return cli::Fail(cli::kCheckFailed, error);
  cli::PrintLine(QStringLiteral("report tables ready"));
  if (withDemo) cli::PrintLine(DemoSummaryText(summary));
  return cli::kDone;
}

}  // namespace

Command InitDbCommand() {
  return {{QStringLiteral("init-db"),
           QStringLiteral("create the report tables on the configured database; --demo also fills the demo group"),
           {{QStringLiteral("--demo"), QString(), cli::Presence::Optional,
             QStringLiteral("fill the demo group (its rows replaced on every run)")}}},
          Needs::NewReportDatabase,
          RunInitDb};
}

}  // namespace kq::commands
