#pragma once
// Dates as the spreadsheet counts them (engine internal): serial day numbers of the 1900
// date system, where 1 is 1900-01-01 and, as in Lotus 1-2-3, 1900 counts as a leap year, so
// 60 is the day 1900-02-29 that never was and every serial from 61 on is one above the
// count of real days.

#include <QStringView>
#include <optional>

namespace kq {

inline constexpr int kMaxDateSerial = 2958465;  // 9999-12-31

struct CivilDate {
  int year = 1900;
  int month = 1;
  int day = 0;  // serial 0 is "1900-01-00"
};

// The serial of a year, month and day as DATE takes them: a year 0 to 1899 counts from 1900,
// one below 0 or past 9999 is no date; month and day roll over into the next or previous
// month and year. nullopt outside 0..kMaxDateSerial.
std::optional<int> DateSerial(long long year, long long month, long long day);
// The date of a whole serial in 0..kMaxDateSerial.
CivilDate SerialDate(int serial);
// Days of a month in the serial calendar, February 1900 having 29 (calc has the true calendar).
int SerialDaysInMonth(int year, int month);
// The serial of a date typed as text: "2024-3-5", "2024/03/05", "2024年3月5日".
std::optional<int> ParseDateText(QStringView text);

}  // namespace kq
