/*
 * Runs the show and consolidate commands from the command line. Arguments are parsed into options
 * and the report database is opened. For each period in the parsed range, a fresh ReportOperation
 * opens the report and, for consolidate, runs the chosen mode. It saves when asked and prints the
 * report as a table or CSV. The first failure ends the loop and decides the exit code, and the
 * database is closed in every case after a good parse.
 */
#include "operate/report_command.h"

#include <cstdio>
#include <map>
#include <optional>

#include "env/database.h"
#include "env/messages.h"
#include "operate/period_range.h"
#include "operate/report_operation.h"
#include "operate/report_printout.h"

namespace kq {

namespace {

enum class Mode { Sum, Eliminate, Full };

struct Arguments {
  QString report;
  QString unit;
  QString period;
  Mode mode = Mode::Full;
  bool save = false;
  bool csv = false;
};

// Each flag except --save takes the next argument as its value, and a repeated flag keeps its last
// value. An unknown flag, --save or --mode under show, a flag at the end with no value, or a
// missing report, unit or period each give nullopt, which the caller prints as usage.
std::optional<Arguments> Parse(ReportCommand command, const QStringList& args) {
  std::map<QString, QString> options;
  bool save = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    const bool consolidating = command == ReportCommand::Consolidate;
    if (consolidating && arg == u"--save") {
      save = true;
    } else if (arg == u"--report" || arg == u"--unit" || arg == u"--period" || arg == u"--format" ||
               (consolidating && arg == u"--mode")) {
      if (i + 1 >= args.size()) return std::nullopt;
      options[arg] = args[++i];
    } else {
      return std::nullopt;
    }
  }
  if (!options.contains("--report") || !options.contains("--unit") || !options.contains("--period"))
    return std::nullopt;
  // Mode and csv start as placeholders and are set from --mode and --format below.
  Arguments arguments{options["--report"], options["--unit"], options["--period"], Mode::Full, save, false};
  const QString format = options.contains("--format") ? options["--format"] : QStringLiteral("table");
  if (format != u"table" && format != u"csv") return std::nullopt;
  arguments.csv = format == u"csv";
  const QString mode = options.contains("--mode") ? options["--mode"] : QStringLiteral("full");
  // A mode or format outside the listed words is a usage error, never a fallback to the default.
  if (mode == u"sum") arguments.mode = Mode::Sum;
  else if (mode == u"eliminate") arguments.mode = Mode::Eliminate;
  else if (mode != u"full") return std::nullopt;
  return arguments;
}

int Fail(const QString& message) {
  std::fprintf(stderr, "%s\n", message.toUtf8().constData());
  return 1;
}

bool Run(ReportOperation& operation, Mode mode) {
  switch (mode) {
    case Mode::Sum: return operation.RunSummation();
    case Mode::Eliminate: return operation.RunElimination();
    case Mode::Full: return operation.RunConsolidation();
  }
  // Reached only by a Mode value outside the enumerators.
  return false;
}

int RunOpened(ReportCommand command, const Arguments& arguments) {
  const std::optional<ReportDefinition> definition = ReadReportDefinition(ReportDatabase(), arguments.report);
  if (!definition) return Fail(QString::fromUtf8(kUnreadableReportMessage));
  const PeriodRangeParse periods = ParsePeriodRange(definition->kind, arguments.period);
  if (!periods.error.isEmpty()) return Fail(periods.error);
  // A consolidation without items is refused before any period is opened, with the same warning
  // the operation itself shows.
  if (command == ReportCommand::Consolidate && ReadConsolidationItems(ReportDatabase(), arguments.report).empty()) {
    ShowWarning(QString::fromUtf8(kNoItemsCaption), QString::fromUtf8(kNoItemsMessage));
    return 1;
  }
  bool first = true;
  for (const CurrentPeriod& period : periods.periods) {
    // A new operation for each period, so each period opens from what is stored; its destructor
    // drops the work table if a run made one.
    ReportOperation operation(ReportDatabase());
    operation.setStoresSummedRows(false);
    if (const QString error = operation.Open(arguments.report, arguments.unit, period); !error.isEmpty())
      return Fail(error);
    if (command == ReportCommand::Consolidate && !Run(operation, arguments.mode))
      return operation.lastError().isEmpty() ? 1 : Fail(operation.lastError());
    if (arguments.save) {
      if (const QString error = operation.SaveReportData(); !error.isEmpty()) return Fail(error);
    }
    const QString text = arguments.csv ? ReportCsvText(operation) : ReportTableText(operation);
    // Prints nothing before the first period's text and a blank line before each later one.
    std::fputs((first ? QString() : QStringLiteral("\n")).toUtf8().constData(), stdout);
    std::fputs(text.toUtf8().constData(), stdout);
    first = false;
  }
  return 0;
}

}  // namespace

int RunReportCommand(ReportCommand command, const QStringList& args) {
  const std::optional<Arguments> arguments = Parse(command, args);
  if (!arguments) {
    std::fprintf(stderr, "usage: kqtybb [--ini PATH] %s\n",
                 command == ReportCommand::Show ? kShowUsage : kConsolidateUsage);
    return 2;
  }
  if (!OpenReportDatabase()) return 1;  // the failure has been reported
  const int code = RunOpened(command, *arguments);
  CloseReportDatabase();
  return code;
}

}  // namespace kq
