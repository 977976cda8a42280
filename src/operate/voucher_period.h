#pragma once
// The period parts stored in an elimination voucher line, from the voucher date and the
// period kind letter of the line's consolidated report.

#include <QDate>
#include <QString>

#include "calc/period_kind.h"

namespace kq {

// FPZ_YEAR, FPZ_MON, FPZ_DAY: the month field holds the quarter (J) or the week (Z), the day
// field the ten-day period (X); every other kind, an empty or unknown one too, keeps month
// and day. The letter is compared upper-cased.
PeriodKey VoucherPeriodParts(const QString& kindLetter, const QDate& date);

}  // namespace kq
