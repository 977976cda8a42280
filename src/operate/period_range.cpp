/*
 * Expands period text, either one period or a "FROM..TO" range, into the list of periods it
 * covers. Both ends go through ParsePeriodText, and the range is walked from the first end with
 * NextPeriod until the key of the last end is passed. NextPeriod advances the field that the
 * report kind uses and carries into the year.
 */
#include "operate/period_range.h"

#include <QDate>

#include "calc/calendar.h"
#include "calc/period_text.h"

namespace kq {

namespace {

// Limit on the periods one range may expand to; reaching it fails the whole parse rather than
// cutting the range short.
constexpr std::size_t kMostPeriods = 5000;

// Steps a part within 1..last, carrying into the year.
void Step(int& part, int last, int& year) {
  // For example, month 12 with last 12 becomes month 1, and the year goes up by one.
  if (++part > last) {
    part = 1;
    ++year;
  }
}

}  // namespace

CurrentPeriod NextPeriod(ReportKind kind, const CurrentPeriod& period) {
  CurrentPeriod next = period;
  switch (kind) {
    case ReportKind::Annual: ++next.year; break;
    case ReportKind::Quarterly: Step(next.quarter, 4, next.year); break;
    case ReportKind::Monthly: Step(next.month, 12, next.year); break;
    case ReportKind::Weekly: Step(next.week, kLastWeek, next.year); break;
    // Ten-day periods count 1..3 in the day field, so day 3 of month 12 steps to day 1 of month 1
    // of the next year.
    case ReportKind::TenDay:
      if (++next.day > 3) {
        next.day = 1;
        Step(next.month, 12, next.year);
      }
      break;
    case ReportKind::Daily: {
      // QDate carries across month ends, year ends and leap days.
      const QDate date = QDate(period.year, period.month, period.day).addDays(1);
      next.year = date.year();
      next.month = date.month();
      next.day = date.day();
      break;
    }
  }
  return next;
}

PeriodRangeParse ParsePeriodRange(ReportKind kind, const QString& text) {
  // Only the first ".." splits the text; everything after it is parsed as the end period.
  const qsizetype dots = text.indexOf(QStringLiteral(".."));
  const PeriodTextParse first = ParsePeriodText(kind, dots < 0 ? text : text.left(dots));
  if (!first.period) return {{}, first.error};
  if (dots < 0) return {{*first.period}, {}};
  const PeriodTextParse last = ParsePeriodText(kind, text.mid(dots + 2));
  if (!last.period) return {{}, last.error};

  const PeriodKey end = KeyOfPeriod(kind, *last.period);
  // Periods are compared by their keys, year then month then day, so an end that comes before the
  // start gives no periods.
  const auto before = [&end, kind](const CurrentPeriod& period) {
    const PeriodKey key = KeyOfPeriod(kind, period);
    return std::tie(key.year, key.month, key.day) <= std::tie(end.year, end.month, end.day);
  };
  PeriodRangeParse range;
  for (CurrentPeriod period = *first.period; before(period); period = NextPeriod(kind, period)) {
    // Tested before each push, so a range of exactly kMostPeriods periods is still accepted.
    if (range.periods.size() == kMostPeriods) return {{}, QStringLiteral("时期范围“%1”太长").arg(text)};
    range.periods.push_back(period);
  }
  if (range.periods.empty()) range.error = QStringLiteral("时期范围“%1”的起点在终点之后").arg(text);
  return range;
}

}  // namespace kq
