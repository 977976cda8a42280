/*
 * Maps stored direction codes to "借"/"贷" and back.
 */
#include "vouchers/voucher_line.h"

#include "schema/tables.h"

namespace kq {

QString DirectionText(const QString& direction) {
  if (direction == QLatin1String(kVoucherDebit)) return QStringLiteral("借");
  if (direction == QLatin1String(kVoucherCredit)) return QStringLiteral("贷");
  return {};
}

// Not an exact inverse: an empty or unknown text gives the credit code.
QString DirectionCode(const QString& text) {
  return text == QStringLiteral("借") ? QString::fromLatin1(kVoucherDebit) : QString::fromLatin1(kVoucherCredit);
}

}  // namespace kq
