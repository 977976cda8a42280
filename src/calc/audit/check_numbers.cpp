/*
 * Implements the audit's number rules. It produces the shown text of a double, chooses the
 * decimals, scales a shown text exactly to an integer, renders that integer in fixed notation, and
 * compares two such integers.
 */
#include "calc/audit/check_numbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kq {

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMostDecimals = 6;

qint64 PowerOfTen(int exponent) {
  qint64 power = 1;
  for (int i = 0; i < exponent; ++i) power *= 10;
  return power;
}

QString FractionOf(const QString& text) {
  const qsizetype point = text.indexOf(u'.');
  return point < 0 ? QString() : text.mid(point + 1);
}

}  // namespace

QString CheckValueText(double value) {
  if (value == 0 || !std::isfinite(value)) return QStringLiteral("0");
  // Digits before the point, at least 1. 100.005 has 3, so 6 decimals print "100.005000", which
  // trims to "100.005"; 0.5 counts as 1 digit.
  const int integerDigits = std::max(1, static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1);
  const int decimals = std::clamp(kSignificantDigits - integerDigits, 0, kMostDecimals);
  QString text = QString::number(value, 'f', decimals);
  if (text.contains(u'.')) {
    while (text.endsWith(u'0')) text.chop(1);
    if (text.endsWith(u'.')) text.chop(1);
  }
  // A tiny negative such as -0.0000001 prints "-0.000000" and trims to "-0".
  if (text == u"-0") return QStringLiteral("0");
  return text;
}

int CheckDecimals(const QString& left, const QString& right) {
  return FractionOf(left).size() == 3 || FractionOf(right).size() == 3 ? 3 : 2;
}

std::optional<qint64> ScaledValue(const QString& valueText, int decimals) {
  static const QRegularExpression plain(QStringLiteral("^([-+]?)(\\d*)(?:\\.(\\d*))?$"));
  const QRegularExpressionMatch match = plain.match(valueText.trimmed());
  if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty())) return std::nullopt;
  const QString whole = match.captured(2);
  const QString fraction = match.captured(3);
  // Refusing more than 15 whole digits keeps the value within qint64 for up to 3 decimals.
  if (whole.size() > 15) return std::nullopt;
  qint64 scaled = whole.isEmpty() ? 0 : whole.toLongLong();
  for (int i = 0; i < decimals; ++i) scaled = scaled * 10 + (i < fraction.size() ? fraction[i].digitValue() : 0);
  // The first dropped digit rounds the magnitude: "-2.345" at 2 decimals is 234, then 235, then
  // -235.
  if (fraction.size() > decimals && fraction[decimals].digitValue() >= 5) ++scaled;
  return match.captured(1) == u"-" ? -scaled : scaled;
}

QString FixedText(qint64 scaled, int decimals) {
  if (scaled == 0) return QStringLiteral("0");
  const qint64 power = PowerOfTen(decimals);
  // Negating in unsigned arithmetic keeps the smallest qint64 from overflowing. -5 at 2 decimals
  // gives "-0.05".
  const quint64 magnitude = scaled < 0 ? quint64(0) - quint64(scaled) : quint64(scaled);
  QString text = QString::number(magnitude / power);
  if (decimals > 0) text += u'.' + QStringLiteral("%1").arg(magnitude % power, decimals, 10, QLatin1Char('0'));
  return scaled < 0 ? u'-' + text : text;
}

std::optional<bool> CompareValues(const QString& op, qint64 left, qint64 right) {
  if (op == u"=") return left == right;
  if (op == u">") return left > right;
  if (op == u"<") return left < right;
  if (op == u"<>") return left != right;
  if (op == u">=") return left >= right;
  if (op == u"<=") return left <= right;
  return std::nullopt;
}

}  // namespace kq
