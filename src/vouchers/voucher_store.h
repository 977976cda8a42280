#pragma once
// The stored voucher lines (TBB_DXPZ): reading, numbering, posting, deleting and the in-use
// mark. Every write that takes more than one statement runs in one transaction, so a failure
// leaves the voucher as it was. A new voucher's number is taken and its first line written
// under the lock of its voucher month, so two posters never take one number or add to each
// other's voucher.

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "env/database.h"
#include "vouchers/voucher_line.h"
#include "vouchers/voucher_marks.h"

namespace kq {

// What a line entry gives before it is posted.
struct LineEntry {
  QString direction;  // "1" / "2"
  QString report;
  QString item;
  QString unit;
  Amount amount = 0;
  QString description;
};

// Busy: another user kept the voucher month locked longer than the lock wait (`error` says so).
enum class PostFailure { None, KeyViolation, MonthFull, Database, Busy };

struct PostResult {
  PostFailure failure = PostFailure::None;
  QString voucherNumber;  // the voucher the line went to (numbered when it was new)
  QString lineNo;
  QString error;          // the database's text on PostFailure::Database, the message on Busy
  QSqlError sqlError;
};

class VoucherStore {
 public:
  explicit VoucherStore(QSqlDatabase db);
  VoucherStore(const VoucherStore&) = delete;
  VoucherStore& operator=(const VoucherStore&) = delete;

  // Voucher numbers in the order previous and next walk them.
  QStringList voucherNumbers() const;
  // Lines ordered by line number taken as a number.
  std::vector<VoucherLine> lines(const QString& number) const;
  std::optional<QString> nextVoucherNo(const QDate& voucherDate) const;
  // The period kind letter (FHBB_DKIND) of a consolidated report; empty when absent.
  QString periodKind(const QString& report) const;
  // FHBB_NAME of a consolidated report and FDW_NAME of a unit; empty when absent.
  QString reportName(const QString& report) const;
  QString unitName(const QString& unit) const;

  // In-use mark (VoucherMarks): claimed by this store, released, or held by a holder elsewhere
  // that still counts. The store releases what it holds when it goes.
  VoucherClaim claim(const QString& number);
  bool release(const QString& number);
  bool isHeldElsewhere(const QString& number);

  // A new line at the end of `number` (kNewVoucher or empty: a new voucher numbered from the
  // voucher date), with its period parts by the report's period kind, held by this store.
  PostResult insertLine(const QString& number, const LineEntry& entry, const QDate& voucherDate);
  // A whole new voucher numbered from the voucher date, its lines 1..n in order, not held by
  // anyone; its number, std::nullopt on failure (nothing written).
  std::optional<QString> insertVoucher(const std::vector<LineEntry>& entries, const QDate& voucherDate);
  // An existing line takes the entry's direction, report, item, unit and amount.
  bool updateLine(const QString& number, const QString& lineNo, const LineEntry& entry);
  // Every line of the voucher takes the description.
  bool setDescription(const QString& number, const QString& description);
  // Deletes the lines and renumbers the rest 1..n in their order.
  bool deleteLines(const QString& number, const QStringList& lineNos);
  bool deleteVoucher(const QString& number);

  // Templates. The copy replaces a template of the same number by the voucher's lines (report,
  // item, direction) under the template description. The import makes a new voucher of the
  // template's lines, dated `voucherDate`, with unit "11" and amount 0 for the user to set, held
  // by this store;
  // its number, std::nullopt on failure. Each runs in one transaction.
  bool copyLinesToTemplate(const QString& number, const QString& templateNo, const QString& templateDescription);
  std::optional<QString> importTemplate(const QString& templateNo, const QDate& voucherDate);

  // Line numbers of lines whose report, item or unit no longer exists.
  QStringList staleLines(const QString& number) const;

  const QString& lastError() const { return lastError_; }
  // The database's error of the last failed write.
  const QSqlError& lastSqlError() const { return lastSqlError_; }

 private:
  bool renumber(const QString& number);
  bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values = {});
  void failCommit(const Transaction& transaction);
  // Begins the write of a voucher month ("yymm") under its lock; false with the error set.
  bool lockMonth(Transaction& transaction, const QString& month);

  QSqlDatabase db_;
  VoucherMarks marks_;
  mutable QString lastError_;
  QSqlError lastSqlError_;
};

VoucherTotals TotalsOf(const std::vector<VoucherLine>& lines);

}  // namespace kq
