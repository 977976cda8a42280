/*
 * Splits a fetch expression into database, source and argument text, and splits that argument text
 * by the source's parameter and item counts. Text parameters become typed values by the field's
 * kind letter, which ValueKind first turns into a fetched-value kind.
 */
#include "fetch/fetch_expression.h"

namespace kq {

std::optional<FetchExpression> SplitFetchExpression(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype dot = trimmed.indexOf(QLatin1Char('.'));
  const qsizetype open = trimmed.indexOf(QLatin1Char('('));
  const qsizetype close = trimmed.indexOf(QLatin1Char(')'));
  // Example: "ZW.YE(a,b)" has "." at 2, "(" at 5 and ")" at 9. A "." that comes only after the "("
  // fails the check.
  if (dot < 0 || open < dot || close < open) return std::nullopt;
  return FetchExpression{trimmed.left(dot).trimmed(), trimmed.mid(dot + 1, open - dot - 1).trimmed(),
                         trimmed.mid(open + 1, close - open - 1)};
}

FetchArguments SplitFetchArguments(const QString& arguments, int parameterCount, int itemCount) {
  QStringList parts = arguments.split(QLatin1Char(','));
  FetchArguments split;
  // Running out of parts gives empty texts instead of failing.
  const auto take = [&parts]() { return parts.isEmpty() ? QString() : parts.takeFirst().trimmed(); };
  for (int i = 0; i < parameterCount; ++i) split.parameters << take();
  for (int i = 0; i < itemCount; ++i) split.itemLists << take();
  // The period keeps all the remaining parts, rejoined with their commas.
  split.period = parts.join(QLatin1Char(','));
  return split;
}

QChar ValueKind(QChar fieldType) {
  switch (fieldType.toUpper().unicode()) {
    case 'T': return QLatin1Char('D');
    case 'Q': return QLatin1Char('I');
    case 'P': return QLatin1Char('L');
    default: return fieldType.toUpper();
  }
}

// Serial 0 is 30 December 1899, and 2 is 1 January 1900.
QDate DateFromSerial(int days) { return QDate(1899, 12, 30).addDays(days); }

std::optional<QVariant> ParameterValue(QChar kind, const QString& text) {
  const QString value = text.trimmed();
  if (value.isEmpty()) return QVariant();
  bool ok = true;
  QVariant converted;
  switch (ValueKind(kind).unicode()) {
    case 'D': {
      const QDate date = QDate::fromString(value, QStringLiteral("yyyy.M.d"));
      ok = date.isValid();
      converted = date;
      break;
    }
    case 'I': converted = value.toInt(&ok); break;
    case 'R': converted = value.toDouble(&ok); break;
    // Text kinds keep the untrimmed input. Only the emptiness test and the conversions above use
    // the trimmed text.
    default: converted = text; break;
  }
  if (!ok) return std::nullopt;
  return converted;
}

}  // namespace kq
