// "dict-expr [--dialect L] [--sql] [--period FROM[:TO]] TEXT": parses TEXT in the data-fetch
// dictionary's expression language and prints its value (a string expression, as names and
// paths are evaluated) or, with --sql, the SQL text of it as a row filter. No dictionary is
// loaded, so field, parameter and object references are unknown symbols.

#include <cstdio>
#include <optional>

#include "command.h"
#include "fetch/dict_parser.h"

namespace {

constexpr const char* kUsage = "dict-expr [--dialect L] [--sql] [--period YYYY-MM-DD[:YYYY-MM-DD]] TEXT";

struct DictExprArguments {
  QChar dialect = QLatin1Char(' ');
  bool sql = false;
  QDate from;
  QDate to;
  QString text;
};

std::optional<DictExprArguments> ParseArguments(const QStringList& args) {
  DictExprArguments parsed;
  const QDate today = QDate::currentDate();
  parsed.from = QDate(today.year(), today.month(), 1);
  parsed.to = QDate(today.year(), today.month(), today.daysInMonth());
  QStringList words;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--sql")) {
      parsed.sql = true;
    } else if (arg == QLatin1String("--dialect")) {
      if (i + 1 >= args.size() || args[i + 1].size() > 1) return std::nullopt;
      const QString letter = args[++i].toUpper();
      parsed.dialect = letter.isEmpty() ? QLatin1Char(' ') : letter[0];
    } else if (arg == QLatin1String("--period")) {
      if (i + 1 >= args.size()) return std::nullopt;
      const QStringList dates = args[++i].split(QLatin1Char(':'));
      parsed.from = QDate::fromString(dates.front(), Qt::ISODate);
      parsed.to = dates.size() > 1 ? QDate::fromString(dates[1], Qt::ISODate) : parsed.from;
      if (dates.size() > 2 || !parsed.from.isValid() || !parsed.to.isValid()) return std::nullopt;
    } else {
      words << arg;
    }
  }
  if (words.isEmpty()) return std::nullopt;
  parsed.text = words.join(QLatin1Char(' '));
  return parsed;
}

void Print(FILE* stream, const QString& text) { std::fprintf(stream, "%s\n", text.toUtf8().constData()); }

int RunDictExpr(const QStringList& args) {
  const std::optional<DictExprArguments> arguments = ParseArguments(args);
  if (!arguments) {
    std::fprintf(stderr, "usage: kqtybb [--ini PATH] %s\n", kUsage);
    return 2;
  }
  std::unique_ptr<kq::SourceDialect> dialect = kq::MakeDialect(arguments->dialect);
  if (!dialect) {
    Print(stderr, QStringLiteral("数据库类型“%1”没有SQL方言").arg(arguments->dialect));
    return 1;
  }
  kq::DictParser parser;
  parser.SetDialect(std::move(dialect));
  parser.SetDateRange(arguments->from, arguments->to);
  const kq::TokenPtr tree =
      arguments->sql ? parser.ParseCondition(arguments->text) : parser.ParseStringExpr(arguments->text);
  if (!tree) {
    Print(stderr, QStringLiteral("%1（位置 %2）").arg(parser.LastErrorText()).arg(parser.LastErrorPos()));
    return 1;
  }
  Print(stdout, arguments->sql ? parser.ConditionSql(tree.get()) : parser.EvalValue(tree.get()));
  return 0;
}

}  // namespace

KQ_COMMAND("dict-expr", kUsage, RunDictExpr);
