/*
 * Tests the calendar arithmetic behind periods: month to quarter, day to ten-day part, date to
 * week counted in blocks of seven from 1 January, and the reverse mappings to month, day and week
 * ranges. Ranges come as PeriodPart values whose text is "first,last". Input outside the calendar
 * gives nullopt, 0, an empty range or {0, 0}, depending on the function.
 */
#include <gtest/gtest.h>

#include "calc/calendar.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// Turns an optional part into its text so cases can be written as "1,3", keeping nullopt when
// there is no part.
std::optional<QString> Text(const std::optional<PeriodPart>& part) {
  if (!part) return std::nullopt;
  return part->text();
}

// Months 1 to 3 are quarter 1 and months 10 to 12 quarter 4; months 0 and 13 have no quarter.
TEST(Calendar, QuarterOfMonthCoversTwelveMonthsOnly) {
  const std::vector<std::pair<int, std::optional<int>>> cases = {
      {1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {9, 3}, {10, 4}, {12, 4}, {0, std::nullopt}, {13, std::nullopt}};
  for (const auto& [month, quarter] : cases) EXPECT_EQ(QuarterOfMonth(month), quarter) << month;
}

TEST(Calendar, MonthsOfQuarterTakesNonPositiveAsFirst) {
  const std::vector<std::pair<int, std::optional<QString>>> cases = {
      {1, "1,3"}, {2, "4,6"}, {3, "7,9"}, {4, "10,12"}, {0, "1,3"}, {-2, "1,3"}, {5, std::nullopt}};
  for (const auto& [quarter, months] : cases) EXPECT_EQ(Text(MonthsOfQuarter(quarter)), months) << quarter;
}

// Days 1 to 10, 11 to 20 and 21 to 31 are parts 1, 2 and 3; days outside 1 to 31 give 0.
TEST(Calendar, TenDayOfDay) {
  const std::vector<std::pair<int, int>> cases = {{1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {31, 3}, {0, 0}, {32, 0}};
  for (const auto& [day, tenDay] : cases) EXPECT_EQ(TenDayOfDay(day), tenDay) << day;
}

// The third part ends on the last day of the month, so leap years matter: 2004 and 2000 give 29
// February, while 2003 and 1900 give 28.
TEST(Calendar, DaysOfTenDayEndsWithTheMonth) {
  struct Case {
    int year, month, tenDay;
    std::optional<QString> days;
  };
  const std::vector<Case> cases = {
      {2003, 5, 1, "1,10"},  {2003, 5, 2, "11,20"}, {2004, 2, 3, "21,29"}, {2003, 2, 3, "21,28"},
      {1900, 2, 3, "21,28"}, {2000, 2, 3, "21,29"}, {2003, 4, 3, "21,30"}, {2003, 12, 3, "21,31"},
      {2003, 0, 3, std::nullopt}, {2003, 13, 3, std::nullopt}, {2003, 5, 4, std::nullopt}, {2003, 5, 0, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(Text(DaysOfTenDay(c.year, c.month, c.tenDay)), c.days) << c.year << "-" << c.month << " " << c.tenDay;
  }
}

// Week is (day of year - 1) / 7 + 1: 1 March 2003 is day 60, so week 9, and 1 March 2004, day 61,
// is also week 9. 31 December 2003, day 365, opens week 53.
TEST(Calendar, WeekOfDateCountsFromFirstJanuary) {
  struct Case {
    int year, month, day, week;
  };
  const std::vector<Case> cases = {
      {2003, 1, 1, 1},   {2003, 1, 7, 1},   {2003, 1, 8, 2},  {2003, 3, 1, 9},  {2004, 3, 1, 9},
      {2003, 12, 30, 52}, {2003, 12, 31, 53}, {2004, 12, 30, 53}, {2004, 12, 31, 53}, {2003, 0, 5, 0},
      {2003, 13, 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(WeekOfDate(c.year, c.month, c.day), c.week) << c.year << "-" << c.month << "-" << c.day;
}

// Each range runs from the week of the first day to the week of the last. Quarter 3 of 2004 starts
// on day 183, week 27, and ends on day 274, week 40. An invalid quarter gives the range 0,0, and
// an invalid month gives nullopt.
TEST(Calendar, WeeksOfQuarterAndOfMonth) {
  EXPECT_EQ(WeeksOfQuarter(2004, 1).text(), "1,13");
  EXPECT_EQ(WeeksOfQuarter(2003, 2).text(), "13,26");
  EXPECT_EQ(WeeksOfQuarter(2004, 3).text(), "27,40");
  EXPECT_EQ(WeeksOfQuarter(2003, 4).text(), "40,53");
  EXPECT_EQ(WeeksOfQuarter(2004, 0), PeriodPart::Range(0, 0));
  EXPECT_EQ(WeeksOfQuarter(2004, 5), PeriodPart::Range(0, 0));

  EXPECT_EQ(Text(WeeksOfMonth(2003, 1)), "1,5");
  EXPECT_EQ(Text(WeeksOfMonth(2004, 2)), "5,9");
  EXPECT_EQ(Text(WeeksOfMonth(2004, 8)), "31,35");
  EXPECT_EQ(Text(WeeksOfMonth(2003, 12)), "48,53");
  EXPECT_EQ(WeeksOfMonth(2003, 0), std::nullopt);
  EXPECT_EQ(WeeksOfMonth(2003, 13), std::nullopt);
}

// Week w starts on day 7(w - 1) + 1 of the year: week 9 starts on day 57, 26 February in either
// year, and ends on day 63, which is 3 March in leap 2004 but 4 March in 2003. Week 53 is cut at
// 31 December, and week 0 or 54 gives {0, 0}.
TEST(Calendar, DateOfWeekAcrossMonthsAndTheYearEnd) {
  struct Case {
    int year, week;
    bool first;
    MonthDay date;
  };
  const std::vector<Case> cases = {
      {2003, 1, true, {1, 1}},    {2003, 1, false, {1, 7}},  {2004, 9, true, {2, 26}},   {2004, 9, false, {3, 3}},
      {2003, 9, true, {2, 26}},   {2003, 9, false, {3, 4}},  {2003, 48, true, {11, 26}}, {2003, 48, false, {12, 2}},
      {2003, 53, true, {12, 31}}, {2003, 53, false, {12, 31}}, {2004, 53, true, {12, 30}}, {2004, 53, false, {12, 31}},
      {2003, 0, false, {0, 0}},   {2003, 54, true, {0, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(DateOfWeek(c.year, c.week, c.first), c.date) << c.year << " W" << c.week << (c.first ? " first" : " last");
  }
}

}  // namespace
}  // namespace kq
