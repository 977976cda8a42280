/*
 * Date arithmetic on plain year, month and day numbers, without any date library. Day of year
 * comes from a leap-year table. Ten-day periods and quarters are fixed ranges, and weeks are 7-day
 * blocks counted from 1 January. The range functions return PeriodPart ranges built from these
 * single-date results.
 */
#include "calc/calendar.h"

#include <algorithm>
#include <array>

namespace kq {

namespace {

// Days before each month in a leap year.
constexpr std::array<int, 12> kDaysBeforeMonth = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

bool IsMonth(int month) { return month >= 1 && month <= 12; }

int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

// Example: day 7 gives 13/7 = 1, day 8 gives 2, and day 365 gives 53. A day of 0 or less gives
// week 0.
int WeekOfDayOfYear(int dayOfYear) { return dayOfYear <= 0 ? 0 : (dayOfYear + 6) / 7; }

}  // namespace

// Examples: 1900 is not a leap year, 2000 is, and 2024 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  if (!IsMonth(month)) return 0;
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  return 31;
}

int DayOfYear(int year, int month, int day) {
  if (!IsMonth(month)) return 0;
  const int shortFebruary = (month >= 3 && !IsLeapYear(year)) ? 1 : 0;
  // Example: 1 March 2023 gives 1 + 60 - 1 = 60, and 1 March 2024 gives 61.
  return day + kDaysBeforeMonth[month - 1] - shortFebruary;
}

std::optional<int> QuarterOfMonth(int month) {
  if (!IsMonth(month)) return std::nullopt;
  return (month + 2) / 3;
}

std::optional<PeriodPart> MonthsOfQuarter(int quarter) {
  // Negative quarters are not rejected and map to quarter 1, months 1 to 3. Quarter 2 gives 4 to
  // 6.
  if (quarter > 4) return std::nullopt;
  const int q = std::max(quarter, 1);
  return PeriodPart::Range(3 * q - 2, 3 * q);
}

int TenDayOfDay(int day) {
  if (day >= 1 && day <= 10) return 1;
  if (day >= 11 && day <= 20) return 2;
  if (day >= 21 && day <= 31) return 3;
  return 0;
}

std::optional<PeriodPart> DaysOfTenDay(int year, int month, int tenDay) {
  switch (tenDay) {
    case 1: return PeriodPart::Range(1, 10);
    case 2: return PeriodPart::Range(11, 20);
    case 3:
      if (!IsMonth(month)) return std::nullopt;
      // The third period runs to the month's real end. For February 2024 it is 21 to 29.
      return PeriodPart::Range(21, DaysInMonth(year, month));
    default: return std::nullopt;
  }
}

int WeekOfDate(int year, int month, int day) {
  if (!IsMonth(month)) return 0;
  return WeekOfDayOfYear(DayOfYear(year, month, day));
}

PeriodPart WeeksOfQuarter(int year, int quarter) {
  if (quarter < 1 || quarter > 4) return PeriodPart::Range(0, 0);
  const int firstMonth = 3 * quarter - 2;
  const int lastMonth = 3 * quarter;
  // Example: quarter 1 of 2023 runs from week 1 (1 January) to 31 March, day 90, which is (90 + 6)
  // / 7 = 13, giving "1,13".
  return PeriodPart::Range(WeekOfDate(year, firstMonth, 1),
                           WeekOfDate(year, lastMonth, DaysInMonth(year, lastMonth)));
}

std::optional<PeriodPart> WeeksOfMonth(int year, int month) {
  if (!IsMonth(month)) return std::nullopt;
  return PeriodPart::Range(WeekOfDate(year, month, 1), WeekOfDate(year, month, DaysInMonth(year, month)));
}

MonthDay DateOfWeek(int year, int week, bool first) {
  if (week < 1 || week > kLastWeek) return {};
  // The last day is capped at the year's length. In a common year, week 53 gives 371, capped to
  // 365, which is 31 December.
  int dayOfYear = std::min(7 * week, DaysInYear(year));
  // The first day of week 53 is day 365: 31 December in a common year, 30 December in a leap year.
  if (first) dayOfYear = 7 * week - 6;
  // Subtracts month lengths until the day fits. For example, week 10 of 2023 ends on day 70: 70 -
  // 31 = 39, 39 - 28 = 11, giving 11 March.
  for (int month = 1; month <= 12; ++month) {
    const int length = DaysInMonth(year, month);
    if (dayOfYear <= length) return {month, dayOfYear};
    dayOfYear -= length;
  }
  return {};
}

}  // namespace kq
