/*
 * Builds one proposed investment-against-equity voucher per holding pair.
 * ProposeEquityEliminations reads the report's role items and its consolidated-to-base item
 * mapping into a Group. It then keeps the holding ratios between distinct member units and calls
 * ProposeFor for each. ProposeFor reads the child's base figures for the period, debits each
 * equity part found, and credits the investment and the minority share. Any remainder goes to the
 * difference item. A query failure, a bad percent or a missing required role ends the whole run
 * with a Failure.
 */
#include "vouchers/equity_proposals.h"

#include <QHash>
#include <QSqlQuery>

#include "env/database.h"
#include "operate/consolidation_queries.h"
#include "schema/units.h"
#include "vouchers/amount_text.h"
#include "vouchers/equity_roles.h"
#include "vouchers/holding_ratios.h"

namespace kq {
namespace {

const QString kDebit = QStringLiteral("1");
const QString kCredit = QStringLiteral("2");

using Figures = QHash<QString, Amount>;  // by CellIdKey of the base cell

// Sums FDATA_VALUE per cell for one unit and period. The sums are summed again after keying by
// CellIdKey, so ids with the same key merge. Values that don't read as an Amount add 0.
Result<Figures> ReadBaseFigures(QSqlDatabase db, const QString& baseReport, const QString& unit, const PeriodKey& key) {
  QSqlQuery query(db);
  if (Result<> read = OpenQuery(query,
                                QStringLiteral("select FCELL_ID, sum(FDATA_VALUE) from TBB_DATA where FBB_NO=? and FDW_NO=?"
                                               " and FDATA_YEAR=? and FDATA_MON=? and FDATA_DAY=? group by FCELL_ID"),
                                {baseReport, unit, key.year, key.month, key.day});
      !read)
    return Failure(read.error());
  Figures figures;
  while (query.next()) figures[CellIdKey(query.value(0).toString())] += AmountFromVariant(query.value(1)).value_or(0);
  return figures;
}

QString Money(Amount amount) { return FormatAmount(amount); }
QString Percent(Amount percent) { return AmountToText(percent) + u'%'; }

struct Group {
  const ReportDefinition& report;
  EquityRoleItems roles;
  QHash<QString, QString> baseCells;  // consolidated item (CellIdKey) -> base cell
  PeriodKey key;
  QDate date;
};

Result<ProposedVoucher> ProposeFor(QSqlDatabase db, const Group& group, const HoldingRatio& ratio, Amount percent,
                                   bool parentHoldsOnlyThis) {
  const QString& number = group.report.number;
  const Result<Figures> child = ReadBaseFigures(db, group.report.baseReport, ratio.child, group.key);
  if (!child) return Failure(child.error());
  // Maps a role to its consolidated item, then to that item's base cell, and returns the cell's
  // figure rounded to the cent. A role without an item, or a base cell without data, gives
  // nullopt; an item missing from baseCells yields an empty base string.
  const auto figureOf = [&group](const Figures& figures, EquityRole role) -> std::optional<Amount> {
    const auto item = group.roles.find(role);
    if (item == group.roles.end()) return std::nullopt;
    const QString base = group.baseCells.value(CellIdKey(item->second));
    return figures.contains(CellIdKey(base)) ? std::optional(RoundToCent(figures.value(CellIdKey(base)))) : std::nullopt;
  };

  ProposedVoucher voucher;
  voucher.date = group.date;
  voucher.description =
      QStringLiteral("抵销[%1]对[%2]的长期股权投资与[%2]的所有者权益(持股%3)").arg(ratio.parent, ratio.child, Percent(percent));
  Amount equity = 0;
  // Parts without a figure are skipped, adding neither a line nor anything to equity.
  for (EquityRole part : EquityParts()) {
    const std::optional<Amount> figure = figureOf(*child, part);
    if (!figure) continue;
    equity += *figure;
    AddProposedLine(voucher, kDebit, number, group.roles.at(part), ratio.child, *figure,
                    QStringLiteral("[%1]%2本期数 %3").arg(ratio.child, InfoOf(part).name, Money(*figure)));
  }
  // Minority is equity × (kWholeHolding − percent) / kWholeHolding to the cent: equity 1,000.00 at
  // 80 % (800000) gives 200.00.
  const Amount minority = ScaledToCent(equity, kWholeHolding - percent, kWholeHolding);
  const QString minorityShare = Percent(kWholeHolding - percent);

  // Taking the investment as equity − minority puts the rounding cent on this line and makes the
  // difference below exactly 0.
  Amount investment = equity - minority;
  QString investmentText = QStringLiteral("母公司份额 = 权益合计 %1 − 少数股东权益 %2 = %3 (按持股%4，舍入差在本行)")
                               .arg(Money(equity), Money(minority), Money(investment), Percent(percent));
  // When the parent holds only this child among the kept ratios, its own nonzero long-term
  // investment figure replaces the computed share.
  if (parentHoldsOnlyThis) {
    const Result<Figures> parent = ReadBaseFigures(db, group.report.baseReport, ratio.parent, group.key);
    if (!parent) return Failure(parent.error());
    if (const std::optional<Amount> own = figureOf(*parent, EquityRole::Investment); own && *own != 0) {
      investment = *own;
      investmentText = QStringLiteral("[%1]长期股权投资本期数 %2").arg(ratio.parent, Money(investment));
    }
  }
  AddProposedLine(voucher, kCredit, number, group.roles.at(EquityRole::Investment), ratio.parent, investment,
                  investmentText);
  AddProposedLine(voucher, kCredit, number, group.roles.at(EquityRole::Minority), ratio.child, minority,
                  QStringLiteral("权益合计 %1 × 少数股东持股%2 = %3 (四舍五入到分)")
                      .arg(Money(equity), minorityShare, Money(minority)));
  // Nonzero only with the parent's own figure: equity 1,000.00, minority 200.00 and own investment
  // 750.00 leave 50.00, and without a Difference item the proposal fails.
  const Amount difference = equity - investment - minority;
  if (difference != 0) {
    const auto item = group.roles.find(EquityRole::Difference);
    if (item == group.roles.end())
      return Failure(QStringLiteral("报表[%1]未设置权益抵销的差额项目").arg(number));
    AddProposedLine(voucher, kCredit, number, item->second, ratio.parent, difference,
                    QStringLiteral("差额 = 权益合计 %1 − 投资 %2 − 少数股东权益 %3 = %4")
                        .arg(Money(equity), Money(investment), Money(minority), Money(difference)));
  }
  return voucher;
}

}  // namespace

Result<std::vector<ProposedVoucher>> ProposeEquityEliminations(QSqlDatabase db, const ReportDefinition& report,
                                                               const QString& unit, const CurrentPeriod& period) {
  Result<EquityRoleItems> roles = ReadEquityRoles(db, report.number);
  if (!roles) return Failure(roles.error());
  // Both roles are checked before any figures are read, because ProposeFor uses roles.at for them.
  for (EquityRole needed : {EquityRole::Investment, EquityRole::Minority}) {
    if (!roles->contains(needed))
      return Failure(QStringLiteral("报表[%1]未设置权益抵销的“%2”项目").arg(report.number, InfoOf(needed).name));
  }
  const Result<std::vector<ItemMapping>> items = ReadConsolidationItems(db, report.number);
  if (!items) return Failure(items.error());
  Group group{report, std::move(*roles), {}, KeyOfPeriod(report.kind, period), PeriodEndDate(report.kind, period)};
  // QHash::insert replaces, so a later mapping with the same CellIdKey wins.
  for (const ItemMapping& item : *items) group.baseCells.insert(CellIdKey(item.cell), item.baseCell);

  const QStringList members = MemberUnits(db, unit, MemberPurpose::Elimination);
  std::vector<HoldingRatio> ratios;
  for (const HoldingRatio& ratio : ListHoldingRatios(db)) {
    // Only pairs of distinct units that both belong to the unit's elimination members are kept.
    if (ratio.parent != ratio.child && members.contains(ratio.parent) && members.contains(ratio.child))
      ratios.push_back(ratio);
  }
  std::vector<ProposedVoucher> vouchers;
  for (const HoldingRatio& ratio : ratios) {
    const std::optional<Amount> percent = AmountFromVariant(ratio.percent);
    // An empty or unparsable percent, or one outside (0, kWholeHolding], fails the whole run, not
    // just this pair.
    if (!percent || *percent <= 0 || *percent > kWholeHolding)
      return Failure(QStringLiteral("[%1]持有[%2]的比例%3不在0到100之间").arg(ratio.parent, ratio.child, ratio.percent));
    // Counts the parent's pairs among the kept ratios only, so subsidiaries outside the member set
    // don't stop the parent's own figure from being used.
    const bool onlyThis = std::count_if(ratios.begin(), ratios.end(),
                                        [&ratio](const HoldingRatio& other) { return other.parent == ratio.parent; }) == 1;
    Result<ProposedVoucher> voucher = ProposeFor(db, group, ratio, *percent, onlyThis);
    if (!voucher) return Failure(voucher.error());
    // A voucher whose line list is empty is left out.
    if (!voucher->lines.empty()) vouchers.push_back(std::move(*voucher));
  }
  return vouchers;
}

}  // namespace kq
