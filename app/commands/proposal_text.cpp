/*
 * Formats proposed elimination vouchers as an aligned table or as CSV, and reads the single period
 * the voucher commands take from --period. Vouchers are numbered from 1 in the order given. Each
 * voucher line becomes one output row.
 */
#include "commands/proposal_text.h"

#include "cli/text_table.h"
#include "operate/period_range.h"
#include "vouchers/amount_text.h"
#include "vouchers/item_reference.h"

namespace kq::commands {

QString ProposalsText(QSqlDatabase db, const std::vector<ProposedVoucher>& vouchers, bool csv) {
  const QStringList titles = {QStringLiteral("凭证"), QStringLiteral("摘要"), QStringLiteral("方向"), QStringLiteral("项目"),
                              QStringLiteral("单位"), QStringLiteral("金额"), QStringLiteral("计算")};
  // The table starts with one header row filled from the titles. The CSV starts with the titles
  // line instead.
  std::vector<cli::TableRow> table{{}};
  for (const QString& title : titles) table.front().push_back({title, cli::Align::Left});
  QString text = csv ? cli::CsvLine(titles) : QString();
  for (size_t i = 0; i < vouchers.size(); ++i) {
    for (const ProposedLine& line : vouchers[i].lines) {
      const LineEntry& entry = line.entry;
      // The item column is ItemAddress's text followed by the item id in parentheses. CSV gets the
      // amount through AmountToText, while the table uses FormatAmount.
      const QStringList fields = {QString::number(i + 1), vouchers[i].description, DirectionText(entry.direction),
                                  ItemAddress(db, entry.report, entry.item) + u'(' + entry.item + u')', entry.unit,
                                  csv ? AmountToText(entry.amount) : FormatAmount(entry.amount), line.explanation};
      if (csv) {
        text += cli::CsvLine(fields);
        continue;
      }
      cli::TableRow row;
      // Field 5 is the amount (金额), the only right-aligned column.
      for (int f = 0; f < fields.size(); ++f) row.push_back({fields[f], f == 5 ? cli::Align::Right : cli::Align::Left});
      table.push_back(std::move(row));
    }
  }
  return csv ? text : cli::TableText(table);
}

Result<CurrentPeriod> SinglePeriod(const ReportDefinition& report, const cli::Arguments& arguments) {
  const PeriodRangeParse periods = ParsePeriodRange(report.kind, arguments.value(QStringLiteral("--period")));
  if (!periods.error.isEmpty()) return Failure(periods.error);
  // More than one period is refused. So is an empty result that came with no error, since its size
  // is 0.
  if (periods.periods.size() != 1) return Failure(QStringLiteral("--period 只能是一个期间"));
  return periods.periods.front();
}

}  // namespace kq::commands
