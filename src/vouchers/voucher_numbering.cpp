/*
 * Finds the next voucher number of a month from the numbers already stored: the highest
 * three-digit serial behind the yyMM prefix, plus one.
 */
#include "vouchers/voucher_numbering.h"

#include <algorithm>

namespace kq {

QString VoucherMonthPrefix(const QDate& voucherDate) { return voucherDate.toString(QStringLiteral("yyMM")); }

std::optional<QString> NextVoucherNo(const QStringList& stored, const QDate& voucherDate) {
  const QString prefix = VoucherMonthPrefix(voucherDate);
  int highest = 0;
  for (const QString& number : stored) {
    const QString trimmed = number.trimmed();
    if (!trimmed.startsWith(prefix)) continue;
    // For stored 2503007 and 2503012 the highest serial is 12, so the next number is 2503013; a
    // serial that is not a number counts as 0.
    highest = std::max(highest, trimmed.mid(4, 3).toInt());
  }
  if (highest >= kMaxVouchersPerMonth) return std::nullopt;
  return prefix + QString::number(highest + 1).rightJustified(3, u'0');
}

}  // namespace kq
