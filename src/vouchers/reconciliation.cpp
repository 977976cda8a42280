/*
 * Reconciles the intercompany balances of a group's member units against a report's reciprocal
 * pairs and proposes eliminations for the matched ones. Reconcile reads the pairs, the members of
 * `unit` for elimination and the period's balances between them. It then sums, pair by pair, each
 * side's amounts into one row per ordered unit and counterparty. ProposeIntercompanyEliminations
 * turns each matched row with a nonzero cent amount into a two-line voucher dated at the period's
 * end.
 */
#include "vouchers/reconciliation.h"

#include <map>

#include "schema/units.h"
#include "vouchers/amount_text.h"

namespace kq {

Result<std::vector<ReconciliationRow>> Reconcile(QSqlDatabase db, const ReportDefinition& report, const QString& unit,
                                                 const CurrentPeriod& period) {
  const Result<std::vector<ReciprocalPair>> pairs = ReadReciprocalPairs(db, report.number);
  if (!pairs) return Failure(pairs.error());
  // A report without pairs is an error, not an empty reconciliation.
  if (pairs->empty()) return Failure(QStringLiteral("报表[%1]未设置内部往来对应项目").arg(report.number));
  const QStringList members = MemberUnits(db, unit, MemberPurpose::Elimination);
  const Result<std::vector<IntercompanyBalance>> balances =
      ReadIntercompanyBalances(db, KeyOfPeriod(report.kind, period), members);
  if (!balances) return Failure(balances.error());

  std::vector<ReconciliationRow> rows;
  for (const ReciprocalPair& pair : *pairs) {
    // A fresh map for each pair, so rows come out in pair order, then sorted by unit and
    // counterparty.
    std::map<std::pair<QString, QString>, ReconciliationRow> byUnits;
    const auto rowOf = [&](const QString& first, const QString& second) -> ReconciliationRow& {
      ReconciliationRow& row = byUnits[{first, second}];
      row.pair = pair;
      row.unit = first;
      row.counterparty = second;
      return row;
    };
    for (const IntercompanyBalance& balance : *balances) {
      // The counter item is keyed with the sides swapped. E.g. A's 应收 of 1000 against B and B's 应付
      // of 990 against A both land in row (A, B), as amount 1000 and counterAmount 990.
      if (balance.item == pair.item) rowOf(balance.unit, balance.counterparty).amount += balance.amount;
      if (balance.item == pair.counterItem) rowOf(balance.counterparty, balance.unit).counterAmount += balance.amount;
    }
    for (auto& [units, row] : byUnits) rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<ProposedVoucher> ProposeIntercompanyEliminations(const ReportDefinition& report,
                                                            const std::vector<ReconciliationRow>& rows,
                                                            const CurrentPeriod& period) {
  std::vector<ProposedVoucher> vouchers;
  for (const ReconciliationRow& row : rows) {
    // Rows that are not matched, or that round to zero cents, get no voucher.
    if (!row.matched() || RoundToCent(row.amount) == 0) continue;
    const ReciprocalPair& pair = row.pair;
    ProposedVoucher voucher;
    voucher.date = PeriodEndDate(report.kind, period);
    voucher.description =
        QStringLiteral("抵销[%1]%2与[%3]%4").arg(row.unit, pair.item, row.counterparty, pair.counterItem);
    const Amount amount = RoundToCent(row.amount);
    const QString why = QStringLiteral("[%1]对[%2]的%3 %4，[%2]对[%1]的%5 %6，差额 %7 在容差 %8 内，按[%1]的金额抵销")
                            .arg(row.unit, row.counterparty, pair.item, FormatAmount(row.amount), pair.counterItem,
                                 FormatAmount(row.counterAmount), FormatAmount(row.difference()),
                                 FormatAmount(pair.tolerance));
    // The counter line takes the opposite side; pairs are only saved with direction "1" or "2".
    const QString other = pair.itemDirection == u"1" ? QStringLiteral("2") : QStringLiteral("1");
    // Both lines carry the same rounded amount, so the voucher balances. A negative amount flips
    // both lines, which keeps them balanced.
    AddProposedLine(voucher, pair.itemDirection, report.number, pair.itemCell, row.unit, amount, why);
    AddProposedLine(voucher, other, report.number, pair.counterCell, row.counterparty, amount, why);
    vouchers.push_back(std::move(voucher));
  }
  return vouchers;
}

}  // namespace kq
