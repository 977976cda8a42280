/*
 * Reads and writes voucher lines in TBB_DXPZ and templates in TBB_PZMB, and keeps voucher marks
 * through a VoucherMarks object on the same connection. Writes that create numbers or delete lines
 * run in a Transaction that takes a lock keyed by table and month before the next number is read.
 * Each call leaves its outcome in lastError_ and, for database failures, in lastSqlError_; the
 * const reads set lastError_ as well. A new voucher from insertLine or importTemplate gets
 * FPZ_USED=1 and is claimed inside the transaction, and the claim is released again when the
 * commit fails.
 */
#include "vouchers/voucher_store.h"

#include <QSqlError>
#include <QSqlQuery>

#include "env/database.h"
#include "operate/voucher_period.h"
#include "schema/tables.h"
#include "vouchers/voucher_numbering.h"

namespace kq {
namespace {

// Line numbers are stored as text, so the ordering casts them to integers to put 10 after 9.
const QString kSelectLines = QStringLiteral(
    "select FPZ_NO,FPZ_FLNO,FHBB_NO,FITEM_SID,FDW_NO,FPZ_AMT,FPZ_DESC,FPZ_FX,FPZ_YEAR,FPZ_MON,FPZ_DAY,FPZ_USED "
    "from TBB_DXPZ where FPZ_NO=? order by CAST(FPZ_FLNO AS INTEGER)");

// Columns are read by position in kSelectLines order. The description keeps its spaces; every
// other text is trimmed.
VoucherLine LineOf(const QSqlQuery& query) {
  VoucherLine line;
  line.number = query.value(0).toString().trimmed();
  line.lineNo = query.value(1).toString().trimmed();
  line.report = query.value(2).toString().trimmed();
  line.item = query.value(3).toString().trimmed();
  line.unit = query.value(4).toString().trimmed();
  line.amount = AmountFromVariant(query.value(5)).value_or(0);
  line.description = query.value(6).toString();
  line.direction = query.value(7).toString().trimmed();
  line.year = query.value(8).toInt();
  line.month = query.value(9).toInt();
  line.day = query.value(10).toInt();
  // Only a value of exactly 1 counts as held.
  line.held = query.value(11).toInt() == 1;
  return line;
}

// Compares the driver's native error code, as text, with a fixed list. Any other insert failure
// counts as a general database failure.
bool IsKeyViolation(const QSqlError& error) {
  static const QStringList kCodes = {"23505", "1555", "2067", "19"};
  return kCodes.contains(error.nativeErrorCode());
}

}  // namespace

// The marks use this store's connection, so a claim made inside a store transaction joins it.
VoucherStore::VoucherStore(QSqlDatabase db) : db_(std::move(db)), marks_(db_) {}

bool VoucherStore::lockMonth(Transaction& transaction, const QString& month) {
  // The key is "TBB_DXPZ|" plus yymm, for example TBB_DXPZ|2503 for March 2025. A transaction that
  // could not begin fails here as well.
  if (transaction.begun() && transaction.lockKey(QStringLiteral("TBB_DXPZ|") + month)) return true;
  lastSqlError_ = transaction.error();
  // A lock timeout gets a message naming the month from the key's digits: "2503" reads as 25年03月.
  lastError_ = IsLockTimeout(lastSqlError_)
                   ? LockTimeoutMessage(QStringLiteral("%1年%2月的抵销凭证").arg(month.left(2), month.mid(2, 2)))
                   : lastSqlError_.text();
  return false;
}

// lastSqlError_ is cleared on success, so it only ever holds this call's failure.
bool VoucherStore::exec(QSqlQuery& query, const QString& sql, const QVariantList& values) {
  lastError_ = ExecQuery(query, sql, values).error();
  lastSqlError_ = lastError_.isEmpty() ? QSqlError() : query.lastError();
  return lastError_.isEmpty();
}

void VoucherStore::failCommit(const Transaction& transaction) {
  lastSqlError_ = transaction.error();
  lastError_ = lastSqlError_.text();
}

QStringList VoucherStore::voucherNumbers() const {
  QSqlQuery query(db_);
  lastError_ = OpenQuery(query, QStringLiteral("select distinct FPZ_NO from TBB_DXPZ order by FPZ_NO")).error();
  QStringList numbers;
  while (query.next()) numbers << query.value(0).toString().trimmed();
  return numbers;
}

std::vector<VoucherLine> VoucherStore::lines(const QString& number) const {
  QSqlQuery query(db_);
  lastError_ = OpenQuery(query, kSelectLines, {number}).error();
  std::vector<VoucherLine> result;
  while (query.next()) result.push_back(LineOf(query));
  return result;
}

// Only numbers of the date's month are fetched; NextVoucherNo filters them by prefix again after
// trimming.
std::optional<QString> VoucherStore::nextVoucherNo(const QDate& voucherDate) const {
  QSqlQuery query(db_);
  lastError_ = OpenQuery(query, QStringLiteral("select distinct FPZ_NO from TBB_DXPZ where FPZ_NO like ?"),
                         {VoucherMonthPrefix(voucherDate) + u'%'}).error();
  QStringList numbers;
  while (query.next()) numbers << query.value(0).toString();
  return NextVoucherNo(numbers, voucherDate);
}

// The report's period kind letter, or empty when the report is not found.
QString VoucherStore::periodKind(const QString& report) const {
  QSqlQuery query(db_);
  lastError_ = OpenQuery(query, QStringLiteral("select FHBB_DKIND from TBB_HDBF where FHBB_NO=?"), {report}).error();
  return query.next() ? query.value(0).toString().trimmed() : QString();
}

QString VoucherStore::reportName(const QString& report) const {
  QSqlQuery query(db_);
  lastError_ = OpenQuery(query, QStringLiteral("select FHBB_NAME from TBB_HDBF where FHBB_NO=?"), {report}).error();
  return query.next() ? query.value(0).toString().trimmed() : QString();
}

QString VoucherStore::unitName(const QString& unit) const {
  QSqlQuery query(db_);
  lastError_ = OpenQuery(query, QStringLiteral("select FDW_NAME from TBB_DW where FDW_NO=?"), {unit}).error();
  return query.next() ? query.value(0).toString().trimmed() : QString();
}

VoucherClaim VoucherStore::claim(const QString& number) {
  const VoucherClaim claimed = marks_.claim(number);
  lastSqlError_ = marks_.lastError();
  lastError_ = lastSqlError_.text();
  return claimed;
}

bool VoucherStore::release(const QString& number) {
  const bool released = marks_.release(number);
  lastSqlError_ = marks_.lastError();
  lastError_ = lastSqlError_.text();
  return released;
}

bool VoucherStore::isHeldElsewhere(const QString& number) { return marks_.holderElsewhere(number).has_value(); }

// Posts one line, creating the voucher first when the number is empty or kNewVoucher. In one
// transaction it locks the month (the date's month for a new voucher, otherwise the number's first
// four characters), picks the next number, inserts the line with FPZ_USED=1, claims a new voucher
// and commits. The failure kind tells a busy lock, a full month, a key clash and other database
// errors apart.
PostResult VoucherStore::insertLine(const QString& number, const LineEntry& entry, const QDate& voucherDate) {
  PostResult result;
  const bool newVoucher = number.isEmpty() || number == kNewVoucher;
  Transaction transaction(db_);
  if (!lockMonth(transaction, newVoucher ? VoucherMonthPrefix(voucherDate) : number.left(4))) {
    const bool busy = IsLockTimeout(lastSqlError_);
    return {busy ? PostFailure::Busy : PostFailure::Database, {}, {}, lastError_, lastSqlError_};
  }
  result.voucherNumber = number;
  if (newVoucher) {
    const std::optional<QString> next = nextVoucherNo(voucherDate);
    if (!next) return {PostFailure::MonthFull, {}, {}, {}, {}};
    result.voucherNumber = *next;
  }
  QSqlQuery query(db_);
  lastError_ = OpenQuery(query, QStringLiteral("select count(*) from TBB_DXPZ where FPZ_NO=?"), {result.voucherNumber}).error();
  if (!lastError_.isEmpty() || !query.next()) return {PostFailure::Database, {}, {}, lastError_, query.lastError()};
  // The line number is the count of existing lines plus one, so 3 lines give "4"; because
  // deleteLines renumbers to 1..n, this number is free.
  result.lineNo = QString::number(query.value(0).toInt() + 1);
  // The period parts follow the kind of this line's own report, so lines of one voucher can hold
  // different parts for the same date.
  const PeriodKey parts = VoucherPeriodParts(periodKind(entry.report), voucherDate);
  QSqlQuery insert(db_);
  exec(insert,
                         QStringLiteral("insert into TBB_DXPZ(FPZ_NO,FPZ_FLNO,FHBB_NO,FITEM_SID,FDW_NO,FPZ_AMT,FPZ_DESC,"
                                        "FPZ_FX,FPZ_YEAR,FPZ_MON,FPZ_DAY,FPZ_USED) values (?,?,?,?,?,?,?,?,?,?,?,1)"),
                         {result.voucherNumber, result.lineNo, entry.report, entry.item, entry.unit,
                          AmountToText(entry.amount), entry.description.trimmed(), entry.direction, parts.year,
                          parts.month, parts.day});
  if (!lastError_.isEmpty()) {
    result.failure = IsKeyViolation(insert.lastError()) ? PostFailure::KeyViolation : PostFailure::Database;
    result.error = lastError_;
    result.sqlError = lastSqlError_;
    return result;
  }
  // Only a voucher created by this call is claimed here; the mark of an existing voucher is left
  // as it is.
  if (newVoucher && claim(result.voucherNumber) != VoucherClaim::Claimed)
    return {PostFailure::Database, {}, {}, lastError_, lastSqlError_};
  if (!transaction.commit()) {
    // The claim made above is released because nothing was committed; release leaves alone any
    // voucher this store does not hold.
    release(result.voucherNumber);
    failCommit(transaction);
    return {PostFailure::Database, {}, {}, lastError_, lastSqlError_};
  }
  return result;
}

// Writes a whole voucher in one transaction, numbering its lines from 1 with FPZ_USED=0, so no
// mark is set and no claim is made. Returns the new number, or std::nullopt with lastError_ set.
std::optional<QString> VoucherStore::insertVoucher(const std::vector<LineEntry>& entries, const QDate& voucherDate) {
  Transaction transaction(db_);
  if (!lockMonth(transaction, VoucherMonthPrefix(voucherDate))) return std::nullopt;
  const std::optional<QString> number = nextVoucherNo(voucherDate);
  if (!number) {
    lastError_ = QStringLiteral("本月抵销凭证已满%1张，不能再增加！").arg(kMaxVouchersPerMonth);
    return std::nullopt;
  }
  int lineNo = 0;
  for (const LineEntry& entry : entries) {
    const PeriodKey parts = VoucherPeriodParts(periodKind(entry.report), voucherDate);
    QSqlQuery insert(db_);
    if (!exec(insert,
              QStringLiteral("insert into TBB_DXPZ(FPZ_NO,FPZ_FLNO,FHBB_NO,FITEM_SID,FDW_NO,FPZ_AMT,FPZ_DESC,"
                             "FPZ_FX,FPZ_YEAR,FPZ_MON,FPZ_DAY,FPZ_USED) values (?,?,?,?,?,?,?,?,?,?,?,0)"),
              {*number, QString::number(++lineNo), entry.report, entry.item, entry.unit, AmountToText(entry.amount),
               entry.description.trimmed(), entry.direction, parts.year, parts.month, parts.day}))
      return std::nullopt;
  }
  if (!transaction.commit()) {
    failCommit(transaction);
    return std::nullopt;
  }
  return number;
}

// Changes the direction, report, item, unit and amount only; the description and the period parts
// stay. It takes no month lock.
bool VoucherStore::updateLine(const QString& number, const QString& lineNo, const LineEntry& entry) {
  QSqlQuery query(db_);
  exec(query,
                         QStringLiteral("update TBB_DXPZ set FPZ_FX=?,FHBB_NO=?,FITEM_SID=?,FDW_NO=?,FPZ_AMT=? "
                                        "where FPZ_NO=? and FPZ_FLNO=?"),
                         {entry.direction, entry.report, entry.item, entry.unit, AmountToText(entry.amount), number,
                          lineNo});
  return lastError_.isEmpty();
}

// The description is stored on every line of the voucher, so one update changes it for all of
// them.
bool VoucherStore::setDescription(const QString& number, const QString& description) {
  QSqlQuery query(db_);
  exec(query, QStringLiteral("update TBB_DXPZ set FPZ_DESC=? where FPZ_NO=?"),
                         {description.trimmed(), number});
  return lastError_.isEmpty();
}

bool VoucherStore::renumber(const QString& number) {
  int next = 1;
  for (const VoucherLine& line : lines(number)) {
    const QString wanted = QString::number(next++);
    if (line.lineNo == wanted) continue;
    QSqlQuery query(db_);
    exec(query, QStringLiteral("update TBB_DXPZ set FPZ_FLNO=? where FPZ_NO=? and FPZ_FLNO=?"),
                           {wanted, number, line.lineNo});
    if (!lastError_.isEmpty()) return false;
  }
  return true;
}

// Deletes and renumbers under the month lock in one transaction; a failure at any step returns
// before the commit.
bool VoucherStore::deleteLines(const QString& number, const QStringList& lineNos) {
  Transaction transaction(db_);
  if (!lockMonth(transaction, number.left(4))) return false;
  for (const QString& lineNo : lineNos) {
    QSqlQuery query(db_);
    exec(query, QStringLiteral("delete from TBB_DXPZ where FPZ_NO=? and FPZ_FLNO=?"), {number, lineNo});
    if (!lastError_.isEmpty()) return false;
  }
  if (!renumber(number)) return false;
  if (transaction.commit()) return true;
  failCommit(transaction);
  return false;
}

// Deletes every line without a transaction or month lock, then releases the mark; success needs
// both steps to succeed.
bool VoucherStore::deleteVoucher(const QString& number) {
  QSqlQuery query(db_);
  exec(query, QStringLiteral("delete from TBB_DXPZ where FPZ_NO=?"), {number});
  return lastError_.isEmpty() && release(number);
}

// Replaces template templateNo with the voucher's line numbers, reports, items and directions. The
// unit and the amount are not copied, and every template line takes templateDescription.
bool VoucherStore::copyLinesToTemplate(const QString& number, const QString& templateNo,
                                       const QString& templateDescription) {
  Transaction transaction(db_);
  if (!transaction.begun()) {
    lastSqlError_ = transaction.error();
    lastError_ = lastSqlError_.text();
    return false;
  }
  QSqlQuery remove(db_);
  exec(remove, QStringLiteral("delete from TBB_PZMB where FPZ_NO=?"), {templateNo});
  if (!lastError_.isEmpty()) return false;
  for (const VoucherLine& line : lines(number)) {
    QSqlQuery insert(db_);
    exec(insert,
                           QStringLiteral("insert into TBB_PZMB(FPZ_NO,FPZ_FLNO,FHBB_NO,FITEM_SID,FPZ_DESC,FPZ_FX) "
                                          "values (?,?,?,?,?,?)"),
                           {templateNo, line.lineNo, line.report, line.item, templateDescription, line.direction});
    if (!lastError_.isEmpty()) return false;
  }
  if (transaction.commit()) return true;
  failCommit(transaction);
  return false;
}

// Creates a new voucher from a template: every line gets unit '11', amount 0 and FPZ_USED=1, and
// the voucher is claimed before the commit and released if the commit fails.
std::optional<QString> VoucherStore::importTemplate(const QString& templateNo, const QDate& voucherDate) {
  Transaction transaction(db_);
  if (!lockMonth(transaction, VoucherMonthPrefix(voucherDate))) return std::nullopt;
  const std::optional<QString> number = nextVoucherNo(voucherDate);
  if (!number) return std::nullopt;
  QSqlQuery lines(db_);
  lastError_ = OpenQuery(lines,
                         QStringLiteral("select FPZ_FLNO,FHBB_NO,FITEM_SID,FPZ_DESC,FPZ_FX from TBB_PZMB where FPZ_NO=? "
                                        "order by CAST(FPZ_FLNO AS INTEGER)"),
                         {templateNo}).error();
  if (!lastError_.isEmpty()) return std::nullopt;
  while (lines.next()) {
    const QString report = lines.value(1).toString().trimmed();
    const QString kind = periodKind(report);
    // A report with no period kind falls back to R for the period parts.
    const PeriodKey parts = VoucherPeriodParts(kind.isEmpty() ? QStringLiteral("R") : kind, voucherDate);
    QSqlQuery insert(db_);
    exec(insert,
                           QStringLiteral("insert into TBB_DXPZ(FPZ_NO,FPZ_FLNO,FHBB_NO,FITEM_SID,FDW_NO,FPZ_AMT,FPZ_DESC,"
                                          "FPZ_FX,FPZ_YEAR,FPZ_MON,FPZ_DAY,FPZ_USED) values (?,?,?,?,'11',0,?,?,?,?,?,1)"),
                           {*number, lines.value(0).toString().trimmed(), report, lines.value(2).toString().trimmed(),
                            lines.value(3).toString(), lines.value(4).toString().trimmed(), parts.year, parts.month,
                            parts.day});
    if (!lastError_.isEmpty()) return std::nullopt;
  }
  if (claim(*number) != VoucherClaim::Claimed) return std::nullopt;
  if (!transaction.commit()) {
    release(*number);
    failCommit(transaction);
    return std::nullopt;
  }
  return number;
}

// A line is stale when its report number is set but missing from TBB_HDBF, when its report and
// item name no cell in TBB_HCELL, or when its unit is missing from TBB_DW. The line numbers come
// back in integer order.
QStringList VoucherStore::staleLines(const QString& number) const {
  QSqlQuery query(db_);
  lastError_ = OpenQuery(
      query,
      QStringLiteral(
          "select P.FPZ_FLNO from TBB_DXPZ P where P.FPZ_NO=? and ("
          "(P.FHBB_NO is not null and P.FHBB_NO<>'' and not exists (select 1 from TBB_HDBF H where H.FHBB_NO=P.FHBB_NO))"
          " or not exists (select 1 from TBB_HCELL C where C.FHBB_NO=P.FHBB_NO and C.FHCELL_ID=P.FITEM_SID)"
          " or not exists (select 1 from TBB_DW D where D.FDW_NO=P.FDW_NO)) order by CAST(P.FPZ_FLNO AS INTEGER)"),
      {number}).error();
  QStringList stale;
  while (query.next()) stale << query.value(0).toString().trimmed();
  return stale;
}

// A line whose direction is neither code counts in neither total.
VoucherTotals TotalsOf(const std::vector<VoucherLine>& lines) {
  VoucherTotals totals;
  for (const VoucherLine& line : lines) {
    if (line.direction == QLatin1String(kVoucherDebit)) totals.debit += line.amount;
    if (line.direction == QLatin1String(kVoucherCredit)) totals.credit += line.amount;
  }
  return totals;
}

}  // namespace kq
