// "currency": who reports in which currency. "list" shows the group's currency and every unit's,
// "group CODE" sets the group's, "unit --unit U CODE" a unit's (the group's own removes the
// unit's), "historical --report R --item CELL --unit U RATE" a historical rate (an empty RATE
// removes it) and "historical --report R" lists the report's.

#include "cli/console.h"
#include "cli/text_table.h"
#include "commands/commands.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "operate/unit_currencies.h"
#include "vouchers/item_reference.h"

namespace kq::commands {

namespace {

using cli::Fail;

// The rows as CSV or as an aligned table, the first row being the titles.
void PrintRows(const std::vector<QStringList>& rows, bool csv) {
  // The table path leaves alignment to TableText. The CSV path gives one CsvLine per row, so the
  // titles become the file's first line.
  if (!csv) {
    cli::Print(cli::TableText(rows));
    return;
  }
  QString text;
  for (const QStringList& row : rows) text += cli::CsvLine(row);
  cli::Print(text);
}

// Both reads finish before anything is printed, so a failure of either gives kCheckFailed with no
// partial table.
int ListCurrencies(QSqlDatabase db, const cli::Arguments& arguments) {
  const Result<QString> group = ReadGroupCurrency(db);
  if (!group) return Fail(cli::kCheckFailed, group.error());
  const Result<std::vector<UnitCurrency>> units = ReadUnitCurrencies(db);
  if (!units) return Fail(cli::kCheckFailed, units.error());
  // The second row stands for the group itself: no name, and the foreign column stays empty.
  std::vector<QStringList> rows = {{QStringLiteral("单位"), QStringLiteral("名称"), QStringLiteral("币种"),
                                    QStringLiteral("外币")},
                                   {QStringLiteral("集团"), QString(), *group, QString()}};
  // A foreign unit is marked with "*"; other units leave the column empty.
  for (const UnitCurrency& unit : *units)
    rows.push_back({unit.unit, unit.name, unit.currency, unit.foreign ? QStringLiteral("*") : QString()});
  PrintRows(rows, WantsCsv(arguments));
  return cli::kDone;
}

// Each rate is shown with its item id and with the cell that ItemAddress finds for that id in the
// report. The rate is printed as stored.
int ListHistorical(QSqlDatabase db, const ReportDefinition& report, const cli::Arguments& arguments) {
  const Result<std::vector<HistoricalRate>> rates = ReadHistoricalRates(db, report.number);
  if (!rates) return Fail(cli::kCheckFailed, rates.error());
  std::vector<QStringList> rows = {
      {QStringLiteral("项目"), QStringLiteral("单元"), QStringLiteral("单位"), QStringLiteral("历史汇率")}};
  for (const HistoricalRate& rate : *rates)
    rows.push_back({rate.item, ItemAddress(db, report.number, rate.item), rate.unit, rate.rate});
  PrintRows(rows, WantsCsv(arguments));
  return cli::kDone;
}

// With no --item this is a listing, so a --unit or a VALUE is refused rather than ignored. With
// --item, --unit is required, and VALUE is passed on even when empty, which the declaration's help
// describes as removing the rate.
int Historical(QSqlDatabase db, const cli::Arguments& arguments) {
  const Result<ReportDefinition> report = ReadWorkableReport(db, arguments.value(QStringLiteral("--report")));
  if (!report) return Fail(cli::kRefused, report.error());
  if (!arguments.has(QStringLiteral("--item"))) {
    if (arguments.has(QStringLiteral("--unit")) || !arguments.positional(QStringLiteral("VALUE")).isEmpty())
      return Fail(cli::kRefused, QStringLiteral("currency historical: a rate is set with --item, --unit and RATE"));
    return ListHistorical(db, *report, arguments);
  }
  if (!arguments.has(QStringLiteral("--unit")))
    return Fail(cli::kRefused, QStringLiteral("currency historical: --unit is required with --item"));
  // The CELL text may be an item id or a cell address; ItemIdOfText turns it into the id that
  // StoreHistoricalRate is given.
  const QString item = ItemIdOfText(db, report->number, arguments.value(QStringLiteral("--item")));
  if (Result<> stored = StoreHistoricalRate(db, report->number, item, arguments.value(QStringLiteral("--unit")),
                                            arguments.positional(QStringLiteral("VALUE")));
      !stored)
    return Fail(cli::kRefused, stored.error());
  return cli::kDone;
}

// historical is dispatched first because it is the only action that takes --report and --item;
// every other action refuses them. list takes neither VALUE nor --unit. group and unit both need a
// VALUE. With ACTION limited to four words by the declaration, what reaches the end is unit.
int RunCurrency(const cli::Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  const QString action = arguments.positional(QStringLiteral("ACTION"));
  const QString value = arguments.positional(QStringLiteral("VALUE"));
  if (action == u"historical") return Historical(db, arguments);
  if (arguments.has(QStringLiteral("--report")) || arguments.has(QStringLiteral("--item")))
    return Fail(cli::kRefused, QStringLiteral("currency %1: --report and --item belong to historical").arg(action));
  if (action == u"list") {
    if (!value.isEmpty() || arguments.has(QStringLiteral("--unit")))
      return Fail(cli::kRefused, QStringLiteral("currency list: nothing is set"));
    return ListCurrencies(db, arguments);
  }
  // This check covers both group and unit, so an empty currency code is never stored.
  if (value.isEmpty()) return Fail(cli::kRefused, QStringLiteral("currency %1: which currency?").arg(action));
  if (action == u"group") {
    if (arguments.has(QStringLiteral("--unit")))
      return Fail(cli::kRefused, QStringLiteral("currency group: --unit belongs to unit"));
    // --unit is refused for group so that a unit's code is never silently written as the group's.
    if (Result<> stored = StoreGroupCurrency(db, value); !stored) return Fail(cli::kRefused, stored.error());
    return cli::kDone;
  }
  if (!arguments.has(QStringLiteral("--unit")))
    return Fail(cli::kRefused, QStringLiteral("currency unit: --unit is required"));
  if (Result<> stored = StoreUnitCurrency(db, arguments.value(QStringLiteral("--unit")), value); !stored)
    return Fail(cli::kRefused, stored.error());
  return cli::kDone;
}

}  // namespace

// --report and --unit are made optional because each is needed by only some actions; RunCurrency
// and Historical require them per action. Their help texts are replaced so they name the actions
// that use them.
Command CurrencyCommand() {
  cli::OptionSpec report = ReportOption();
  report.presence = cli::Presence::Optional;
  report.help = QStringLiteral("historical: the consolidated report (FHBB_NO)");
  cli::OptionSpec unit = UnitOption();
  unit.presence = cli::Presence::Optional;
  unit.help = QStringLiteral("unit, historical: the unit (FDW_NO)");
  return {{QStringLiteral("currency"),
           QStringLiteral("currencies of the group and its units, and historical rates"),
           {report, unit,
            {QStringLiteral("--item"), QStringLiteral("CELL"), cli::Presence::Optional,
             QStringLiteral("historical: the item, by its id (FITEM_SID) or its cell (C11)")},
            FormatOption()},
           {{QStringLiteral("ACTION"), cli::Count::One, QStringLiteral("what to do"),
             {QStringLiteral("list"), QStringLiteral("group"), QStringLiteral("unit"), QStringLiteral("historical")}},
            {QStringLiteral("VALUE"), cli::Count::Optional,
             QStringLiteral("group, unit: a currency (HKD); historical: a rate, at most six decimals (\"\" removes it)")}}},
          Needs::ReportDatabase,
          RunCurrency};
}

}  // namespace kq::commands
