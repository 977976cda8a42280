/*
 * Computes the calendar span of a period key, steps a key back one period, and expresses a span as
 * the year, month-field and day-field ranges that rows of another kind store it under.
 * SpanOfPeriod yields a span of the operated kind, and SelectSpan turns such a span into the
 * selection for the source kind. Quarter, week and ten-day conversions are taken from the calendar
 * helpers.
 */
#include "calc/period_span.h"

namespace kq {

namespace {

CalendarDate LastDayOfMonth(int year, int month) { return {year, month, DaysInMonth(year, month)}; }

bool IsLastDayOfMonth(const CalendarDate& date) { return date.day == DaysInMonth(date.year, date.month); }

// The day field of a span read from daily or ten-day rows, given as `first` and `last` of
// that field. Month and day are selected independently, so a span over several months takes
// every day of them, except a week across a month end, whose day range wraps.
PeriodPart DaysOfSpan(const DateSpan& span, PeriodPart allDays, int first, int last) {
  // Example: quarter 2 of 2004 runs 1 April to 30 June, so daily rows select months 4,6 and days
  // 1,31.
  const bool wholeMonths = span.first.day == 1 && IsLastDayOfMonth(span.last);
  if (wholeMonths) return allDays;
  const bool severalMonths = span.first.month != span.last.month;
  // A span that starts on a first, such as 1 January to 15 March, takes every day of months 1 to
  // 3, not only days 1 to 15.
  if (severalMonths && (span.first.day == 1 || IsLastDayOfMonth(span.last))) return allDays;
  // Otherwise the days are kept as given: a week from 28 February to 6 March yields months 2,3 and
  // days 28,6, a wrapping range.
  return PeriodPart::Range(first, last);
}

// Only reached when crossYear steps back past the first period; any other kind gets 12 here.
int LastPeriodOfYear(ReportKind kind) {
  switch (kind) {
    case ReportKind::Quarterly: return 4;
    case ReportKind::Weekly: return kLastWeek;
    default: return 12;
  }
}

}  // namespace

DateSpan YearSpan(int year) { return {{year, 1, 1}, {year, 12, 31}}; }

DateSpan QuarterSpan(int year, int quarter) {
  // Quarter 2 runs from day 1 of month 4 (3×2−2) to the last day of month 6.
  return {{year, 3 * quarter - 2, 1}, LastDayOfMonth(year, 3 * quarter)};
}

DateSpan MonthSpan(int year, int month) { return {{year, month, 1}, LastDayOfMonth(year, month)}; }

DateSpan SpanOfPeriod(ReportKind kind, const PeriodKey& key) {
  switch (kind) {
    case ReportKind::Annual: return YearSpan(key.year);
    case ReportKind::Quarterly: return QuarterSpan(key.year, key.month);
    case ReportKind::Monthly: return MonthSpan(key.year, key.month);
    case ReportKind::TenDay: {
      // An invalid ten-day number gives an empty PeriodPart, so both days of the span become 0.
      const PeriodPart days = DaysOfTenDay(key.year, key.month, key.day).value_or(PeriodPart{});
      return {{key.year, key.month, days.first}, {key.year, key.month, days.last}};
    }
    case ReportKind::Weekly: {
      // The key's month field holds the week number; true asks for the week's first day, false for
      // its last.
      const MonthDay first = DateOfWeek(key.year, key.month, true);
      const MonthDay last = DateOfWeek(key.year, key.month, false);
      return {{key.year, first.month, first.day}, {key.year, last.month, last.day}};
    }
    case ReportKind::Daily: return {{key.year, key.month, key.day}, {key.year, key.month, key.day}};
  }
  return {};
}

PeriodKey PreviousPeriodKey(ReportKind kind, const PeriodKey& key, bool crossYear) {
  switch (kind) {
    case ReportKind::Annual: return {crossYear ? key.year - 1 : key.year, 0, 0};
    case ReportKind::Quarterly:
    case ReportKind::Monthly:
    case ReportKind::Weekly:
      if (key.month > 1) return {key.year, key.month - 1, 0};
      // Quarter 1 of 2005 steps back to quarter 4 of 2004 with crossYear and stays quarter 1 of
      // 2005 without it.
      return crossYear ? PeriodKey{key.year - 1, LastPeriodOfYear(kind), 0} : PeriodKey{key.year, 1, 0};
    case ReportKind::TenDay:
      if (key.day > 1) return {key.year, key.month, key.day - 1};
      // The first ten-day period of a month steps back to the third of the previous month: {2004,
      // 3, 1} becomes {2004, 2, 3}.
      if (key.month > 1) return {key.year, key.month - 1, 3};
      return crossYear ? PeriodKey{key.year - 1, 12, 3} : PeriodKey{key.year, 1, 1};
    case ReportKind::Daily:
      if (key.day > 1) return {key.year, key.month, key.day - 1};
      // The previous month's last day comes from DaysInMonth, so a first of March depends on the
      // year's February.
      if (key.month > 1) return {key.year, key.month - 1, DaysInMonth(key.year, key.month - 1)};
      return crossYear ? PeriodKey{key.year - 1, 12, 31} : PeriodKey{key.year, 1, 1};
  }
  return key;
}

PeriodSelection SelectSpan(const DateSpan& span, ReportKind source) {
  const CalendarDate& first = span.first;
  const CalendarDate& last = span.last;
  // The year is always the first day's; the month and day parts stay {0, 0} where the source kind
  // has no such field.
  PeriodSelection selection{PeriodPart::Single(first.year), {}, {}};
  switch (source) {
    case ReportKind::Annual: break;
    case ReportKind::Quarterly:
      // A month QuarterOfMonth cannot place becomes quarter 0; April to June gives the single
      // quarter 2.
      selection.month = PeriodPart::Range(QuarterOfMonth(first.month).value_or(0),
                                          QuarterOfMonth(last.month).value_or(0));
      break;
    case ReportKind::Monthly: selection.month = PeriodPart::Range(first.month, last.month); break;
    case ReportKind::Weekly:
      // A span inside one week gives the same week twice, a single part.
      selection.month = PeriodPart::Range(WeekOfDate(first.year, first.month, first.day),
                                          WeekOfDate(last.year, last.month, last.day));
      break;
    case ReportKind::Daily:
      selection.month = PeriodPart::Range(first.month, last.month);
      selection.day = DaysOfSpan(span, PeriodPart::Range(1, 31), first.day, last.day);
      break;
    case ReportKind::TenDay:
      selection.month = PeriodPart::Range(first.month, last.month);
      // The day field here holds ten-day numbers: days 11 to 20 give 2,2.
      selection.day = DaysOfSpan(span, PeriodPart::Range(1, 3), TenDayOfDay(first.day), TenDayOfDay(last.day));
      break;
  }
  return selection;
}

}  // namespace kq
