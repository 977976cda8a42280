// The period range the variables of expressions are computed from.

#include "fetch/dict_parser.h"

namespace kq {

namespace {

// Gives a null date for an invalid month such as 13, which SetDateRange then rejects.
QDate LastDayOfMonth(int year, int month) {
  const QDate first(year, month, 1);
  return first.isValid() ? QDate(year, month, first.daysInMonth()) : QDate();
}

}  // namespace

// An invalid date leaves the previous range as it was.
bool DictParser::SetDateRange(QDate start, QDate end) {
  if (!start.isValid() || !end.isValid()) return false;
  rangeStart_ = start;
  rangeEnd_ = end;
  return true;
}

bool DictParser::SetYearRange(int startYear, int endYear) {
  return SetDateRange(QDate(startYear, 1, 1), QDate(endYear, 12, 31));
}

bool DictParser::SetMonthRange(int year, int startMonth, int endMonth) {
  return SetDateRange(QDate(year, startMonth, 1), LastDayOfMonth(year, endMonth));
}

bool DictParser::SetDayRange(int year, int month, int startDay, int endDay) {
  return SetDateRange(QDate(year, month, startDay), QDate(year, month, endDay));
}

// Quarter q spans months 3q-2 to 3q: SetQuarterRange(2024, 2, 2) gives April 1 to June 30.
bool DictParser::SetQuarterRange(int year, int startQuarter, int endQuarter) {
  return SetDateRange(QDate(year, 3 * startQuarter - 2, 1), LastDayOfMonth(year, 3 * endQuarter));
}

// Ten-day t starts on day 10t-9 and ends on day 10t, except that a third ends at month end: (2024,
// 1, 3, 3) gives January 21 to 31.
bool DictParser::SetTendayRange(int year, int month, int startTenday, int endTenday) {
  const QDate end = endTenday > 2 ? LastDayOfMonth(year, month) : QDate(year, month, 10 * endTenday);
  return SetDateRange(QDate(year, month, 10 * startTenday - 9), end);
}

// Weeks are seven-day blocks from January 1, not calendar weeks: week 2 of 2024 is January 8 to
// 14.
bool DictParser::SetWeekRange(int year, int startWeek, int endWeek) {
  const QDate newYear(year, 1, 1);
  return SetDateRange(newYear.addDays(7 * startWeek - 7), newYear.addDays(7 * endWeek - 1));
}

}  // namespace kq
