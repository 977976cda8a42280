#pragma once
// One stored line of an elimination voucher (a row of TBB_DXPZ) and the voucher-wide values
// the rules work with.

#include <QString>

#include "operate/amount.h"

namespace kq {

// FPZ_NO of the unsaved new voucher as the window shows it.
inline const QString kNewVoucher = QStringLiteral("新");

struct VoucherLine {
  QString number;      // FPZ_NO
  QString lineNo;      // FPZ_FLNO
  QString report;      // FHBB_NO
  QString item;        // FITEM_SID
  QString unit;        // FDW_NO
  Amount amount = 0;   // FPZ_AMT
  QString description; // FPZ_DESC
  QString direction;   // FPZ_FX: "1" debit, "2" credit
  int year = 0, month = 0, day = 0;
  bool held = false;   // FPZ_USED
};

// "借" for "1", "贷" for "2", empty otherwise.
QString DirectionText(const QString& direction);
// The stored direction of a display text: "借" gives "1", anything else "2".
QString DirectionCode(const QString& text);

struct VoucherTotals {
  Amount debit = 0;
  Amount credit = 0;
  Amount difference() const { return debit - credit; }
};

}  // namespace kq
