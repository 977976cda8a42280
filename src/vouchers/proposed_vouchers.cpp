/*
 * Builds proposed elimination vouchers on the integer Amount. Rounding to whole cents is done in
 * 128-bit arithmetic. Lines are added with negative amounts moved to the other side, then
 * totalled. A proposal is dated at the end of the operated period and written through VoucherStore
 * only after its sides balance.
 */
#include "vouchers/proposed_vouchers.h"

#include "schema/tables.h"

namespace kq {
namespace {

// 100 ten-thousandths make one cent.
constexpr qint64 kUnitsPerCent = 100;  // Amount keeps ten-thousandths

// n / d rounded half away from zero.
__int128 DivideRounded(__int128 n, __int128 d) {
  // The divisor is made positive first, so half of it is correct and only the numerator's sign
  // needs handling.
  if (d < 0) {
    n = -n;
    d = -d;
  }
  const __int128 half = d / 2;
  // Integer division truncates toward zero, so the magnitude is rounded and the sign put back:
  // 250/100 gives 3, and -250/100 gives -3.
  return n >= 0 ? (n + half) / d : -((-n + half) / d);
}

}  // namespace

Amount RoundToCent(Amount amount) { return ScaledToCent(amount, 1, 1); }

Amount ScaledToCent(Amount amount, qint64 numerator, qint64 denominator) {
  // The product is formed in 128 bits, so amount × numerator cannot overflow. E.g. 12345 (1.2345)
  // with 1/1 gives (12345+50)/100 = 123 cents, stored as 12300. 10000 with 1/3 gives
  // (10000+150)/300 = 33 cents, stored as 3300.
  const __int128 cents = DivideRounded(static_cast<__int128>(amount) * numerator,
                                       static_cast<__int128>(denominator) * kUnitsPerCent);
  return static_cast<Amount>(cents * kUnitsPerCent);
}

void AddProposedLine(ProposedVoucher& voucher, const QString& direction, const QString& report, const QString& item,
                     const QString& unit, Amount amount, const QString& explanation) {
  if (amount == 0) return;
  QString side = direction;
  if (amount < 0) {
    // A negative amount is posted positive on the opposite side: the debit direction becomes "2",
    // any other becomes "1".
    side = direction == QLatin1String(kVoucherDebit) ? QStringLiteral("2") : QStringLiteral("1");
    amount = -amount;
  }
  // Each line copies voucher.description as it is now, so the description must be set before lines
  // are added.
  voucher.lines.push_back({{side, report, item, unit, amount, voucher.description}, explanation});
}

VoucherTotals TotalsOf(const ProposedVoucher& voucher) {
  VoucherTotals totals;
  for (const ProposedLine& line : voucher.lines) {
    (line.entry.direction == QLatin1String(kVoucherDebit) ? totals.debit : totals.credit) += line.entry.amount;
  }
  return totals;
}

QDate PeriodEndDate(ReportKind kind, const CurrentPeriod& period) {
  const auto monthEnd = [&period](int month) {
    const QDate first(period.year, month, 1);
    return first.addDays(first.daysInMonth() - 1);
  };
  switch (kind) {
    case ReportKind::Annual:
      return QDate(period.year, 12, 31);
    case ReportKind::Quarterly:
      // The quarter's last month: quarter 2 ends on month 6, 30 June.
      return monthEnd(period.quarter * 3);
    case ReportKind::Monthly:
      return monthEnd(period.month);
    case ReportKind::TenDay:
      // The day holds the ten-day part: 1 gives the 10th, 2 the 20th, 3 or more the month's last
      // day.
      return period.day >= 3 ? monthEnd(period.month) : QDate(period.year, period.month, period.day * 10);
    case ReportKind::Weekly:
      // Week n ends on day 7n counting 1 January as day 1, capped at 31 December: week 1 ends on 7
      // January.
      return std::min(QDate(period.year, 1, 1).addDays(period.week * 7 - 1), QDate(period.year, 12, 31));
    case ReportKind::Daily:
      return QDate(period.year, period.month, period.day);
  }
  return {};
}

Result<QString> SaveProposedVoucher(QSqlDatabase db, const ProposedVoucher& voucher) {
  if (voucher.lines.empty()) return Failure(QStringLiteral("凭证没有分录"));
  // An unbalanced voucher is refused before anything is written.
  if (TotalsOf(voucher).difference() != 0) return Failure(QStringLiteral("当前凭证借贷金额不平衡！"));
  std::vector<LineEntry> entries;
  for (const ProposedLine& line : voucher.lines) entries.push_back(line.entry);
  VoucherStore store(db);
  const std::optional<QString> number = store.insertVoucher(entries, voucher.date);
  if (!number) return Failure(store.lastError());
  return *number;
}

}  // namespace kq
