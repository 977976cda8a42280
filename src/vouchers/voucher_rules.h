#pragma once
// The rules a line must pass before it is posted and the check a voucher must pass before the
// editor leaves it.

#include <QString>
#include <variant>

#include "vouchers/voucher_store.h"

namespace kq {

inline const QString kVoucherCaption = QStringLiteral("提示");

// A line as typed in the grid, before the post rules.
struct LineDraft {
  QString direction;  // "1" / "2", or empty
  QString directionText;
  QString report;
  QString item;
  QString unit;
  QString amountText;
};

// A failed rule: its message and the field of the column the cursor goes to.
struct PostRefusal {
  QString message;
  QString field;
  bool clearAmount = false;
};

// The post rules in order (the editor's read-only state is the caller's first rule). A draft
// that passes becomes an entry: direction from its display text when still empty.
std::variant<LineEntry, PostRefusal> ValidateLine(const QString& description, const LineDraft& draft);

enum class CheckResult { Unbalanced, Balanced, Empty, Refused };

// Stale lines are offered for deletion (No: Refused); a zero amount refuses with its message;
// otherwise the debit and credit sums decide, exactly. Shows no message for Unbalanced: the
// caller says it where the cursor goes.
CheckResult CheckVoucher(VoucherStore& store, const QString& number);

}  // namespace kq
