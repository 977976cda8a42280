#pragma once
// The calendar days a period covers, and how such a span is selected in the rows of a report
// of another kind. Used by the period resolution for references between kinds.

#include "calc/calendar.h"
#include "calc/period_kind.h"

namespace kq {

// First and last day of a period; both lie in one year.
struct DateSpan {
  CalendarDate first;
  CalendarDate last;
};

DateSpan SpanOfPeriod(ReportKind kind, const PeriodKey& key);
DateSpan YearSpan(int year);
DateSpan QuarterSpan(int year, int quarter);
DateSpan MonthSpan(int year, int month);

// The period before `key`. Before the first period of a year: the last period of the year
// before when `crossYear`, else the first period itself. A day after the first of a month
// steps back within the month; the first of a month steps back to the previous month's last day.
PeriodKey PreviousPeriodKey(ReportKind kind, const PeriodKey& key, bool crossYear);

// The rows of a `source` report that hold `span`. Spans of whole months select days "1,31"
// (daily) or "1,3" (ten-day) whatever the month lengths; so do spans that run from the start
// of one month into another (year or quarter to date). A week across a month end selects a
// wrapping day range ("26,3").
PeriodSelection SelectSpan(const DateSpan& span, ReportKind source);

}  // namespace kq
