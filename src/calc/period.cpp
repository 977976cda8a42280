#include "calc/period.h"

#include "calc/period_span.h"

namespace kq {

namespace {

// The three parts as texts while the rules run; converted to numbers at the end, which is
// where a part that is no number makes the reference fail.
struct PeriodTexts {
  QString year;  // empty: the operated year
  QString month = QStringLiteral("0");
  QString day = QStringLiteral("0");
};

bool HasDayField(ReportKind kind) { return kind == ReportKind::Daily || kind == ReportKind::TenDay; }

PeriodResolution Unresolved(const QString& error) { return {std::nullopt, error}; }

PeriodResolution UnreadablePeriod(const QString& token) {
  return Unresolved(QStringLiteral("无法识别的时期“%1”").arg(token));
}

PeriodResolution Finish(const PeriodTexts& texts, int currentYear, const QString& token) {
  const QString year = texts.year.isEmpty() ? QString::number(currentYear) : texts.year;
  const QString month = texts.month.isEmpty() ? QStringLiteral("0") : texts.month;
  const QString day = texts.day.isEmpty() ? QStringLiteral("0") : texts.day;
  const std::optional<PeriodPart> yearPart = PeriodPart::FromText(year);
  const std::optional<PeriodPart> monthPart = PeriodPart::FromText(month);
  const std::optional<PeriodPart> dayPart = PeriodPart::FromText(day);
  if (!yearPart || !monthPart || !dayPart) return UnreadablePeriod(token);
  return {PeriodSelection{*yearPart, *monthPart, *dayPart}, {}};
}

// "[2004]", "[200403]", "[20040305]": year, year and month, or year, month and day.
std::optional<PeriodTexts> AbsoluteInBrackets(const QString& text) {
  const qsizetype open = text.indexOf(QLatin1Char('['));
  const qsizetype close = text.indexOf(QLatin1Char(']'), open + 1);
  const QString inner = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
  PeriodTexts texts;
  switch (inner.size()) {
    case 8: texts.day = inner.mid(6, 2); [[fallthrough]];
    case 6:
    case 7: texts.month = inner.mid(4, 2); [[fallthrough]];
    case 4:
    case 5: texts.year = inner.left(4); return texts;
    default: return std::nullopt;
  }
}

// Plain digits: year, then the month field, then (daily and ten-day) the day field. Too short
// a text leaves the operated year and month and day 0.
PeriodTexts AbsoluteDigits(const QString& digits, ReportKind source) {
  PeriodTexts texts;
  switch (source) {
    case ReportKind::Annual:
      if (digits.size() >= 4) texts.year = digits.left(4);
      break;
    case ReportKind::Quarterly:
    case ReportKind::Monthly:
    case ReportKind::Weekly:
      if (digits.size() < 4) break;
      texts.year = digits.left(4);
      texts.month = digits.mid(4, 2);
      break;
    case ReportKind::TenDay:
    case ReportKind::Daily:
      if (digits.size() < 6) break;
      texts.year = digits.left(4);
      texts.month = digits.mid(4, 2);
      texts.day = digits.mid(6, 2);
      break;
  }
  return texts;
}

// "BN" or "QN" followed by the period of this or last year: the month field, or for daily and
// ten-day sources two digits of month and the day field.
PeriodTexts Numbered(bool lastYear, const QString& number, ReportKind source, int currentYear) {
  PeriodTexts texts;
  texts.year = QString::number(lastYear ? currentYear - 1 : currentYear);
  if (source == ReportKind::Annual) return texts;
  if (!HasDayField(source)) {
    texts.month = number;
  } else if (number.size() > 3) {
    texts.month = number.left(2);
    texts.day = number.mid(2, 4);
  }
  return texts;
}

// The last day of the operated period: "this month" and "this quarter" of a week or a day.
CalendarDate ReferenceDay(const OperatedPeriod& current) {
  return SpanOfPeriod(current.kind, KeyOfPeriod(current.kind, current.period)).last;
}

DateSpan QuarterToDate(const OperatedPeriod& current) {
  switch (current.kind) {
    case ReportKind::Annual: return YearSpan(current.period.year);
    case ReportKind::Quarterly: return QuarterSpan(current.period.year, current.period.quarter);
    default: {
      const CalendarDate day = ReferenceDay(current);
      return QuarterSpan(day.year, QuarterOfMonth(day.month).value_or(1));
    }
  }
}

DateSpan ThisMonth(const OperatedPeriod& current) {
  switch (current.kind) {
    case ReportKind::Annual: return YearSpan(current.period.year);
    case ReportKind::Quarterly: return QuarterSpan(current.period.year, current.period.quarter);
    default: {
      const CalendarDate day = ReferenceDay(current);
      return MonthSpan(day.year, day.month);
    }
  }
}

// The calendar days a relative token names, seen from the operated period.
std::optional<DateSpan> SpanOfToken(const OperatedPeriod& current, const QString& token) {
  const ReportKind kind = current.kind;
  const PeriodKey key = KeyOfPeriod(kind, current.period);
  const PeriodKey lastYear{key.year - 1, key.month, key.day};
  const auto spanOf = [kind](const PeriodKey& target) { return SpanOfPeriod(kind, target); };
  if (token == QLatin1String("TQ") || token == QLatin1String("BNTQ")) return spanOf(key);
  if (token == QLatin1String("QNTQ")) return spanOf(lastYear);
  if (token == QLatin1String("SQ")) return spanOf(PreviousPeriodKey(kind, key, true));
  if (token == QLatin1String("BNSQ")) return spanOf(PreviousPeriodKey(kind, key, false));
  if (token == QLatin1String("QNSY") || token == QLatin1String("QNSQ")) {
    // An annual report's previous period is last year itself.
    return spanOf(kind == ReportKind::Annual ? lastYear : PreviousPeriodKey(kind, lastYear, true));
  }
  if (token == QLatin1String("JLJ")) return QuarterToDate(current);
  if (token == QLatin1String("NLJ") || token == QLatin1String("NLJPJ")) {
    return DateSpan{{key.year, 1, 1}, spanOf(key).last};
  }
  if (token == QLatin1String("BNBY")) return ThisMonth(current);
  return std::nullopt;
}

PeriodTexts Relative(const OperatedPeriod& current, ReportKind source, const QString& token, const QString& rest) {
  const std::optional<DateSpan> span = SpanOfToken(current, token);
  if (!span) return {};
  const PeriodSelection selection = SelectSpan(*span, source);
  PeriodTexts texts{selection.year.text(), selection.month.text(), selection.day.text()};
  // The previous day of a daily report on the first of a month is day 31 of the month before,
  // whatever its length.
  const bool previousDay = token == QLatin1String("SQ") || token == QLatin1String("BNSQ");
  if (previousDay && current.kind == ReportKind::Daily && source == ReportKind::Daily &&
      current.period.day == 1 && current.period.month != 1) {
    texts.day = QStringLiteral("31");
  }
  // A number after the token picks the day (or ten-day period) within the selected months.
  if (HasDayField(source) && !rest.isEmpty()) texts.day = rest;
  return texts;
}

qsizetype LeadingLetters(const QString& text) {
  qsizetype count = 0;
  while (count < text.size() && text[count] >= QLatin1Char('A') && text[count] <= QLatin1Char('Z')) ++count;
  return count;
}

std::optional<int> PeriodNumber(const QString& text) {
  const std::optional<PeriodPart> part = PeriodPart::FromText(text);
  if (!part || part->isRange()) return std::nullopt;
  return part->first;
}

PeriodResolution Resolve(const OperatedPeriod& current, const QString& reportForMessages,
                         const QString& storedKind, ReportKind fallback, const QString& token) {
  if (storedKind.trimmed().isEmpty()) return ResolvePeriodBetween(current, fallback, token);
  const std::optional<ReportKind> source = ReportKindFromCode(storedKind.trimmed());
  if (!source) {
    return Unresolved(QStringLiteral("报表%1的时间类别“%2”无效").arg(reportForMessages, storedKind.trimmed()));
  }
  return ResolvePeriodBetween(current, *source, token);
}

}  // namespace

PeriodResolution ResolvePeriodBetween(const OperatedPeriod& current, ReportKind source, const QString& token) {
  if (!IsValidPeriod(current.kind, current.period)) return Unresolved(QStringLiteral("当前时期无效"));
  const int year = current.period.year;
  const QString text = token.trimmed().isEmpty() ? QStringLiteral("TQ") : token.trimmed();

  if (text.contains(QLatin1Char('['))) {
    const std::optional<PeriodTexts> absolute = AbsoluteInBrackets(text);
    if (!absolute) return UnreadablePeriod(token);
    return Finish(*absolute, year, token);
  }
  const qsizetype letters = LeadingLetters(text);
  const QString relative = text.left(letters);
  const QString rest = text.mid(letters);
  if (relative.isEmpty()) return Finish(AbsoluteDigits(rest, source), year, token);
  if (relative == QLatin1String("BN") || relative == QLatin1String("QN")) {
    return Finish(Numbered(relative == QLatin1String("QN"), rest, source, year), year, token);
  }
  return Finish(Relative(current, source, relative, rest), year, token);
}

PeriodResolution ResolvePeriod(const QString& sourceReport, const QString& token, const OperatedPeriod& current,
                               const ReportKindLookup& lookup) {
  return Resolve(current, sourceReport, lookup(sourceReport), ReportKind::Daily, token);
}

PeriodResolution ResolveAuditPeriod(const QString& sourceReport, const QString& token, const AuditPeriod& current,
                                    const ReportKindLookup& lookup) {
  const std::optional<int> year = PeriodNumber(current.year);
  const std::optional<int> number = PeriodNumber(current.period);
  const std::optional<int> day = PeriodNumber(current.day);
  if (!year || !number || !day) return Unresolved(QStringLiteral("当前时期无效"));
  const PeriodKey key{*year, *number, *day};
  const OperatedPeriod operated{current.kind, PeriodOfKey(current.kind, key)};
  return Resolve(operated, sourceReport, lookup(sourceReport), ReportKind::Monthly, token);
}

}  // namespace kq
