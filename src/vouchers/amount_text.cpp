/*
 * Formats and reads amount texts by working on their decimal digit strings. Increment carries a
 * round-up through the digits and GroupThousands inserts the commas. The Amount overloads pass
 * through AmountToText and AmountFromVariant.
 */
#include "vouchers/amount_text.h"

#include <QRegularExpression>

namespace kq {
namespace {

// Adds one to the last digit of a digit string, carrying left; a carry past the first digit
// adds a leading "1".
QString Increment(QString digits) {
  // Walking from the right, each 9 becomes 0 and carries: "1299" gives "1300", and "999" runs out
  // as "000" and returns "1000".
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    if (digits[i] != u'9') {
      digits[i] = QChar(digits[i].unicode() + 1);
      return digits;
    }
    digits[i] = u'0';
  }
  return QStringLiteral("1") + digits;
}

QString GroupThousands(const QString& integerDigits) {
  QString grouped;
  const qsizetype length = integerDigits.size();
  for (qsizetype i = 0; i < length; ++i) {
    // A comma goes before a digit when a multiple of three digits follow it: "1234567" has length
    // 7, so commas go before i=1 and i=4, giving "1,234,567".
    if (i > 0 && (length - i) % 3 == 0) grouped += u',';
    grouped += integerDigits[i];
  }
  return grouped;
}

}  // namespace

QString FormatAmount(const QString& numberText, int decimals) {
  static const QRegularExpression plain(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d*))?$"));
  const QRegularExpressionMatch match = plain.match(numberText.trimmed());
  if (!match.hasMatch()) return numberText;
  QString integer = match.captured(2);
  QString fraction = match.captured(3);
  // Integer and kept fraction are joined so that one carry can reach the integer: "0.995" with 2
  // decimals keeps "099", the digit 5 rounds it to "100", split into "1" and "00".
  if (fraction.size() > decimals) {
    const bool roundUp = fraction[decimals].digitValue() >= 5;
    QString kept = integer + fraction.left(decimals);
    if (roundUp) kept = Increment(kept);
    integer = kept.left(kept.size() - decimals);
    fraction = kept.right(decimals);
  }
  QString text = match.captured(1) + GroupThousands(integer);
  // A short fraction is padded: "1234.5" keeps fraction "5", shown as "50".
  if (decimals > 0) text += u'.' + fraction.leftJustified(decimals, u'0');
  return text;
}

QString FormatAmount(Amount amount) { return FormatAmount(AmountToText(amount)); }

std::optional<Amount> ParseEnteredAmount(const QString& typed) {
  QString text = typed;
  text.remove(u',');
  if (text.trimmed().isEmpty()) return std::nullopt;
  bool ok = false;
  text.trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return AmountFromVariant(QVariant(text.trimmed()));
}

}  // namespace kq
