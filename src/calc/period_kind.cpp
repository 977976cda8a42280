/*
 * Maps report kinds to their one-letter codes and display names, and converts an operated period
 * to and from the three-number key its rows are stored under. KeyOfPeriod puts the kind's period
 * number (quarter, month or week) in the key's month field, and for ten-day and daily kinds the
 * day or ten-day number in its day field. PeriodOfKey reads a key back the same way, and
 * IsValidPeriod uses that round trip to reject fields a kind does not use.
 */
#include "calc/period_kind.h"

#include <array>

#include "calc/calendar.h"

namespace kq {

namespace {

// Indexed by ReportKindIndex, so the letters must follow the enum order: 'J' at index 1 is
// Quarterly.
constexpr std::array<char, 6> kCodes = {'N', 'J', 'Y', 'X', 'Z', 'R'};

}  // namespace

std::optional<ReportKind> ReportKindFromCode(const QString& code) {
  if (code.isEmpty()) return std::nullopt;
  // Only the first character is compared, and case-sensitively, so "YB" gives Monthly like "Y"
  // while "y" gives no kind.
  const QChar letter = code.front();
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    if (letter == QLatin1Char(kCodes[i])) return static_cast<ReportKind>(i);
  }
  return std::nullopt;
}

QString ReportKindCode(ReportKind kind) { return QString(QLatin1Char(kCodes[ReportKindIndex(kind)])); }

QString ReportKindName(ReportKind kind) {
  switch (kind) {
    case ReportKind::Annual: return QStringLiteral("年报");
    case ReportKind::Quarterly: return QStringLiteral("季报");
    case ReportKind::Monthly: return QStringLiteral("月报");
    case ReportKind::TenDay: return QStringLiteral("旬报");
    case ReportKind::Weekly: return QStringLiteral("周报");
    case ReportKind::Daily: return QStringLiteral("日报");
  }
  return {};
}

// Quarter and week share the key's month field: quarter 2 of 2004 becomes {2004, 2, 0} and week 12
// becomes {2004, 12, 0}.
PeriodKey KeyOfPeriod(ReportKind kind, const CurrentPeriod& period) {
  switch (kind) {
    case ReportKind::Annual: return {period.year, 0, 0};
    case ReportKind::Quarterly: return {period.year, period.quarter, 0};
    case ReportKind::Monthly: return {period.year, period.month, 0};
    case ReportKind::Weekly: return {period.year, period.week, 0};
    case ReportKind::TenDay:
    case ReportKind::Daily: return {period.year, period.month, period.day};
  }
  return {};
}

CurrentPeriod PeriodOfKey(ReportKind kind, const PeriodKey& key) {
  // Fields the kind does not use stay 0, which is what lets IsValidPeriod detect them.
  CurrentPeriod period{.year = key.year};
  switch (kind) {
    case ReportKind::Annual: break;
    case ReportKind::Quarterly: period.quarter = key.month; break;
    case ReportKind::Monthly: period.month = key.month; break;
    case ReportKind::Weekly: period.week = key.month; break;
    case ReportKind::TenDay:
    case ReportKind::Daily:
      period.month = key.month;
      period.day = key.day;
      break;
  }
  return period;
}

bool IsValidPeriod(ReportKind kind, const CurrentPeriod& period) {
  if (period.year < 1) return false;
  // The round trip clears every field the kind does not use, so a monthly period that also carries
  // week 5 differs from its image and is rejected.
  if (period != PeriodOfKey(kind, KeyOfPeriod(kind, period))) return false;
  const auto within = [](int value, int first, int last) { return value >= first && value <= last; };
  switch (kind) {
    case ReportKind::Annual: return true;
    case ReportKind::Quarterly: return within(period.quarter, 1, 4);
    case ReportKind::Monthly: return within(period.month, 1, 12);
    case ReportKind::TenDay: return within(period.month, 1, 12) && within(period.day, 1, 3);
    case ReportKind::Weekly: return within(period.week, 1, kLastWeek);
    case ReportKind::Daily:
      // The upper bound comes from DaysInMonth for that year and month, so February's last day
      // depends on the year.
      return within(period.month, 1, 12) && within(period.day, 1, DaysInMonth(period.year, period.month));
  }
  return false;
}

}  // namespace kq
