#include "calc/period_text.h"

#include <QRegularExpression>

namespace kq {

namespace {

const QRegularExpression& PatternOf(ReportKind kind) {
  static const QRegularExpression annual(QStringLiteral("^(\\d{4})$"));
  static const QRegularExpression quarterly(QStringLiteral("^(\\d{4})-Q(\\d)$"));
  static const QRegularExpression monthly(QStringLiteral("^(\\d{4})-(\\d{2})$"));
  static const QRegularExpression tenDay(QStringLiteral("^(\\d{4})-(\\d{2})-X(\\d)$"));
  static const QRegularExpression weekly(QStringLiteral("^(\\d{4})-W(\\d{2})$"));
  static const QRegularExpression daily(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
  switch (kind) {
    case ReportKind::Annual: return annual;
    case ReportKind::Quarterly: return quarterly;
    case ReportKind::Monthly: return monthly;
    case ReportKind::TenDay: return tenDay;
    case ReportKind::Weekly: return weekly;
    case ReportKind::Daily: return daily;
  }
  return annual;
}

// The captured numbers after the year go to the parts the kind uses, in key order.
CurrentPeriod FromCaptures(ReportKind kind, const QRegularExpressionMatch& match) {
  const auto number = [&match](int group) { return match.captured(group).toInt(); };
  PeriodKey key{number(1), 0, 0};
  if (match.lastCapturedIndex() >= 2) key.month = number(2);
  if (match.lastCapturedIndex() >= 3) key.day = number(3);
  return PeriodOfKey(kind, key);
}

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QString PeriodTextPattern(ReportKind kind) {
  switch (kind) {
    case ReportKind::Annual: return QStringLiteral("YYYY");
    case ReportKind::Quarterly: return QStringLiteral("YYYY-Qn");
    case ReportKind::Monthly: return QStringLiteral("YYYY-MM");
    case ReportKind::TenDay: return QStringLiteral("YYYY-MM-Xn");
    case ReportKind::Weekly: return QStringLiteral("YYYY-Wnn");
    case ReportKind::Daily: return QStringLiteral("YYYY-MM-DD");
  }
  return {};
}

PeriodTextParse ParsePeriodText(ReportKind kind, const QString& text) {
  const QRegularExpressionMatch match = PatternOf(kind).match(text.trimmed());
  if (match.hasMatch()) {
    const CurrentPeriod period = FromCaptures(kind, match);
    if (IsValidPeriod(kind, period)) return {period, {}};
  }
  return {std::nullopt, QStringLiteral("“%1”不是%2的时期，应写作 %3")
                            .arg(text, ReportKindName(kind), PeriodTextPattern(kind))};
}

QString FormatPeriodText(ReportKind kind, const CurrentPeriod& period) {
  const QString year = QStringLiteral("%1").arg(period.year, 4, 10, QLatin1Char('0'));
  switch (kind) {
    case ReportKind::Annual: return year;
    case ReportKind::Quarterly: return year + QStringLiteral("-Q") + QString::number(period.quarter);
    case ReportKind::Monthly: return year + QLatin1Char('-') + TwoDigits(period.month);
    case ReportKind::TenDay:
      return year + QLatin1Char('-') + TwoDigits(period.month) + QStringLiteral("-X") + QString::number(period.day);
    case ReportKind::Weekly: return year + QStringLiteral("-W") + TwoDigits(period.week);
    case ReportKind::Daily: return year + QLatin1Char('-') + TwoDigits(period.month) + QLatin1Char('-') + TwoDigits(period.day);
  }
  return {};
}

}  // namespace kq
