#include "env/settings.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>

// The suite stores database passwords as hex digit pairs, byte i (from 1) xor (i + offset).
// The bytes are the password's GBK encoding, so non-ASCII passwords survive the round trip.

namespace kq {
namespace {

int DigitCount(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  return c.unicode() - 55;  // "A".."F" count 10..15; other characters count whatever this gives
}

int Mask(qsizetype position, int offset) { return static_cast<int>((position + offset) & 0xFF); }

}  // namespace

QString UnscramblePassword(const QString& stored, int offset) {
  const QString digits = stored.toUpper();
  QByteArray bytes;
  const qsizetype pairs = digits.size() / 2;
  for (qsizetype i = 1; i <= pairs; ++i) {
    const int value = DigitCount(digits[2 * i - 2]) * 16 + DigitCount(digits[2 * i - 1]);
    bytes.append(static_cast<char>((value & 0xFF) ^ Mask(i, offset)));
  }
  QStringDecoder decoder("GB18030");
  return decoder(bytes);
}

QString ScramblePassword(const QString& plain, int offset) {
  QStringEncoder encoder("GB18030");
  const QByteArray bytes = encoder(plain);
  QString stored;
  for (qsizetype i = 1; i <= bytes.size(); ++i) {
    const int value = static_cast<unsigned char>(bytes[i - 1]) ^ Mask(i, offset);
    stored += QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
  }
  return stored;
}

}  // namespace kq
