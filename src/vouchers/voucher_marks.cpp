/*
 * Marks a voucher as in use by one process. A claim sets FPZ_USED=1 on the voucher's TBB_DXPZ rows
 * and writes the holder's user, host, process id and UTC time to TBB_PZZY. On PostgreSQL, a
 * session advisory lock keyed on the voucher number is taken first and kept until release. On
 * other databases, a mark is ignored when its process is dead on the same host or its age exceeds
 * the hold hours. held_ lists the numbers this object claimed, and the destructor releases each.
 * ListVoucherMarks and FreeVoucherMarks list and clear a report's marks whoever holds them.
 */
#include "vouchers/voucher_marks.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSysInfo>
#include <cerrno>

#include "env/database.h"
#include "env/settings.h"
#include "env/sql_product.h"
#include "schema/schema.h"

namespace kq {
namespace {

// Column order matches HolderOf's offsets.
const QString kSelectHolder =
    QStringLiteral("select FZY_USER,FZY_HOST,FZY_PID,FZY_TIME from TBB_PZZY where FPZ_NO=?");

// Uses the effective uid's account name, falling back to $USER.
QString LoginName() {
  if (const passwd* entry = getpwuid(geteuid()); entry != nullptr) return QString::fromLocal8Bit(entry->pw_name);
  return qEnvironmentVariable("USER");
}

QString SessionLockKey(const QString& number) { return QStringLiteral("TBB_PZZY|") + number; }

bool IsPostgres(const QSqlDatabase& db) { return ProductOf(db) == SqlProduct::Postgres; }

// Signal 0 only probes the process. EPERM means it exists under another user, so it counts as
// alive. Ids of zero or less are never alive.
bool ProcessAlive(qint64 process) {
  if (process <= 0) return false;
  return kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// The setting must parse as a positive integer; otherwise kDefaultHoldHours is used.
int HoldHours() {
  bool ok = false;
  const int hours = ReadSetting(QStringLiteral("VOUCHER HOLD HOURS")).value_or(QString()).trimmed().toInt(&ok);
  return ok && hours > 0 ? hours : kDefaultHoldHours;
}

// `first` is FZY_USER's column, and the next three columns follow it. An unparsable FZY_TIME gives
// an invalid `since`.
VoucherHolder HolderOf(const QSqlQuery& query, int first) {
  VoucherHolder holder;
  holder.user = query.value(first).toString().trimmed();
  holder.host = query.value(first + 1).toString().trimmed();
  holder.process = query.value(first + 2).toLongLong();
  holder.since = QDateTime::fromString(query.value(first + 3).toString().trimmed(), Qt::ISODate);
  return holder;
}

// On failure, the query's error is copied into `error`.
bool Exec(QSqlQuery& query, const QString& sql, const QVariantList& values, QSqlError& error) {
  if (!OpenOrExec(query, sql, QueryMode::Execute, values)) {
    error = query.lastError();
    return false;
  }
  return true;
}

// Distinct marked voucher numbers with any line in the report. The left join keeps marks that have
// no holder row, with null holder columns.
const QString kMarkedVouchers = QStringLiteral(
    "select distinct P.FPZ_NO,Z.FZY_USER,Z.FZY_HOST,Z.FZY_PID,Z.FZY_TIME from TBB_DXPZ P "
    "left join TBB_PZZY Z on Z.FPZ_NO=P.FPZ_NO where P.FPZ_USED=1 and P.FPZ_NO in "
    "(select FPZ_NO from TBB_DXPZ where FHBB_NO=?)");

}  // namespace

VoucherHolder ThisProcessHolder() {
  return {LoginName(), QSysInfo::machineHostName(), QCoreApplication::applicationPid(),
          QDateTime::currentDateTimeUtc()};
}

// %1 and %2 take user and host, and the time is shown in local time.
QString HolderText(const VoucherHolder& holder) {
  return QStringLiteral("%1@%2 进程 %3 自 %4")
      .arg(holder.user, holder.host)
      .arg(holder.process)
      .arg(holder.since.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

VoucherMarks::VoucherMarks(QSqlDatabase db) : db_(std::move(db)) {
  // Databases set up before holders were recorded get the table on first use.
  CreateTableIfMissing(db_, QStringLiteral("TBB_PZZY"));
}

VoucherMarks::~VoucherMarks() {
  // Iterates over a copy because release removes numbers from held_.
  for (const QString& number : QSet<QString>(held_)) release(number);
}

// Returns false only when the query fails, with lastError_ set. `locked` tells whether the lock
// was obtained without waiting. On other databases, it is always true and no lock is taken.
bool VoucherMarks::lockSession(const QString& number, bool& locked) {
  locked = true;
  if (!IsPostgres(db_)) return true;
  QSqlQuery query(db_);
  if (!OpenOrExec(query, QStringLiteral("select pg_try_advisory_lock(hashtextextended(?, 0))"), QueryMode::Open,
                  {SessionLockKey(number)}) ||
      !query.next()) {
    lastError_ = query.lastError();
    return false;
  }
  locked = query.value(0).toBool();
  return true;
}

// Errors are ignored.
void VoucherMarks::unlockSession(const QString& number) {
  if (!IsPostgres(db_)) return;
  QSqlQuery query(db_);
  static_cast<void>(OpenOrExec(query, QStringLiteral("select pg_advisory_unlock(hashtextextended(?, 0))"),
                               QueryMode::Open, {SessionLockKey(number)}));
}

// Returns the holder that still counts, or std::nullopt when nobody holds the voucher or a query
// failed; only lastError_ tells these apart. A mark without a TBB_PZZY row does not count.
std::optional<VoucherHolder> VoucherMarks::countingHolder(const QString& number, bool sessionLockFree) {
  QSqlQuery mark(db_);
  if (!OpenOrExec(mark, QStringLiteral("select max(FPZ_USED) from TBB_DXPZ where FPZ_NO=?"), QueryMode::Open,
                  {number})) {
    lastError_ = mark.lastError();
    return std::nullopt;
  }
  if (!mark.next() || mark.value(0).toInt() != 1) return std::nullopt;
  QSqlQuery row(db_);
  if (!OpenOrExec(row, kSelectHolder, QueryMode::Open, {number})) {
    lastError_ = row.lastError();
    return std::nullopt;
  }
  if (!row.next()) return std::nullopt;
  const VoucherHolder holder = HolderOf(row, 0);
  const VoucherHolder self = ThisProcessHolder();
  const bool sameHost = holder.host == self.host;
  // The same host and pid means this process, for example another VoucherMarks in another window,
  // and that always counts.
  if (sameHost && holder.process == self.process) return holder;  // another window of this process
  // On PostgreSQL, the advisory lock decides: if the caller got it free, the old mark is stale.
  if (IsPostgres(db_)) return sessionLockFree ? std::nullopt : std::optional(holder);
  // On other databases, a mark from a dead process on this host is stale.
  if (sameHost && !ProcessAlive(holder.process)) return std::nullopt;
  // With HoldHours 8, a mark 9 hours old gives secsTo 32400 > 28800, so it is stale. A mark from
  // another host within the hours counts.
  if (!holder.since.isValid() || holder.since.secsTo(self.since) > qint64(HoldHours()) * 3600) return std::nullopt;
  return holder;
}

// Only checks, without claiming: the session lock is taken just to test it and then released. If
// another session holds it, that session's holder row is returned, or an empty holder when no row
// exists. A failed lock query returns std::nullopt with lastError_ set.
std::optional<VoucherHolder> VoucherMarks::holderElsewhere(const QString& number) {
  lastError_ = QSqlError();
  if (held_.contains(number)) return std::nullopt;
  bool lockFree = true;
  if (!lockSession(number, lockFree)) return std::nullopt;
  if (!lockFree) {
    QSqlQuery row(db_);
    if (OpenOrExec(row, kSelectHolder, QueryMode::Open, {number}) && row.next()) return HolderOf(row, 0);
    return VoucherHolder{};
  }
  std::optional<VoucherHolder> holder = countingHolder(number, true);
  unlockSession(number);
  return holder;
}

// Steps: session lock, transaction, recheck of the holder inside it, write of mark and holder row,
// commit, then held_. On success the session lock stays until release; every failure path unlocks
// through fail.
VoucherClaim VoucherMarks::claim(const QString& number) {
  lastError_ = QSqlError();
  if (held_.contains(number)) return VoucherClaim::Claimed;
  bool lockFree = true;
  if (!lockSession(number, lockFree)) return VoucherClaim::Failed;
  if (!lockFree) return VoucherClaim::HeldElsewhere;
  Transaction transaction(db_);
  const auto fail = [&](VoucherClaim outcome) {
    unlockSession(number);
    return outcome;
  };
  if (!transaction.begun()) {
    lastError_ = transaction.error();
    return fail(VoucherClaim::Failed);
  }
  if (countingHolder(number, true)) return fail(VoucherClaim::HeldElsewhere);
  // countingHolder also returns std::nullopt on a query error, which lastError_ reveals.
  if (lastError_.isValid()) return fail(VoucherClaim::Failed);
  const VoucherHolder self = ThisProcessHolder();
  QSqlQuery query(db_);
  // Deleting first replaces any stale holder row. User and host are cut to 40 and 64 characters.
  if (!Exec(query, QStringLiteral("update TBB_DXPZ set FPZ_USED=1 where FPZ_NO=?"), {number}, lastError_) ||
      !Exec(query, QStringLiteral("delete from TBB_PZZY where FPZ_NO=?"), {number}, lastError_) ||
      !Exec(query,
            QStringLiteral("insert into TBB_PZZY(FPZ_NO,FZY_USER,FZY_HOST,FZY_PID,FZY_TIME) values (?,?,?,?,?)"),
            {number, self.user.left(40), self.host.left(64), self.process, self.since.toString(Qt::ISODate)},
            lastError_))
    return fail(VoucherClaim::Failed);
  if (!transaction.commit()) {
    lastError_ = transaction.error();
    return fail(VoucherClaim::Failed);
  }
  held_.insert(number);
  return VoucherClaim::Claimed;
}

// A number not in held_ returns true and does nothing. The holder row is deleted only if its host
// and pid are this process's, while FPZ_USED is cleared either way. On failure, the number stays
// in held_ and the session lock is kept.
bool VoucherMarks::release(const QString& number) {
  lastError_ = QSqlError();
  if (!held_.contains(number)) return true;
  const VoucherHolder self = ThisProcessHolder();
  Transaction transaction(db_);
  QSqlQuery query(db_);
  const bool released =
      transaction.begun() &&
      Exec(query, QStringLiteral("update TBB_DXPZ set FPZ_USED=0 where FPZ_NO=?"), {number}, lastError_) &&
      Exec(query, QStringLiteral("delete from TBB_PZZY where FPZ_NO=? and FZY_HOST=? and FZY_PID=?"),
           {number, self.host.left(64), self.process}, lastError_) &&
      transaction.commit();
  if (!released) {
    // A statement error is kept in preference to the transaction's error.
    if (!lastError_.isValid()) lastError_ = transaction.error();
    return false;
  }
  unlockSession(number);
  held_.remove(number);
  return true;
}

// An empty `voucher` lists every marked voucher of the report; otherwise only that one. Results
// are ordered by number.
Result<std::vector<VoucherMark>> ListVoucherMarks(QSqlDatabase db, const QString& report, const QString& voucher) {
  if (const QString error = CreateTableIfMissing(db, QStringLiteral("TBB_PZZY")); !error.isEmpty())
    return Failure(error);
  QString sql = kMarkedVouchers;
  QVariantList values{report};
  if (!voucher.isEmpty()) {
    sql += QStringLiteral(" and P.FPZ_NO=?");
    values << voucher;
  }
  QSqlQuery query(db);
  if (Result<> opened = OpenOrExec(query, sql + QStringLiteral(" order by P.FPZ_NO"), QueryMode::Open, values);
      !opened)
    return Failure(opened.error());
  std::vector<VoucherMark> marks;
  while (query.next()) {
    VoucherMark mark{query.value(0).toString().trimmed(), std::nullopt};
    // A null FZY_USER means no holder row, so holder stays std::nullopt.
    if (!query.isNull(1)) mark.holder = HolderOf(query, 1);
    marks.push_back(mark);
  }
  return marks;
}

// Clears every listed mark and holder row in one transaction, whoever holds them, and returns
// before commit on any failure.
Result<int> FreeVoucherMarks(QSqlDatabase db, const QString& report, const QString& voucher) {
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  const Result<std::vector<VoucherMark>> marks = ListVoucherMarks(db, report, voucher);
  if (!marks) return Failure(marks.error());
  QSqlQuery query(db);
  QSqlError error;
  for (const VoucherMark& mark : *marks) {
    if (!Exec(query, QStringLiteral("update TBB_DXPZ set FPZ_USED=0 where FPZ_NO=?"), {mark.number}, error) ||
        !Exec(query, QStringLiteral("delete from TBB_PZZY where FPZ_NO=?"), {mark.number}, error))
      return Failure(error.text());
  }
  if (!transaction.commit()) return Failure(transaction.error().text());
  // The count is of vouchers, not of TBB_DXPZ rows.
  return static_cast<int>(marks->size());
}

}  // namespace kq
