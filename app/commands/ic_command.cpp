// "ic": the intercompany schedule. "import FILE" reads an Excel schedule (all of it or
// nothing), "template FILE" writes an empty one, "pair" sets a reciprocal pair of a report,
// "pairs" lists them, "reconcile" lists each pair of member units with both sides and their
// difference (exit 1 when one is out of tolerance); "--propose" adds the elimination vouchers
// the matched pairs would get, which are shown only: they are saved in the windows.

#include "cli/console.h"
#include "cli/text_table.h"
#include "commands/commands.h"
#include "commands/proposal_text.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "vouchers/amount_text.h"
#include "vouchers/intercompany_file.h"
#include "vouchers/item_reference.h"
#include "vouchers/reconciliation.h"

namespace kq::commands {

namespace {

using cli::Fail;

// Reads an option's value by a C-string name.
QString Option(const cli::Arguments& arguments, const char* name) {
  return arguments.value(QString::fromLatin1(name));
}

// The report named by --report, as accepted by ReadWorkableReport.
Result<ReportDefinition> Report(QSqlDatabase db, const cli::Arguments& arguments) {
  return ReadWorkableReport(db, Option(arguments, "--report"));
}

// On success the count of imported rows is printed; a failure is refused, and the header says an
// import is all or nothing.
int Import(QSqlDatabase db, const QString& file) {
  const Result<int> imported = ImportIntercompanyFile(db, file);
  if (!imported) return Fail(cli::kRefused, imported.error());
  cli::PrintLine(QStringLiteral("已导入%1条内部往来").arg(*imported));
  return cli::kDone;
}

// Writes an empty schedule to `file`; the database is not used.
int Template(const QString& file) {
  if (Result<> written = WriteIntercompanyTemplate(file); !written) return Fail(cli::kRefused, written.error());
  return cli::kDone;
}

// The pair is built in the field order of ReciprocalPair, with the tolerance starting at 0. Both
// cells go through ItemIdOfText, so an id or a cell address is accepted. --direction becomes a
// code only when given and stays empty otherwise. A tolerance that AmountFromVariant cannot read
// is refused before anything is saved.
int SetPair(QSqlDatabase db, const cli::Arguments& arguments) {
  const Result<ReportDefinition> report = Report(db, arguments);
  if (!report) return Fail(cli::kRefused, report.error());
  ReciprocalPair pair{Option(arguments, "--item"),
                      Option(arguments, "--counter-item"),
                      0,
                      ItemIdOfText(db, report->number, Option(arguments, "--item-cell")),
                      Option(arguments, "--direction").isEmpty() ? QString() : DirectionCode(Option(arguments, "--direction")),
                      ItemIdOfText(db, report->number, Option(arguments, "--counter-cell"))};
  const QString tolerance = Option(arguments, "--tolerance");
  if (!tolerance.isEmpty()) {
    const std::optional<Amount> amount = AmountFromVariant(tolerance);
    if (!amount) return Fail(cli::kRefused, QStringLiteral("容差“%1”不是数字").arg(tolerance));
    pair.tolerance = *amount;
  }
  if (Result<> saved = SaveReciprocalPair(db, report->number, pair); !saved) return Fail(cli::kRefused, saved.error());
  return cli::kDone;
}

// Each elimination cell is shown as its address followed by its id in parentheses, such as an
// address C11 with its id after it.
int ListPairs(QSqlDatabase db, const cli::Arguments& arguments) {
  const Result<ReportDefinition> report = Report(db, arguments);
  if (!report) return Fail(cli::kRefused, report.error());
  const Result<std::vector<ReciprocalPair>> pairs = ReadReciprocalPairs(db, report->number);
  if (!pairs) return Fail(cli::kCheckFailed, pairs.error());
  std::vector<QStringList> rows = {{QStringLiteral("项目"), QStringLiteral("对方项目"), QStringLiteral("容差"),
                                    QStringLiteral("抵销项目"), QStringLiteral("方向"), QStringLiteral("对方抵销项目")}};
  const auto cell = [&db, &report](const QString& item) {
    return ItemAddress(db, report->number, item) + u'(' + item + u')';
  };
  for (const ReciprocalPair& pair : *pairs)
    rows.push_back({pair.item, pair.counterItem, AmountToText(pair.tolerance), cell(pair.itemCell),
                    DirectionText(pair.itemDirection), cell(pair.counterCell)});
  cli::Print(cli::TableText(rows));
  return cli::kDone;
}

int RunReconcile(QSqlDatabase db, const cli::Arguments& arguments) {
  // The declaration makes these three options optional for the other actions, so reconcile checks
  // them itself. The message names the first one that is missing.
  for (const char* needed : {"--report", "--unit", "--period"}) {
    if (Option(arguments, needed).isEmpty())
      return Fail(cli::kRefused, QStringLiteral("ic reconcile 需要 %1").arg(QLatin1String(needed)));
  }
  const Result<ReportDefinition> report = ReadReportOfUnit(db, arguments);
  if (!report) return Fail(cli::kRefused, report.error());
  const Result<CurrentPeriod> period = SinglePeriod(*report, arguments);
  if (!period) return Fail(cli::kRefused, period.error());
  const Result<std::vector<ReconciliationRow>> rows = Reconcile(db, *report, Option(arguments, "--unit"), *period);
  if (!rows) return Fail(cli::kRefused, rows.error());
  const bool csv = WantsCsv(arguments);
  const QStringList titles = {QStringLiteral("项目"),     QStringLiteral("单位"),     QStringLiteral("金额"),
                              QStringLiteral("对方项目"), QStringLiteral("对方单位"), QStringLiteral("对方金额"),
                              QStringLiteral("差额"),     QStringLiteral("结果")};
  // The table starts with one empty row, which the loop fills with the titles, all left-aligned.
  std::vector<cli::TableRow> table{{}};
  for (const QString& title : titles) table.front().push_back({title, cli::Align::Left});
  // In CSV mode the text starts with the titles line, and each row adds one line below it.
  QString text = csv ? cli::CsvLine(titles) : QString();
  int mismatched = 0;
  for (const ReconciliationRow& row : *rows) {
    // Mismatches are counted here but only reported after printing, so the full table still
    // appears when some pairs are out of tolerance.
    if (!row.matched()) ++mismatched;
    // CSV gets AmountToText, and the table gets FormatAmount.
    const auto money = [csv](Amount amount) { return csv ? AmountToText(amount) : FormatAmount(amount); };
    const QStringList fields = {row.pair.item,     row.unit,  money(row.amount),
                                row.pair.counterItem, row.counterparty, money(row.counterAmount),
                                money(row.difference()), row.matched() ? QStringLiteral("相符") : QStringLiteral("不符")};
    if (csv) {
      text += cli::CsvLine(fields);
      continue;
    }
    cli::TableRow cells;
    // Columns 2, 5 and 6, the amount, the counterparty's amount and the difference, are
    // right-aligned; the rest are left-aligned.
    for (int f = 0; f < fields.size(); ++f)
      cells.push_back({fields[f], f == 2 || f == 5 || f == 6 ? cli::Align::Right : cli::Align::Left});
    table.push_back(std::move(cells));
  }
  cli::Print(csv ? text : cli::TableText(table));
  // The proposals come from the same reconciliation rows and are printed before the mismatch
  // failure, so they appear even when the exit code is kCheckFailed.
  if (arguments.has(QStringLiteral("--propose")))
    cli::Print(ProposalsText(db, ProposeIntercompanyEliminations(*report, *rows, *period), csv));
  // Any mismatch gives kCheckFailed, which the header gives as exit 1, with the number of pairs
  // that do not match.
  if (mismatched > 0) return Fail(cli::kCheckFailed, QStringLiteral("%1对内部往来不符").arg(mismatched));
  return cli::kDone;
}

// import and template need FILE, and this is checked before dispatch. template does not touch the
// database. With ACTION limited by the declaration, whatever is not import, template, pair or
// pairs is reconcile.
int RunIc(const cli::Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  const QString action = arguments.positional(QStringLiteral("ACTION"));
  const QString file = arguments.positional(QStringLiteral("FILE"));
  if ((action == u"import" || action == u"template") && file.isEmpty())
    return Fail(cli::kRefused, QStringLiteral("ic %1 需要文件名").arg(action));
  if (action == u"import") return Import(db, file);
  if (action == u"template") return Template(file);
  if (action == u"pair") return SetPair(db, arguments);
  if (action == u"pairs") return ListPairs(db, arguments);
  return RunReconcile(db, arguments);
}

// The help is read as UTF-8 so that the Chinese examples in it are kept; the name and value name
// are Latin-1.
cli::OptionSpec Optional(const char* name, const char* value, const char* help) {
  return {QString::fromLatin1(name), QString::fromLatin1(value), cli::Presence::Optional, QString::fromUtf8(help)};
}

}  // namespace

// --report, --unit and --period are made optional because import and template need none of them.
// reconcile checks all three itself, and pair and pairs need the report through
// ReadWorkableReport. --direction has no value name but is limited to the two choices 借 and 贷.
Command IcCommand() {
  cli::OptionSpec report = ReportOption();
  report.presence = cli::Presence::Optional;
  cli::OptionSpec unit = UnitOption();
  unit.presence = cli::Presence::Optional;
  cli::OptionSpec period = PeriodOption();
  period.presence = cli::Presence::Optional;
  period.help = QStringLiteral("one period (2025-12, 2025-Q2, 2025, ...)");
  return {{QStringLiteral("ic"),
           QStringLiteral("intercompany schedule: import, template, reciprocal pairs, reconciliation"),
           {report, unit, period, FormatOption(),
            Optional("--propose", "", "reconcile: also show the elimination vouchers of the matched pairs"),
            Optional("--item", "ITEM", "pair: the schedule item of the first unit (内部应收)"),
            Optional("--counter-item", "ITEM", "pair: the counterparty's item (内部应付)"),
            Optional("--tolerance", "AMOUNT", "pair: the difference still matched (0 when not given)"),
            Optional("--item-cell", "CELL", "pair: the elimination item posted for the first unit (id or cell)"),
            {QStringLiteral("--direction"), QString(), cli::Presence::Optional,
             QStringLiteral("pair: the side of that line"), {QStringLiteral("借"), QStringLiteral("贷")}},
            Optional("--counter-cell", "CELL", "pair: the elimination item posted for the counterparty (id or cell)")},
           {{QStringLiteral("ACTION"), cli::Count::One, QStringLiteral("what to do"),
             {QStringLiteral("import"), QStringLiteral("template"), QStringLiteral("pair"), QStringLiteral("pairs"),
              QStringLiteral("reconcile")}},
            {QStringLiteral("FILE"), cli::Count::Optional, QStringLiteral("the .xlsx file of import and template")}}},
          Needs::ReportDatabase,
          RunIc};
}

}  // namespace kq::commands
