/*
 * Parses and writes the period forms. ParsePeriodText matches the trimmed text against the kind's
 * pattern character by character and gathers each run of digits as a number. It then maps the
 * numbers onto a period key and keeps the period only if IsValidPeriod accepts it.
 * FormatPeriodText writes the same forms with zero padding.
 */
#include "calc/period_text.h"

#include <optional>
#include <vector>

namespace kq {

namespace {

// The numbers of `text` written as `pattern` shows (Y, M, D and n each stand for one ASCII
// digit, any other character for itself), in order; nullopt when it is written otherwise.
std::optional<std::vector<int>> NumbersAsWritten(QStringView text, QStringView pattern) {
  // Lengths must match exactly, so "2004-3" fails the "YYYY-MM" pattern.
  if (text.isEmpty() || text.size() != pattern.size()) return std::nullopt;
  std::vector<int> numbers;
  bool inNumber = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = text[i];
    // Literal characters such as '-', 'Q', 'W' and 'X' must appear as written, and each one ends
    // the current number.
    if (!QStringView(u"YMDn").contains(pattern[i])) {
      if (c != pattern[i]) return std::nullopt;
      inNumber = false;
      continue;
    }
    if (c < u'0' || c > u'9') return std::nullopt;
    // A run of digit positions forms one number: "2004-W12" against "YYYY-Wnn" gives {2004, 12}.
    if (!inNumber) numbers.push_back(0);
    numbers.back() = numbers.back() * 10 + (c.unicode() - u'0');
    inNumber = true;
  }
  return numbers;
}

// The numbers after the year go to the parts the kind uses, in key order.
CurrentPeriod FromNumbers(ReportKind kind, const std::vector<int>& numbers) {
  // numbers is not empty here: every pattern begins with YYYY, so a text that matched begins with
  // a digit.
  PeriodKey key{numbers[0], 0, 0};
  if (numbers.size() >= 2) key.month = numbers[1];
  if (numbers.size() >= 3) key.day = numbers[2];
  // PeriodOfKey makes the second number the quarter, month or week and the third the day or
  // ten-day number.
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
  if (const std::optional<std::vector<int>> numbers = NumbersAsWritten(text.trimmed(), PeriodTextPattern(kind))) {
    const CurrentPeriod period = FromNumbers(kind, *numbers);
    // Ranges are checked only here, so "2004-13" matches the pattern but is still rejected.
    if (IsValidPeriod(kind, period)) return {period, {}};
  }
  // The message quotes the text as given, before trimming.
  return {std::nullopt, QStringLiteral("“%1”不是%2的时期，应写作 %3")
                            .arg(text, ReportKindName(kind), PeriodTextPattern(kind))};
}

QString FormatPeriodText(ReportKind kind, const CurrentPeriod& period) {
  // The year is zero-padded to four digits, so year 5 is written "0005".
  const QString year = QStringLiteral("%1").arg(period.year, 4, 10, QLatin1Char('0'));
  switch (kind) {
    case ReportKind::Annual: return year;
    case ReportKind::Quarterly: return year + QStringLiteral("-Q") + QString::number(period.quarter);
    case ReportKind::Monthly: return year + QLatin1Char('-') + TwoDigits(period.month);
    case ReportKind::TenDay:
      // Ten-day period 2 of March 2004 is written "2004-03-X2".
      return year + QLatin1Char('-') + TwoDigits(period.month) + QStringLiteral("-X") + QString::number(period.day);
    case ReportKind::Weekly: return year + QStringLiteral("-W") + TwoDigits(period.week);
    case ReportKind::Daily: return year + QLatin1Char('-') + TwoDigits(period.month) + QLatin1Char('-') + TwoDigits(period.day);
  }
  return {};
}

}  // namespace kq
