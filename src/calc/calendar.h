#pragma once
// Calendar helpers of the period arithmetic. Weeks are counted from 1 January: days 1-7 of
// the year are week 1, so the last one or two days of every year are week 53.

#include <optional>

#include "calc/period_part.h"

namespace kq {

inline constexpr int kLastWeek = 53;

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
int DayOfYear(int year, int month, int day);  // 0 for a month outside 1..12

// 1..12 gives the quarter; other months give no result.
std::optional<int> QuarterOfMonth(int month);
// The quarter's months "1,3" ... "10,12"; a quarter of 0 or less is taken as 1, above 4 gives no result.
std::optional<PeriodPart> MonthsOfQuarter(int quarter);
// 1-10 gives 1, 11-20 gives 2, 21-31 gives 3, anything else 0.
int TenDayOfDay(int day);
// The days of a ten-day period: 1-10, 11-20, 21 to the month's last day. No result for a
// period outside 1..3, nor for the third period of a month outside 1..12.
std::optional<PeriodPart> DaysOfTenDay(int year, int month, int tenDay);
// 0 for a month outside 1..12. Does not check the day against the month's length.
int WeekOfDate(int year, int month, int day);
// Week of the quarter's first day and of its last day; "0,0" for a quarter outside 1..4.
PeriodPart WeeksOfQuarter(int year, int quarter);
// Week of the month's first day and of its last day; no result for a month outside 1..12.
std::optional<PeriodPart> WeeksOfMonth(int year, int month);

// The last day of week `week` (its first day when `first`), as month and day of `year`.
// Week 53 ends on 31 December. A week outside 1..53 gives month 0 and day 0.
struct MonthDay {
  int month = 0;
  int day = 0;

  friend bool operator==(const MonthDay&, const MonthDay&) = default;
};
MonthDay DateOfWeek(int year, int week, bool first);

}  // namespace kq
