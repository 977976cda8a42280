#pragma once
// The period of a voucher line in words, for the status bar and the printed voucher.

#include <QDate>
#include <QString>

#include "vouchers/voucher_line.h"

namespace kq {

// By the period kind letter of the line's report ("J" 2005年1季度, "Y" 2005年3月, ...). Any
// other letter gives year and month from the voucher number; without a kind (empty) the same,
// or for the new voucher the voucher date with its day.
QString PeriodText(const QString& kind, const VoucherLine& line, const QDate& voucherDate);

}  // namespace kq
