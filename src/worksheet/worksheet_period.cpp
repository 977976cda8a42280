/*
 * Maps a date to the stored period key of each report kind and back to the period's first date. It
 * also formats a key as text and as a sheet name.
 */
#include "worksheet/worksheet_period.h"

namespace kq {

PeriodKey WorksheetPeriodKey(ReportKind kind, const QDate& date) {
  const int year = date.year();
  switch (kind) {
    case ReportKind::Annual: return {year, 0, 0};
    // Months 1-3 give quarter 1 and months 4-6 give quarter 2; for May, (5 + 2) / 3 = 2.
    case ReportKind::Quarterly: return {year, (date.month() + 2) / 3, 0};
    case ReportKind::Monthly: return {year, date.month(), 0};
    // Days 1-10, 11-20 and 21 onward give parts 1, 2 and 3, so day 31 is part 3.
    case ReportKind::TenDay: return {year, date.month(), date.day() <= 10 ? 1 : date.day() <= 20 ? 2 : 3};
    case ReportKind::Weekly: {
      const qint64 days = QDate(year, 1, 1).daysTo(date);
      // 1 January is 0 days in and gives week 1. 8 January is 7 days in and gives (7 + 7) / 7 = 2.
      return {year, static_cast<int>((days + 7) / 7), 0};
    }
    case ReportKind::Daily: break;
  }
  return {year, date.month(), date.day()};
}

QDate WorksheetDate(ReportKind kind, const CurrentPeriod& period) {
  switch (kind) {
    case ReportKind::Annual: return QDate(period.year, 1, 1);
    case ReportKind::Quarterly: return QDate(period.year, (period.quarter - 1) * 3 + 1, 1);
    case ReportKind::Monthly: return QDate(period.year, period.month, 1);
    case ReportKind::TenDay: return QDate(period.year, period.month, (period.day - 1) * 10 + 1);
    // Week 2 starts 7 days after 1 January, which WorksheetPeriodKey turns back into week 2.
    case ReportKind::Weekly: return QDate(period.year, 1, 1).addDays((period.week - 1) * 7);
    case ReportKind::Daily: break;
  }
  return QDate(period.year, period.month, period.day);
}

QString WorksheetPeriodText(ReportKind kind, const PeriodKey& key) {
  const QChar unit = ReportKindName(kind).at(0);
  QString text = QString::number(key.year) + u'年';
  if (key.month != 0) text += u' ' + QString::number(key.month) + unit;
  if (key.day != 0) text += u' ' + QString::number(key.day) + unit;
  return text;
}

QString WorksheetSheetName(const QString& report, const QString& unit, const PeriodKey& key) {
  // The parts are concatenated with no separator or padding. For example, 2005, month 12 and
  // ten-day part 2 give "2005122".
  return report + u'_' + unit + u'_' + QString::number(key.year) + QString::number(key.month) +
         QString::number(key.day);
}

}  // namespace kq
