#pragma once
// Voucher numbers yymmNNN: two-digit year and month of the voucher date, then a serial that
// restarts at 001 in every voucher month.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace kq {

inline constexpr int kMaxVouchersPerMonth = 999;

// The number after the highest serial among `stored` numbers of the same voucher month;
// std::nullopt when that month already has kMaxVouchersPerMonth vouchers.
std::optional<QString> NextVoucherNo(const QStringList& stored, const QDate& voucherDate);

// The voucher month prefix "yymm" of a date.
QString VoucherMonthPrefix(const QDate& voucherDate);

}  // namespace kq
