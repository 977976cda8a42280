/*
 * Turns a voucher date into the year, month and day parts that a report's period kind stores.
 */
#include "operate/voucher_period.h"

#include "calc/calendar.h"

namespace kq {

PeriodKey VoucherPeriodParts(const QString& kindLetter, const QDate& date) {
  PeriodKey parts{date.year(), date.month(), date.day()};
  const QString letter = kindLetter.trimmed().toUpper();
  if (letter == u"J") parts.month = (date.month() + 2) / 3;
  if (letter == u"X") parts.day = TenDayOfDay(date.day());
  // Day of year 8 gives (8 - 1) / 7 + 1 = week 2.
  if (letter == u"Z") parts.month = (date.dayOfYear() - 1) / 7 + 1;
  return parts;
}

}  // namespace kq
