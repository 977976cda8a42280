// "audit": the check formulas of a consolidated report for a unit and period (or a range of
// periods) against the stored figures; prints every formula with its verdict. Exit status 0
// when every formula passed, 1 when one failed, 2 on an error.

#include <cstdio>
#include <map>
#include <optional>

#include "calc/audit/audit_run.h"
#include "command.h"
#include "env/database.h"
#include "operate/period_range.h"
#include "operate/report_definition.h"

namespace kq::app {
namespace {

constexpr const char* kAuditUsage = "audit --report R --unit U --period P";
constexpr int kFailed = 1;
constexpr int kError = 2;

std::optional<std::map<QString, QString>> ParseOptions(const QStringList& args) {
  std::map<QString, QString> options;
  // Words are read as name and value pairs; a name other than the three, a missing value or a
  // blank value refuses.
  for (qsizetype i = 0; i < args.size(); i += 2) {
    const QString& name = args[i];
    if ((name != u"--report" && name != u"--unit" && name != u"--period") || i + 1 >= args.size()) return std::nullopt;
    if (args[i + 1].trimmed().isEmpty()) return std::nullopt;
    options[name] = args[i + 1].trimmed();
  }
  // A repeated name overwrites its map entry, so "--report R --unit U --unit V" holds two names
  // and refuses.
  if (options.size() != 3) return std::nullopt;
  return options;
}

int Error(const QString& message) {
  std::fprintf(stderr, "%s\n", message.toUtf8().constData());
  return kError;
}

int AuditOpened(const QString& report, const QString& unit, const QString& periodText) {
  const std::optional<ReportDefinition> definition = ReadReportDefinition(ReportDatabase(), report);
  if (!definition) return Error(QStringLiteral("报表%1不存在").arg(report));
  const PeriodRangeParse periods = ParsePeriodRange(definition->kind, periodText);
  if (!periods.error.isEmpty()) return Error(periods.error);
  // Stays true only while every period passes; the AND comes after Run, so every later period is
  // still run and printed after one has failed.
  bool passed = true;
  for (const CurrentPeriod& period : periods.periods) {
    const PeriodKey key = KeyOfPeriod(definition->kind, period);
    AuditRun book;
    book.SetMode(AuditMode::Consolidated);
    book.SetPeriod(0, QString::number(key.year), QString::number(key.day), QString::number(key.month));
    passed = book.Run({report}, {}, {unit}) && passed;
    // An error from the run stops the loop at once with exit 2, and the periods after it are not
    // printed.
    if (!book.lastError().isEmpty()) return Error(book.lastError());
    for (const QString& line : book.fullReport()) std::printf("%s\n", line.toUtf8().constData());
  }
  return passed ? 0 : kFailed;
}

int RunAuditCommand(const QStringList& args) {
  const std::optional<std::map<QString, QString>> options = ParseOptions(args);
  if (!options) {
    std::fprintf(stderr, "usage: kqtybb [--ini PATH] %s\n", kAuditUsage);
    return kError;
  }
  // The database is opened only after the options are accepted, and it is closed whatever
  // AuditOpened returned.
  if (!OpenReportDatabase()) return kError;  // the failure has been reported
  const int code = AuditOpened(options->at("--report"), options->at("--unit"), options->at("--period"));
  CloseReportDatabase();
  return code;
}

}  // namespace
}  // namespace kq::app

KQ_COMMAND("audit", kq::app::kAuditUsage, kq::app::RunAuditCommand);
