// "fetch [--period FROM[:TO]] [--sql] EXPRESSION": runs a data-fetch expression (database
// code "." source code "(" arguments ")") through the dictionary of the report database and
// prints its value; with --sql also the statements with their kind and connection key, and
// the shape of the fetch. The period in force defaults to the current month; tokens such as
// BN in the expression are relative to it. Exit 0 fetched, 1 failed, 2 usage.

#include <cstdio>
#include <optional>

#include "command.h"
#include "env/database.h"
#include "fetch/fetch_engine.h"
#include "fetch/fetch_executor.h"
#include "fetch/value_evaluator.h"

namespace {

constexpr const char* kUsage = "fetch [--period YYYY-MM-DD[:YYYY-MM-DD]] [--sql] EXPRESSION";

struct FetchArguments {
  QDate from;
  QDate to;
  bool sql = false;
  QString expression;
};

std::optional<FetchArguments> ParseArguments(const QStringList& args) {
  FetchArguments parsed;
  const QDate today = QDate::currentDate();
  parsed.from = QDate(today.year(), today.month(), 1);
  parsed.to = QDate(today.year(), today.month(), today.daysInMonth());
  QStringList words;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--sql")) {
      parsed.sql = true;
    } else if (args[i] == QLatin1String("--period")) {
      if (i + 1 >= args.size()) return std::nullopt;
      const QStringList dates = args[++i].split(QLatin1Char(':'));
      parsed.from = QDate::fromString(dates.front(), Qt::ISODate);
      parsed.to = dates.size() > 1 ? QDate::fromString(dates[1], Qt::ISODate) : parsed.from;
      if (dates.size() > 2 || !parsed.from.isValid() || !parsed.to.isValid()) return std::nullopt;
    } else {
      words << args[i];
    }
  }
  if (words.isEmpty()) return std::nullopt;
  parsed.expression = words.join(QLatin1Char(' '));
  return parsed;
}

void Print(FILE* stream, const QString& text) { std::fprintf(stream, "%s\n", text.toUtf8().constData()); }

int RunFetchCommand(const QStringList& args) {
  const std::optional<FetchArguments> arguments = ParseArguments(args);
  if (!arguments) {
    std::fprintf(stderr, "usage: kqtybb [--ini PATH] %s\n", kUsage);
    return 2;
  }
  if (!kq::OpenReportDatabase()) return 1;  // the failure has been reported
  kq::FetchEngine engine;
  engine.SetDateRange(arguments->from, arguments->to);
  const int built = engine.BuildFetch(arguments->expression);
  if (built == kq::kFetchExternal) {
    Print(stderr, QStringLiteral("数据库的取数字典是外部字典，不能在这里取数"));
    return 1;
  }
  if (built != kq::kFetchBuilt) {
    Print(stderr, QStringLiteral("取数公式不能执行：未知的数据库或来源、错误的期间参数，或连接不上数据库"));
    return 1;
  }
  if (arguments->sql) {
    for (const kq::FetchStatement& statement : engine.Statements()) Print(stdout, statement.Line());
    for (const kq::FetchShape& shape : engine.Shapes()) Print(stdout, shape.Line());
  }
  const kq::FetchOutcome outcome = kq::RunFetch(engine);
  if (!outcome.error.isEmpty()) {
    Print(stderr, outcome.error);
    return 1;
  }
  Print(stdout, kq::ValueText(outcome.value));
  return 0;
}

}  // namespace

KQ_COMMAND("fetch", kUsage, RunFetchCommand);
