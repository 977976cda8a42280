#pragma once
// Report period kinds and the period key (year, month field, day field) of the data tables.

#include <QDate>
#include <QList>
#include <QString>

namespace kq {

struct PeriodKindInfo {
  QString code;
  QString name;
};

// "N" 年报, "J" 季报, "Y" 月报, "X" 旬报, "Z" 周报, "R" 日报, in that order.
const QList<PeriodKindInfo>& PeriodKinds();
// Name of a kind code ("Y" → "月报"); empty for an unknown code.
QString PeriodKindName(const QString& code);

// Quarter 1-4.
int QuarterOf(const QDate& date);
// Part of the month: 1 上旬 (days 1-10), 2 中旬 (11-20), 3 下旬 (21-31).
int TenDayPartOf(const QDate& date);
QString TenDayPartName(int part);          // empty outside 1-3
int TenDayPartNumber(const QString& name);  // 0 for an unknown name
// Week of the year: 1 January to 7 January are week 1.
int WeekOf(const QDate& date);

// Year, month field and day field of the stored rows (quarter and week live in the month field).
struct PeriodKey {
  int year = 0;
  int month = 0;  // month, quarter or week by kind; 0 when the kind has none
  int day = 0;    // day or part of the month by kind; 0 when the kind has none
  friend bool operator==(const PeriodKey&, const PeriodKey&) = default;
};

// Key of the period containing `date` for a report of `kind` (case ignored; empty or
// unknown kinds count as daily, "R").
PeriodKey PeriodKeyOf(const QDate& date, const QString& kind);

}  // namespace kq
