/*
 * Turns the period chosen for an operated report into the texts of its window: label-cell titles
 * with their macros replaced, the status line and the caption. ChosenPeriodOf comes first, because
 * it decides whether the current day is read as a day or as the part of a month; the other
 * functions read only the ChosenPeriod it builds.
 */
#include "operate/title_macros.h"

#include "calc/calendar.h"

namespace kq {

namespace {

QString MacroValue(const QString& word, const ChosenPeriod& period, const QString& unitName) {
  // YY gives the full year, just as YYYY does.
  if (word == u"YYYY" || word == u"YY") return QString::number(period.year);
  if (word == u"JJ") return QString::number(period.quarter);
  // The month is padded to two digits, so 3 gives "03".
  if (word == u"MM") return QStringLiteral("%1").arg(period.month, 2, 10, QLatin1Char('0'));
  if (word == u"XX") return period.partOfMonth;
  if (word == u"ZZ") return QString::number(period.week);
  if (word == u"DW") return unitName;
  if (word == u"DD") {
    // A day of 0 stands for the whole month, so the month's last day from DaysInMonth is shown
    // instead; when that returns 0 the text is empty.
    if (period.day != 0) return QString::number(period.day);
    const int last = DaysInMonth(period.year, period.month);
    return last == 0 ? QString() : QString::number(last);
  }
  // A run that is no known macro comes back unchanged.
  return word;
}

bool IsCapital(QChar c) { return c >= u'A' && c <= u'Z'; }

QString PartOfMonthName(int part) {
  switch (part) {
    case 1: return QStringLiteral("上旬");
    case 2: return QStringLiteral("中旬");
    case 3: return QStringLiteral("下旬");
    // Any value other than 1 to 3 gives "0", the same as ChosenPeriod's default.
    default: return QStringLiteral("0");
  }
}

}  // namespace

ChosenPeriod ChosenPeriodOf(ReportKind kind, const CurrentPeriod& period) {
  ChosenPeriod chosen;
  chosen.year = period.year;
  chosen.quarter = period.quarter;
  chosen.month = period.month;
  chosen.week = period.week;
  // For ten-day reports the current day field holds the part of the month, so it becomes that
  // part's name and day stays 0.
  if (kind == ReportKind::TenDay) {
    chosen.partOfMonth = PartOfMonthName(period.day);
  } else {
    chosen.day = period.day;
  }
  return chosen;
}

QString ApplyTitleMacros(const QString& text, const ChosenPeriod& period, const QString& unitName) {
  QString result;
  result.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    if (!IsCapital(text[i])) {
      result += text[i++];
      continue;
    }
    const qsizetype start = i;
    while (i < text.size() && IsCapital(text[i])) ++i;
    result += MacroValue(text.mid(start, i - start), period, unitName);
  }
  return result;
}

QString PeriodStatusText(ReportKind kind, const ChosenPeriod& period) {
  const QString year = QString::number(period.year) + QStringLiteral("年");
  switch (kind) {
    case ReportKind::Annual: return year;
    case ReportKind::Quarterly: return year + QString::number(period.quarter) + QStringLiteral("季度");
    case ReportKind::Monthly: return year + QString::number(period.month) + QStringLiteral("月");
    case ReportKind::TenDay: return year + QString::number(period.month) + QStringLiteral("月") + period.partOfMonth;
    case ReportKind::Weekly: return year + QString::number(period.week) + QStringLiteral("周");
    case ReportKind::Daily: return year + QString::number(period.month) + QStringLiteral("月") + QString::number(period.day);
  }
  return year;
}

QString OperationStatusText(ReportKind kind, const ChosenPeriod& period, const QString& unitName) {
  return QStringLiteral("当前单位: ") + unitName + QStringLiteral("  当前报表时间: ") + PeriodStatusText(kind, period);
}

QString OperationCaption(const QString& report, const QString& reportName) {
  return QStringLiteral("操作合并报表 [") + report + u' ' + reportName + u']';
}

}  // namespace kq
