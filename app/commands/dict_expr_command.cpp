// "dict-expr": parses a text in the data-fetch dictionary's expression language and prints
// its value (a string expression, as names and paths are evaluated) or, with --sql, the SQL
// text of it as a row filter. No dictionary is loaded, so field, parameter and object
// references are unknown symbols.

#include "cli/console.h"
#include "commands/commands.h"
#include "commands/date_range_option.h"
#include "fetch/dict_parser.h"

namespace kq::commands {

namespace {

int RunDictExpr(const cli::Arguments& arguments) {
  const Result<DateRange> dates = DateRangeOf(arguments);
  if (!dates) return cli::Fail(cli::kRefused, dates.error());
  const QString letter = arguments.value(QStringLiteral("--dialect")).toUpper();
  if (letter.size() > 1) return cli::Fail(cli::kRefused, QStringLiteral("--dialect takes one letter: %1").arg(letter));
  const QChar code = letter.isEmpty() ? QLatin1Char(' ') : letter.front();
  std::unique_ptr<SourceDialect> dialect = MakeSourceDialect(code);
  if (!dialect) return cli::Fail(cli::kCheckFailed, QStringLiteral("数据库类型“%1”没有SQL方言").arg(code));
  DictParser parser;
  parser.SetDialect(std::move(dialect));
  parser.SetDateRange(dates->from, dates->to);
  const bool sql = arguments.has(QStringLiteral("--sql"));
  const QString text = arguments.positional(QStringLiteral("TEXT"));
  const TokenPtr tree = sql ? parser.ParseCondition(text) : parser.ParseStringExpr(text);
  if (!tree)
    return cli::Fail(cli::kCheckFailed,
                     QStringLiteral("%1（位置 %2）").arg(parser.LastErrorText()).arg(parser.LastErrorPos()));
  cli::PrintLine(sql ? parser.ConditionSql(tree.get()) : parser.EvalValue(tree.get()));
  return cli::kDone;
}

}  // namespace

Command DictExprCommand() {
  return {{QStringLiteral("dict-expr"),
           QStringLiteral("a data-fetch dictionary expression: its value, or with --sql its SQL as a row filter"),
           {{QStringLiteral("--dialect"), QStringLiteral("L"), cli::Presence::Optional,
             QStringLiteral("the source database's SQL dialect by its letter (O, M, Y, ...)")},
            {QStringLiteral("--sql"), QString(), cli::Presence::Optional,
             QStringLiteral("parse the text as a condition and print its SQL")},
            DateRangeOption()},
           {{QStringLiteral("TEXT"), cli::Count::Words,
             QStringLiteral("the expression; several words are joined by blanks")}}},
          Needs::Nothing,
          RunDictExpr};
}

}  // namespace kq::commands
