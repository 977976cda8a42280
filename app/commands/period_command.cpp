// "period": the year, month and day that a period token selects in the rows of a consolidated
// report, seen from a report of the given kind operated at the given period.

#include "calc/period.h"
#include "calc/period_text.h"
#include "cli/console.h"
#include "commands/commands.h"
#include "env/database.h"
#include "operate/report_definition.h"

namespace kq::commands {

namespace {

// Checks run in a fixed order: the kind, then --at, then the report's existence. Each of these is
// refused with kRefused. Only a failure inside ResolvePeriod returns kCheckFailed.
int RunPeriod(const cli::Arguments& arguments) {
  const QString kindCode = arguments.value(QStringLiteral("--kind"));
  const std::optional<ReportKind> kind = ReportKindFromCode(kindCode);
  // Being a recognised kind code is not enough. The code must also be a single character, so a
  // longer text is refused here too.
  if (!kind || kindCode.size() != 1)
    return cli::Fail(cli::kRefused, QStringLiteral("时间类别“%1”无效，应为 N、J、Y、X、Z 或 R").arg(kindCode));
  // The same --at text is read according to the kind just checked; the help text gives 2004-03 and
  // 2004-Q1 as examples. A missing period carries the parser's own error text.
  const PeriodTextParse at = ParsePeriodText(*kind, arguments.value(QStringLiteral("--at")));
  if (!at.period) return cli::Fail(cli::kRefused, at.error);
  const QString report = arguments.value(QStringLiteral("--report"));
  // The definition is only tested for existence. ResolvePeriod receives the raw --report text, not
  // the definition.
  if (!ReadReportDefinition(ReportDatabase(), report))
    return cli::Fail(cli::kRefused, QStringLiteral("报表[ %1 ]不存在.").arg(report));

  // The token is resolved against the report's rows, as seen from an operated report of this kind
  // and period.
  const PeriodResolution resolved =
      ResolvePeriod(report, arguments.positional(QStringLiteral("TOKEN")), OperatedPeriod{*kind, *at.period});
  if (!resolved.ok()) return cli::Fail(cli::kCheckFailed, resolved.error);
  // Each part of the selection is printed through its text().
  cli::PrintLine(
      QStringLiteral("year=%1 month=%2 day=%3")
          .arg(resolved.selection->year.text(), resolved.selection->month.text(), resolved.selection->day.text()));
  return cli::kDone;
}

}  // namespace

// Three required options and one positional TOKEN. It needs an existing report database.
Command PeriodCommand() {
  return {{QStringLiteral("period"),
           QStringLiteral("the year, month and day a period token selects"),
           {{QStringLiteral("--report"), QStringLiteral("REPORT"), cli::Presence::Required,
             QStringLiteral("the consolidated report whose rows the token reads")},
            {QStringLiteral("--kind"), QStringLiteral("N|J|Y|X|Z|R"), cli::Presence::Required,
             QStringLiteral("the kind of the operated report")},
            {QStringLiteral("--at"), QStringLiteral("PERIOD"), cli::Presence::Required,
             QStringLiteral("the operated period, written for that kind (2004-03, 2004-Q1, ...)")}},
           {{QStringLiteral("TOKEN"), cli::Count::One, QStringLiteral("the period token (BN, SY, [20040300], ...)")}}},
          Needs::ReportDatabase,
          RunPeriod};
}

}  // namespace kq::commands
