/*
 * Converts between database values, doubles and whole ten-thousandth amounts. Decimal text is
 * converted digit by digit, so numeric columns read at high precision never pass through a double.
 */
#include "operate/amount.h"

#include <QRegularExpression>
#include <cmath>

#include "calc/report_reference.h"

namespace kq {

// Scales to ten-thousandths and rounds to the nearest whole, e.g. 12.5 gives 125000.
Amount AmountFromDouble(double value) { return std::llround(value * 10000.0); }

std::optional<Amount> AmountFromVariant(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return std::nullopt;
  if (value.typeId() != QMetaType::QString) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    return AmountFromDouble(number);
  }
  static const QRegularExpression plainDecimal(QStringLiteral("^\\s*([-+]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
  const QString text = value.toString();
  const QRegularExpressionMatch match = plainDecimal.match(text);
  if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty())) {
    bool ok = false;
    const double number = text.toDouble(&ok);  // exponent forms
    if (!ok) return std::nullopt;
    return AmountFromDouble(number);
  }
  const QString fraction = match.captured(3);
  Amount amount = match.captured(2).isEmpty() ? 0 : match.captured(2).toLongLong();
  // Appends the first four fraction digits, padding with zeros: "12.3" gives 123000.
  for (int i = 0; i < 4; ++i) amount = amount * 10 + (i < fraction.size() ? fraction[i].digitValue() : 0);
  // A fifth digit of 5 or more rounds the magnitude up before the sign is applied: "-12.34565"
  // gives 123456, then 123457, then -123457.
  if (fraction.size() > 4 && fraction[4].digitValue() >= 5) ++amount;
  return match.captured(1) == u"-" ? -amount : amount;
}

double AmountToDouble(Amount amount) { return static_cast<double>(amount) / 10000.0; }

QString AmountToText(Amount amount) { return AmountText(amount); }

}  // namespace kq
