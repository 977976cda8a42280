// "period --report REPORT --kind KIND --at PERIOD TOKEN": the year, month and day that TOKEN
// selects in the rows of REPORT, seen from a report of kind KIND operated at PERIOD.

#include <cstdio>
#include <map>
#include <optional>

#include "calc/period.h"
#include "calc/period_text.h"
#include "command.h"
#include "env/database.h"

namespace {

// Serves as the text printed after "usage:" on bad arguments and as the usage line given to
// KQ_COMMAND.
constexpr const char* kUsage = "period --report REPORT --kind N|J|Y|X|Z|R --at PERIOD TOKEN";

struct PeriodArguments {
  QString report;
  QString kind;
  QString at;
  QString token;
};

// Options may come in any order around the single token, and a repeated option keeps its last
// value, so "--at 1 --at 2" yields 2. Returns nullopt when an option lacks its value, any of the
// three is absent, or there is not exactly one positional argument.
std::optional<PeriodArguments> ParseArguments(const QStringList& args) {
  std::map<QString, QString> options;
  QStringList positional;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--report") || arg == QLatin1String("--kind") || arg == QLatin1String("--at")) {
      if (i + 1 >= args.size()) return std::nullopt;
      options[arg] = args[++i];
    } else {
      positional << arg;
    }
  }
  // The map counts distinct names, so three entries means each of --report, --kind and --at was
  // given.
  if (options.size() != 3 || positional.size() != 1) return std::nullopt;
  return PeriodArguments{options["--report"], options["--kind"], options["--at"], positional.front()};
}

int Fail(const QString& message) {
  std::fprintf(stderr, "%s\n", message.toUtf8().constData());
  return 1;
}

int RunPeriod(const QStringList& args) {
  const std::optional<PeriodArguments> arguments = ParseArguments(args);
  if (!arguments) {
    std::fprintf(stderr, "usage: kqtybb [--ini PATH] %s\n", kUsage);
    return 2;
  }
  const std::optional<kq::ReportKind> kind = kq::ReportKindFromCode(arguments->kind);
  // Besides naming a known kind, the code must be exactly one character long.
  if (!kind || arguments->kind.size() != 1) {
    return Fail(QStringLiteral("时间类别“%1”无效，应为 N、J、Y、X、Z 或 R").arg(arguments->kind));
  }
  // The --at text is read with the chosen kind before the database opens, so a bad period fails
  // without a connection.
  const kq::PeriodTextParse at = kq::ParsePeriodText(*kind, arguments->at);
  if (!at.period) return Fail(at.error);
  if (!kq::OpenReportDatabase()) return 1;  // the failure has been reported

  const kq::PeriodResolution resolved =
      kq::ResolvePeriod(arguments->report, arguments->token, kq::OperatedPeriod{*kind, *at.period});
  // Closed before the result is checked, so the connection ends on success and on failure alike.
  kq::CloseReportDatabase();
  if (!resolved.ok()) return Fail(resolved.error);
  std::printf("year=%s month=%s day=%s\n", resolved.selection->year.text().toUtf8().constData(),
              resolved.selection->month.text().toUtf8().constData(),
              resolved.selection->day.text().toUtf8().constData());
  return 0;
}

}  // namespace

KQ_COMMAND("period", kUsage, RunPeriod);
