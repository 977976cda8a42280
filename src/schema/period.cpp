/*
 * Period keys are computed from the date alone, chosen by kind code. The helpers give quarter,
 * ten-day part and week numbers, which PeriodKeyOf stores in the month or day field.
 */
#include "schema/period.h"

#include <array>

namespace kq {
namespace {

const std::array<QString, 3> kTenDayPartNames = {QStringLiteral("上旬"), QStringLiteral("中旬"),
                                                 QStringLiteral("下旬")};

}  // namespace

const QList<PeriodKindInfo>& PeriodKinds() {
  static const QList<PeriodKindInfo> kinds = {
      {QStringLiteral("N"), QStringLiteral("年报")}, {QStringLiteral("J"), QStringLiteral("季报")},
      {QStringLiteral("Y"), QStringLiteral("月报")}, {QStringLiteral("X"), QStringLiteral("旬报")},
      {QStringLiteral("Z"), QStringLiteral("周报")}, {QStringLiteral("R"), QStringLiteral("日报")},
  };
  return kinds;
}

QString PeriodKindName(const QString& code) {
  for (const PeriodKindInfo& kind : PeriodKinds()) {
    if (kind.code == code) return kind.name;
  }
  return {};
}

// Month 5 gives (5 + 2) / 3 = 2; months 1–3 give 1, and month 12 gives 4.
int QuarterOf(const QDate& date) { return (date.month() + 2) / 3; }

int TenDayPartOf(const QDate& date) {
  if (date.day() <= 10) return 1;
  return date.day() <= 20 ? 2 : 3;
}

QString TenDayPartName(int part) {
  if (part < 1 || part > 3) return {};
  return kTenDayPartNames[part - 1];
}

int TenDayPartNumber(const QString& name) {
  for (int part = 1; part <= 3; ++part) {
    if (kTenDayPartNames[part - 1] == name) return part;
  }
  return 0;
}

// Counts blocks of seven days from 1 January, not calendar weeks: day 8 gives (8 + 6) / 7 = 2, and
// day 366 gives 372 / 7 = 53.
int WeekOf(const QDate& date) { return (date.dayOfYear() - 1 + 7) / 7; }

PeriodKey PeriodKeyOf(const QDate& date, const QString& kind) {
  // Trimming and upper-casing first lets " x" match the ten-day case.
  const QString code = kind.trimmed().toUpper();
  const int year = date.year();
  if (code == QLatin1String("N")) return {year, 0, 0};
  if (code == QLatin1String("J")) return {year, QuarterOf(date), 0};
  if (code == QLatin1String("Y")) return {year, date.month(), 0};
  if (code == QLatin1String("X")) return {year, date.month(), TenDayPartOf(date)};
  if (code == QLatin1String("Z")) return {year, WeekOf(date), 0};
  return {year, date.month(), date.day()};
}

}  // namespace kq
