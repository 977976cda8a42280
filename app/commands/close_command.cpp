// "close": the group close of a consolidated report, "合并" for every consolidating unit (or
// those of --units) and each period asked for, sub-groups before their parents, each unit and
// period audited and balance-checked in a transaction of its own and stored with --save.
// Progress goes to stderr; the result is one line per unit and period.

#include <QStringList>

#include "cli/console.h"
#include "cli/text_table.h"
#include "commands/commands.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "env/messages.h"
#include "operate/consolidation_queries.h"
#include "operate/group_close.h"
#include "operate/period_range.h"
#include "operate/report_operation.h"

namespace kq::commands {

namespace {

using cli::Fail;

// Announces each unit and period on stderr before it starts, counting from 1: done 0 of total 6
// prints "[1/6] unit period".
class StderrProgress : public CloseProgress {
 public:
  void Starting(int done, int total, const QString& unit, const QString& period) override {
    cli::Note(QStringLiteral("[%1/%2] %3 %4").arg(done + 1).arg(total).arg(unit, period));
  }
  // Always false: the command line gives no way to stop a run partway through.
  bool Cancelled() override { return false; }
};

// Eight fields in the order of both headers. A line with an error leaves passed, failed and
// balance blank and shows the error as its result; a line without one shows 完成. The time is shown
// in both cases.
QStringList LineFields(const CloseLine& line) {
  return {line.unit,
          line.unitName,
          line.period,
          line.error.isEmpty() ? QString::number(line.checksPassed) : QString(),
          line.error.isEmpty() ? QString::number(line.checksFailed) : QString(),
          line.error.isEmpty() ? BalanceVerdictText(line.balance) : QString(),
          QString::number(line.milliseconds),
          line.error.isEmpty() ? QStringLiteral("完成") : line.error};
}

// CSV uses plain English column names; the table uses the Chinese titles below.
QString ResultText(const std::vector<CloseLine>& lines, bool csv) {
  if (csv) {
    QString text = cli::CsvLine({"unit", "name", "period", "passed", "failed", "balance", "ms", "result"});
    for (const CloseLine& line : lines) text += cli::CsvLine(LineFields(line));
    return text;
  }
  std::vector<cli::TableRow> rows{{{QStringLiteral("单位")},
                                   {QStringLiteral("名称")},
                                   {QStringLiteral("期间")},
                                   {QStringLiteral("通过"), cli::Align::Right},
                                   {QStringLiteral("未通过"), cli::Align::Right},
                                   {QStringLiteral("平衡检查")},
                                   {QStringLiteral("用时ms"), cli::Align::Right},
                                   {QStringLiteral("结果")}}};
  for (const CloseLine& line : lines) {
    const QStringList fields = LineFields(line);
    cli::TableRow row;
    for (int i = 0; i < fields.size(); ++i) {
      // Fields 3, 4 and 6 are passed, failed and ms, right-aligned like their titles.
      const bool number = i == 3 || i == 4 || i == 6;
      row.push_back({fields[i], number ? cli::Align::Right : cli::Align::Left});
    }
    rows.push_back(std::move(row));
  }
  return cli::TableText(rows);
}

int RunClose(const cli::Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  const QString report = arguments.value(QStringLiteral("--report"));
  // Split at commas with empty pieces dropped, so "A,,B," gives A and B.
  const QStringList units = arguments.value(QStringLiteral("--units")).split(u',', Qt::SkipEmptyParts);
  // Prepared before the periods are parsed, because the period text is read with the report's
  // kind.
  Result<GroupClose> close = GroupClose::Prepare(db, report, units);
  if (!close) return Fail(cli::kRefused, close.error());
  const PeriodRangeParse periods = ParsePeriodRange(close->definition().kind, arguments.value(QStringLiteral("--period")));
  if (!periods.error.isEmpty()) return Fail(cli::kRefused, periods.error);
  // The mark is stored as soon as --subgroups is given, even without --save; any value other than
  // consolidated counts as members.
  if (arguments.has(QStringLiteral("--subgroups"))) {
    const SubgroupFigures figures = arguments.value(QStringLiteral("--subgroups")) == u"consolidated"
                                        ? SubgroupFigures::Consolidated
                                        : SubgroupFigures::Members;
    if (Result<> stored = StoreSubgroupMark(db, close->definition().number, figures); !stored)
      return Fail(cli::kCheckFailed, stored.error());
    // Prepared again so that the run is built with the mark just stored.
    close = GroupClose::Prepare(db, report, units);
    if (!close) return Fail(cli::kRefused, close.error());
  }
  // A report without consolidation items is refused with a warning and exit kCheckFailed before
  // any unit runs.
  const Result<std::vector<ItemMapping>> items = ReadConsolidationItems(db, close->definition().number);
  if (!items) return Fail(cli::kCheckFailed, items.error());
  if (items->empty()) {
    ShowWarning(QString::fromUtf8(kNoItemsCaption), QString::fromUtf8(kNoItemsMessage));
    return cli::kCheckFailed;
  }
  close->setRunsFetches(!arguments.has(QStringLiteral("--no-fetch")));
  StderrProgress progress;
  // Writes only with --save. The result holds one line per unit and period, and a failure is
  // carried in its line's error.
  const std::vector<CloseLine> lines = close->Run(periods.periods, arguments.has(QStringLiteral("--save")), &progress);
  cli::Print(ResultText(lines, WantsCsv(arguments)));
  // Lines that failed to run give kPartlyDone when some others ran and kCheckFailed when all
  // failed: 1 error in 3 lines is kPartlyDone, 3 in 3 is kCheckFailed. Only when every line ran do
  // failed checks or an unbalanced verdict decide, giving kCheckFailed, and otherwise kDone; no
  // lines at all gives kDone.
  const auto failedToRun = std::count_if(lines.begin(), lines.end(), [](const CloseLine& l) { return !l.error.isEmpty(); });
  if (failedToRun > 0) return failedToRun < qsizetype(lines.size()) ? cli::kPartlyDone : cli::kCheckFailed;
  const bool checksFailed = std::any_of(lines.begin(), lines.end(), [](const CloseLine& l) {
    return l.checksFailed > 0 || l.balance == BalanceVerdict::Unbalanced;
  });
  return checksFailed ? cli::kCheckFailed : cli::kDone;
}

}  // namespace

// Needs::ReportDatabase makes the command line open the database before RunClose and close it
// afterwards.
Command CloseCommand() {
  return {{QStringLiteral("close"),
           QStringLiteral("group close: \"合并\" of every consolidating unit, sub-groups first, audited; --save stores"),
           {ReportOption(),
            PeriodOption(),
            {QStringLiteral("--units"), QStringLiteral("U1,U2"), cli::Presence::OneOf,
             QStringLiteral("the consolidating units to close (their sub-groups are not added)")},
            {QStringLiteral("--all"), QString(), cli::Presence::OneOf,
             QStringLiteral("every consolidating unit of the report")},
            {QStringLiteral("--save"), QString(), cli::Presence::Optional,
             QStringLiteral("store each unit's figures; without it nothing is written")},
            {QStringLiteral("--subgroups"),
             QString(),
             cli::Presence::Optional,
             QStringLiteral("mark the report (stored): a parent takes a sub-group by its members' base figures "
                            "(members, the default) or by the sub-group's consolidated figures"),
             {QStringLiteral("members"), QStringLiteral("consolidated")}},
            FormatOption(),
            {QStringLiteral("--no-fetch"), QString(), cli::Presence::Optional,
             QStringLiteral("leave the fetch calls unrun, for a run without the ledgers")}}},
          Needs::ReportDatabase,
          RunClose};
}

}  // namespace kq::commands
