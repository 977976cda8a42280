// "equity": the investment-against-equity elimination of a consolidated report. "roles" lists
// the items the author chose for each role, "set" chooses one (an empty --item removes it),
// "propose" shows the vouchers the holding ratios give for a unit and period. Proposals are
// shown only: they are saved in the windows.

#include "cli/console.h"
#include "cli/text_table.h"
#include "commands/commands.h"
#include "commands/proposal_text.h"
#include "commands/report_options.h"
#include "env/database.h"
#include "vouchers/equity_proposals.h"
#include "vouchers/equity_roles.h"
#include "vouchers/item_reference.h"

namespace kq::commands {

namespace {

using cli::Fail;

// Every role in EquityRoles() gets a row, in that order, whether or not the report assigns it an
// item. An unassigned role shows an empty id and cell, and ItemAddress is only asked about an
// assigned id.
int ListRoles(QSqlDatabase db, const ReportDefinition& report) {
  const Result<EquityRoleItems> items = ReadEquityRoles(db, report.number);
  if (!items) return Fail(cli::kCheckFailed, items.error());
  std::vector<QStringList> rows = {
      {QStringLiteral("角色"), QStringLiteral("代码"), QStringLiteral("项目"), QStringLiteral("单元")}};
  for (const EquityRoleInfo& info : EquityRoles()) {
    const auto item = items->find(info.role);
    const QString id = item == items->end() ? QString() : item->second;
    rows.push_back({info.name, QLatin1String(info.code), id, id.isEmpty() ? id : ItemAddress(db, report.number, id)});
  }
  cli::Print(cli::TableText(rows));
  return cli::kDone;
}

// The role text goes through EquityRoleFromText, which the option's help says accepts the Chinese
// names or the two-letter codes. An unknown role is refused before --item is looked at.
int SetRole(QSqlDatabase db, const ReportDefinition& report, const cli::Arguments& arguments) {
  const QString name = arguments.value(QStringLiteral("--role"));
  const std::optional<EquityRole> role = EquityRoleFromText(name);
  if (!role) return Fail(cli::kRefused, QStringLiteral("没有“%1”这个角色").arg(name));
  // An empty --item gives an empty id here, which the option's help describes as removing the
  // role.
  const QString item = ItemIdOfText(db, report.number, arguments.value(QStringLiteral("--item")));
  if (Result<> set = SetEquityRole(db, report.number, *role, item); !set)
    return Fail(cli::kRefused, set.error());
  return cli::kDone;
}

// The report is read through ReadReportOfUnit, not ReadWorkableReport, and SinglePeriod requires
// exactly one period. The vouchers are only printed, as a table or as CSV; nothing is stored.
int Propose(QSqlDatabase db, const cli::Arguments& arguments) {
  const Result<ReportDefinition> report = ReadReportOfUnit(db, arguments);
  if (!report) return Fail(cli::kRefused, report.error());
  const Result<CurrentPeriod> period = SinglePeriod(*report, arguments);
  if (!period) return Fail(cli::kRefused, period.error());
  const Result<std::vector<ProposedVoucher>> vouchers =
      ProposeEquityEliminations(db, *report, arguments.value(QStringLiteral("--unit")), *period);
  if (!vouchers) return Fail(cli::kCheckFailed, vouchers.error());
  cli::Print(ProposalsText(db, *vouchers, WantsCsv(arguments)));
  return cli::kDone;
}

// propose is dispatched before the workable-report read because it reads its report its own way.
// roles and set share that read. Any action other than set or propose lists the roles.
int RunEquity(const cli::Arguments& arguments) {
  QSqlDatabase db = ReportDatabase();
  const QString action = arguments.positional(QStringLiteral("ACTION"));
  if (action == u"propose") return Propose(db, arguments);
  const Result<ReportDefinition> report = ReadWorkableReport(db, arguments.value(QStringLiteral("--report")));
  if (!report) return Fail(cli::kRefused, report.error());
  return action == u"set" ? SetRole(db, *report, arguments) : ListRoles(db, *report);
}

}  // namespace

// --unit and --period are optional since only propose uses them. --report keeps ReportOption's
// presence because every action needs a report.
Command EquityCommand() {
  cli::OptionSpec unit = UnitOption();
  unit.presence = cli::Presence::Optional;
  cli::OptionSpec period = PeriodOption();
  period.presence = cli::Presence::Optional;
  period.help = QStringLiteral("propose: one period (2025-12, 2025-Q2, 2025, ...)");
  return {{QStringLiteral("equity"),
           QStringLiteral("investment against equity: item roles and proposed elimination vouchers"),
           {ReportOption(), unit, period, FormatOption(),
            {QStringLiteral("--role"), QStringLiteral("ROLE"), cli::Presence::Optional,
             QStringLiteral("set: 长期股权投资, 实收资本, 资本公积, 盈余公积, 未分配利润, 少数股东权益, 差额项目 (or TZ SB ZB YY WF SS CE)")},
            {QStringLiteral("--item"), QStringLiteral("CELL"), cli::Presence::Optional,
             QStringLiteral("set: the elimination item, by its id (FITEM_SID) or its cell (C11); empty removes the role")}},
           {{QStringLiteral("ACTION"), cli::Count::One, QStringLiteral("what to do"),
             {QStringLiteral("roles"), QStringLiteral("set"), QStringLiteral("propose")}}}},
          Needs::ReportDatabase,
          RunEquity};
}

}  // namespace kq::commands
