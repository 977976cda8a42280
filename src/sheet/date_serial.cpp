/*
 * Converts between spreadsheet serial dates and calendar dates. Serial 0 is 1899-12-31, and serial
 * 60 is a 29 February 1900 that the calendar never had, so every serial from 61 on is one above
 * the plain count of days. DateSerial adds that shift on top of the civil-day conversion and
 * SerialDate removes it. ParseDateText checks that an entry names a real day before handing it to
 * DateSerial.
 */
#include "sheet/internal/date_serial.h"

#include <QRegularExpression>

namespace kq {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
long long DaysFromCivil(long long y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

const long long kEpoch = DaysFromCivil(1899, 12, 31);  // serial 0
constexpr int kFakeLeapDay = 60;

// Serial of the first day of a month; from March 1900 on one more for the day that never was.
long long FirstOfMonth(long long year, int month) {
  const long long days = DaysFromCivil(year, month, 1) - kEpoch;
  // For example, 1900-03-01 lies 60 days after the epoch, so it becomes serial 61, while
  // 1900-02-28 stays serial 59.
  return days >= kFakeLeapDay ? days + 1 : days;
}

}  // namespace

std::optional<int> DateSerial(long long year, long long month, long long day) {
  if (year < 0 || year > 9999) return std::nullopt;
  // Years 0 to 1899 are read as offsets from 1900, so year 5 means 1905.
  if (year < 1900) year += 1900;
  // Arguments far beyond any date would overflow; they give no date anyway.
  constexpr long long kBound = 100'000'000;
  if (month < -kBound || month > kBound || day < -kBound || day > kBound) return std::nullopt;
  // Months overflow into the year by counting months from year 0. Month 14 of 2024 gives February
  // 2025, and month 0 gives December of the year before. The division rounds down for negative
  // counts.
  const long long months = year * 12 + (month - 1);
  const long long y = months >= 0 ? months / 12 : (months - 11) / 12;
  const int m = static_cast<int>(months - y * 12) + 1;
  // Days overflow by plain addition to the first of the month, so day 0 is the last day of the
  // month before.
  const long long serial = FirstOfMonth(y, m) + day - 1;
  if (serial < 0 || serial > kMaxDateSerial) return std::nullopt;
  return static_cast<int>(serial);
}

CivilDate SerialDate(int serial) {
  // Serial 0 reads as day 0 of January 1900 and serial 60 as the missing leap day; neither has a
  // civil date to convert.
  if (serial == 0) return {1900, 1, 0};
  if (serial == kFakeLeapDay) return {1900, 2, 29};
  return CivilFromDays(kEpoch + (serial > kFakeLeapDay ? serial - 1 : serial));
}

int SerialDaysInMonth(int year, int month) {
  // Precondition: month must be 1 to 12, because the table is indexed without a check.
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return kDays[month - 1];
  // 1900 counts as a leap year so that February 1900 has the 29 days the serials give it.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 || year == 1900;
  return leap ? 29 : 28;
}

std::optional<int> ParseDateText(QStringView text) {
  static const QRegularExpression kDate(
      QStringLiteral("^\\s*(\\d{4})\\s*(?:([-/])\\s*(\\d{1,2})\\s*\\2\\s*(\\d{1,2})|年\\s*(\\d{1,2})\\s*月\\s*(\\d{1,2})\\s*日)\\s*$"));
  const QRegularExpressionMatch match = kDate.match(text.toString());
  if (!match.hasMatch()) return std::nullopt;
  // Group 2 holds the separator and is empty only in the form with year, month and day markers.
  // The backreference \2 demands the same separator twice, so "2024-1/5" does not match.
  const bool chinese = match.capturedLength(2) == 0;
  const int year = match.capturedView(1).toInt();
  const int month = match.capturedView(chinese ? 5 : 3).toInt();
  const int day = match.capturedView(chinese ? 6 : 4).toInt();
  // These checks reject entries that DateSerial would otherwise accept and shift: day 31 of April
  // would carry into May, and years below 1900 would be read as offsets.
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > SerialDaysInMonth(year, month)) return std::nullopt;
  return DateSerial(year, month, day);
}

}  // namespace kq
