// "fetch": runs a data-fetch expression (database code "." source code "(" arguments ")")
// through the dictionary of the report database and prints its value; with --sql also the
// statements with their kind and connection key, and the shape of the fetch. Tokens such as
// BN in the expression are relative to the period in force. An outside dictionary's fetch is
// run by its plugin.

#include "cli/console.h"
#include "commands/commands.h"
#include "commands/date_range_option.h"
#include "fetch/fetch_engine.h"
#include "fetch/fetch_executor.h"
#include "fetch/value_evaluator.h"

namespace kq::commands {

namespace {

int RunFetchCommand(const cli::Arguments& arguments) {
  const Result<DateRange> dates = DateRangeOf(arguments);
  if (!dates) return cli::Fail(cli::kRefused, dates.error());
  FetchEngine engine;
  engine.SetDateRange(dates->from, dates->to);
  const int built = engine.BuildFetch(arguments.positional(QStringLiteral("EXPRESSION")));
  if (built != kFetchBuilt && built != kFetchExternal) {
    return cli::Fail(cli::kCheckFailed,
                     QStringLiteral("取数公式不能执行：未知的数据库或来源、错误的期间参数，或连接不上数据库") +
                         (engine.LastFailure().isEmpty() ? QString() : QStringLiteral("\n") + engine.LastFailure()));
  }
  if (arguments.has(QStringLiteral("--sql"))) {
    for (const FetchStatement& statement : engine.Statements()) cli::PrintLine(statement.Line());
    for (const FetchShape& shape : engine.Shapes()) cli::PrintLine(shape.Line());
  }
  const FetchOutcome outcome = kq::RunFetch(engine);
  if (!outcome.error.isEmpty()) return cli::Fail(cli::kCheckFailed, outcome.error);
  cli::PrintLine(ValueText(outcome.value));
  return cli::kDone;
}

}  // namespace

Command FetchCommand() {
  return {{QStringLiteral("fetch"),
           QStringLiteral("a data-fetch expression run through the report database's dictionary"),
           {DateRangeOption(),
            {QStringLiteral("--sql"), QString(), cli::Presence::Optional,
             QStringLiteral("also print the statements and the shape of the fetch")}},
           {{QStringLiteral("EXPRESSION"), cli::Count::Words,
             QStringLiteral("database.source(arguments); several words are joined by blanks")}}},
          Needs::ReportDatabase,
          RunFetchCommand};
}

}  // namespace kq::commands
