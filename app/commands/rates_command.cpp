// "rates import FILE": the closing and average rates of a sheet (".xlsx", or any book format
// the spreadsheet reads) stored, all or none. "rates list --period P": the stored rates of
// one period, as a table or CSV.

#include "calc/period_text.h"
#include "cli/console.h"
#include "cli/text_table.h"
#include "commands/commands.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "operate/exchange_rates.h"
#include "sheet/formats/book_formats.h"
#include "sheet/workbook.h"

namespace kq::commands {

namespace {

using cli::Fail;

// These titles head both the CSV and the table of "rates list".
const QStringList kRateTitles = {QStringLiteral("币种"), QStringLiteral("期间"), QStringLiteral("期末汇率"),
                                 QStringLiteral("平均汇率")};

// Problems with the file or its contents are refused with kRefused. Only a failed store is a
// failed check. StoreExchangeRates runs only after the whole sheet has parsed and yielded at least
// one rate.
int ImportRates(const cli::Arguments& arguments) {
  const QString path = arguments.positional(QStringLiteral("FILE"));
  // FILE is an optional positional, so "rates import" with no file arrives here with an empty
  // path.
  if (path.isEmpty()) return Fail(cli::kRefused, QStringLiteral("rates import: which file?"));
  Workbook book;
  QString error;
  if (!ReadBook(path, book, &error)) return Fail(cli::kRefused, error);
  const Result<std::vector<ExchangeRate>> rates = RatesFromSheet(book);
  // The parser's error is prefixed with the path and a full-width colon.
  if (!rates) return Fail(cli::kRefused, QStringLiteral("%1：%2").arg(path, rates.error()));
  // A sheet that parses but holds no rates is refused rather than stored as nothing.
  if (rates->empty()) return Fail(cli::kRefused, QStringLiteral("%1：没有汇率").arg(path));
  if (const Result<> stored = StoreExchangeRates(ReportDatabase(), *rates); !stored)
    return Fail(cli::kCheckFailed, stored.error());
  cli::PrintLine(QStringLiteral("导入汇率 %1 条").arg(rates->size()));
  return cli::kDone;
}

int ListRates(const cli::Arguments& arguments) {
  const QString periodText = arguments.value(QStringLiteral("--period"));
  // --period is optional in the command spec because import does not use it, so list checks it
  // here.
  if (periodText.isEmpty()) return Fail(cli::kRefused, QStringLiteral("rates list: --period is required"));
  // No report supplies a kind here, so ParseAnyPeriod infers both the kind and the period from the
  // text alone (2025-12, 2025-Q2, 2025-W12, ...).
  const Result<std::pair<ReportKind, CurrentPeriod>> period = ParseAnyPeriod(periodText);
  if (!period) return Fail(cli::kRefused, period.error());
  const Result<std::vector<ExchangeRate>> rates = ReadExchangeRates(ReportDatabase(), period->first, period->second);
  if (!rates) return Fail(cli::kCheckFailed, rates.error());
  // The period text is formatted once from the parsed kind and period and then repeated on every
  // row.
  const QString shown = FormatPeriodText(period->first, period->second);
  if (WantsCsv(arguments)) {
    QString text = cli::CsvLine(kRateTitles);
    // The closing and average rates are written as the strings they are stored as.
    for (const ExchangeRate& rate : *rates) text += cli::CsvLine({rate.currency, shown, rate.closing, rate.average});
    cli::Print(text);
    return cli::kDone;
  }
  // The table starts with an empty header row filled from kRateTitles. Both rate columns are
  // right-aligned.
  std::vector<cli::TableRow> table{{}};
  for (const QString& title : kRateTitles) table.front().push_back({title, cli::Align::Left});
  for (const ExchangeRate& rate : *rates) {
    table.push_back({{rate.currency, cli::Align::Left},
                     {shown, cli::Align::Left},
                     {rate.closing, cli::Align::Right},
                     {rate.average, cli::Align::Right}});
  }
  cli::Print(cli::TableText(table));
  return cli::kDone;
}

// ACTION is limited to import or list by the spec, so anything that is not import goes to list.
// Each action refuses the arguments that belong only to the other: import takes no --period or
// --format, and list takes no FILE.
int RunRates(const cli::Arguments& arguments) {
  if (arguments.positional(QStringLiteral("ACTION")) == u"import") {
    if (arguments.has(QStringLiteral("--period")) || arguments.has(QStringLiteral("--format")))
      return Fail(cli::kRefused, QStringLiteral("rates import: the periods come from the file"));
    return ImportRates(arguments);
  }
  if (!arguments.positional(QStringLiteral("FILE")).isEmpty())
    return Fail(cli::kRefused, QStringLiteral("rates list: no file is read"));
  return ListRates(arguments);
}

}  // namespace

// Both --period and FILE are optional because each one serves only one of the two actions.
// RunRates enforces that split.
Command RatesCommand() {
  return {{QStringLiteral("rates"),
           QStringLiteral("exchange rates: import a sheet of them, or list a period's"),
           {{QStringLiteral("--period"), QStringLiteral("P"), cli::Presence::Optional,
             QStringLiteral("list: the period (2025-12, 2025-Q2, 2025, 2025-W12, 2025-12-X2, 2025-12-31)")},
            FormatOption()},
           {{QStringLiteral("ACTION"), cli::Count::One, QStringLiteral("import or list"),
             {QStringLiteral("import"), QStringLiteral("list")}},
            {QStringLiteral("FILE"), cli::Count::Optional,
             QStringLiteral("import: a sheet of 币种, 期间, 期末汇率, 平均汇率 below a title row")}}},
          Needs::ReportDatabase,
          RunRates};
}

}  // namespace kq::commands
