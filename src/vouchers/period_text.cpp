/*
 * Writes a voucher line's period in words by the report's kind letter, trimmed and upper-cased so
 * " y" acts as "Y", from the line's year, month and day fields. Without a kind, a new or
 * unnumbered voucher shows the voucher date with its day, and any other voucher shows the year and
 * month read from its number.
 */
#include "vouchers/period_text.h"

namespace kq {
namespace {

// Voucher numbers start with the year's last two digits: the year is written out in full.
QString FromVoucherNumber(const QString& number) {
  // The first two characters are the year after 2000 and the next two the month: "2503..." gives
  // "2025年3月". Characters that are not digits read as 0.
  return QString::number(2000 + number.left(2).toInt()) + QStringLiteral("年") +
         QString::number(number.mid(2, 2).toInt()) + QStringLiteral("月");
}

}  // namespace

QString PeriodText(const QString& kind, const VoucherLine& line, const QDate& voucherDate) {
  const QString year = QString::number(line.year) + QStringLiteral("年");
  const QString month = QString::number(line.month);
  const QString day = QString::number(line.day);
  const QString letter = kind.trimmed().toUpper();
  if (letter.isEmpty()) {
    if (line.number.isEmpty() || line.number == kNewVoucher) {
      return QString::number(voucherDate.year()) + QStringLiteral("年") + QString::number(voucherDate.month()) +
             QStringLiteral("月") + QString::number(voucherDate.day()) + QStringLiteral("日");
    }
    return FromVoucherNumber(line.number);
  }
  if (letter == u"J") return year + month + QStringLiteral("季度");
  if (letter == u"N") return year;
  if (letter == u"R") return year + month + QStringLiteral("月") + day + QStringLiteral("日");
  if (letter == u"X") {
    static const QString kParts[] = {QStringLiteral("上旬"), QStringLiteral("中旬"), QStringLiteral("下旬")};
    // The day field holds the part of the month: 1, 2 or 3 give 上旬, 中旬 or 下旬. Any other day leaves
    // the part out, e.g. "2025年5月".
    const QString part = line.day >= 1 && line.day <= 3 ? kParts[line.day - 1] : QString();
    return year + month + QStringLiteral("月") + part;
  }
  if (letter == u"Y") return year + month + QStringLiteral("月");
  if (letter == u"Z") return year + month + QStringLiteral("周");
  // A letter not listed above falls back to the voucher number, like a line without a kind.
  return FromVoucherNumber(line.number);
}

}  // namespace kq
