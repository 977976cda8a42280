#pragma once
// Who holds a voucher. The in-use mark is FPZ_USED = 1 on the voucher's lines, as the rest of
// the suite reads it; the holder (user, host, process, since when) is the voucher's row in
// TBB_PZZY. A mark counts only while its holder can still be at work:
// - PostgreSQL: the holder's session keeps a session-level advisory lock on the voucher, so
//   the mark of a session that has ended (a killed editor, a lost connection) is free;
// - elsewhere: a mark whose process has gone (same host), or older than the setting
//   "VOUCHER HOLD HOURS" of section "Data" (kDefaultHoldHours when absent), is free.
// A mark without a holder row (left by an older version) is free as well. Another window of
// this very process counts as a holder at work.

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <optional>
#include <vector>

#include "env/result.h"

namespace kq {

inline constexpr int kDefaultHoldHours = 12;

struct VoucherHolder {
  QString user;
  QString host;
  qint64 process = 0;
  QDateTime since;  // UTC
};

// This process as a holder, now.
VoucherHolder ThisProcessHolder();
// "张三@host 进程 123 自 2025-03-01 08:00" for messages.
QString HolderText(const VoucherHolder& holder);

enum class VoucherClaim { Claimed, HeldElsewhere, Failed };

// The marks one editor holds; they are released when it goes.
class VoucherMarks {
 public:
  explicit VoucherMarks(QSqlDatabase db);
  ~VoucherMarks();
  VoucherMarks(const VoucherMarks&) = delete;
  VoucherMarks& operator=(const VoucherMarks&) = delete;

  // Marks the voucher as held here unless a holder that counts has it; a voucher held here
  // already is Claimed again. Joins the caller's transaction when one is open.
  VoucherClaim claim(const QString& number);
  // Clears the mark this object holds; a voucher it does not hold is left alone.
  bool release(const QString& number);
  bool holds(const QString& number) const { return held_.contains(number); }
  // The holder of a mark that counts, when it is not this object.
  std::optional<VoucherHolder> holderElsewhere(const QString& number);

  // The database's error of the last failed call.
  const QSqlError& lastError() const { return lastError_; }

 private:
  bool lockSession(const QString& number, bool& locked);
  void unlockSession(const QString& number);
  std::optional<VoucherHolder> countingHolder(const QString& number, bool sessionLockFree);

  QSqlDatabase db_;
  QSet<QString> held_;
  QSqlError lastError_;
};

// A voucher's mark as the unlock command shows it: the holder when the row names one.
struct VoucherMark {
  QString number;
  std::optional<VoucherHolder> holder;
};

// Marked vouchers with a line of the report (only `voucher` when it is not empty).
Result<std::vector<VoucherMark>> ListVoucherMarks(QSqlDatabase db, const QString& report, const QString& voucher);
// Frees those marks whoever holds them: FPZ_USED back to 0 and the holder rows gone, in one
// transaction. The number of vouchers freed.
Result<int> FreeVoucherMarks(QSqlDatabase db, const QString& report, const QString& voucher);

}  // namespace kq
