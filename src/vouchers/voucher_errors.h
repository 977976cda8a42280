#pragma once
// The error reporter of the voucher windows: database errors and failures as the user reads
// them, lock conflicts and lock timeouts of the database in the two fixed texts.

#include <QSqlError>
#include <QString>
#include <exception>

namespace kq {

struct ErrorMessage {
  QString caption;
  QString text;
  friend bool operator==(const ErrorMessage&, const ErrorMessage&) = default;
};

// SQLite: SQLITE_LOCKED is a conflict, SQLITE_BUSY a timeout; PostgreSQL: serialization
// failures and deadlocks are conflicts, lock_not_available a timeout.
ErrorMessage VoucherErrorMessage(const QSqlError& error);
ErrorMessage VoucherErrorMessage(const std::exception& error);

// Shows the message with an information icon.
void ReportVoucherError(const QSqlError& error);
void ReportVoucherError(const std::exception& error);

}  // namespace kq
