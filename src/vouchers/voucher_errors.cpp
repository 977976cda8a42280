/*
 * Turns database errors and standard exceptions into a caption and text for the user, and shows
 * them. SQL errors are sorted by native error code into lock conflicts, lock timeouts and the
 * rest. The first two get fixed texts under "提示信息", and the rest show the driver's text under
 * "错误信息". Exceptions are matched by type against a fixed list, and any other exception shows its
 * demangled class name and what().
 */
#include "vouchers/voucher_errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "env/messages.h"

namespace kq {
namespace {

const QString kErrorCaption = QStringLiteral("错误信息");
const QString kLockCaption = QStringLiteral("提示信息");

enum class LockError { None, Conflict, Timeout };

// PostgreSQL SQLSTATE strings are checked first. Any other code must parse as a number, and its
// low byte is compared. For example, 517 & 0xff = 5 gives Timeout, and 262 & 0xff = 6 gives
// Conflict. A non-numeric code gives None.
LockError LockErrorOf(const QSqlError& error) {
  const QString code = error.nativeErrorCode();
  if (code == u"40001" || code == u"40P01") return LockError::Conflict;
  if (code == u"55P03") return LockError::Timeout;
  bool numeric = false;
  const int primary = code.toInt(&numeric) & 0xff;  // SQLite extended codes keep the primary code low
  if (!numeric) return LockError::None;
  if (primary == 6) return LockError::Conflict;
  if (primary == 5) return LockError::Timeout;
  return LockError::None;
}

// Demangles the dynamic type's name through the Itanium ABI and frees the buffer with std::free.
// If demangling fails, the raw typeid name is used.
QString ClassName(const std::exception& error) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
  return QString::fromLatin1(status == 0 && demangled ? demangled.get() : typeid(error).name());
}

}  // namespace

ErrorMessage VoucherErrorMessage(const QSqlError& error) {
  switch (LockErrorOf(error)) {
    case LockError::Conflict:
      return {kLockCaption, QStringLiteral("其他用户正在使用或已作更改，\n因此不允许修改，请重新进入再操作！")};
    case LockError::Timeout:
      return {kLockCaption, QStringLiteral("锁定超时, 请稍候再试。")};
    case LockError::None:
      break;
  }
  return {kErrorCaption, error.text()};
}

ErrorMessage VoucherErrorMessage(const std::exception& error) {
  // The dynamic_cast checks also match subclasses, and the first match wins.
  if (dynamic_cast<const std::bad_alloc*>(&error)) return {kErrorCaption, QStringLiteral("系统内存不够。")};
  if (dynamic_cast<const std::out_of_range*>(&error) || dynamic_cast<const std::range_error*>(&error)) {
    return {kErrorCaption, QStringLiteral("数据字段范围超界。")};
  }
  if (dynamic_cast<const std::overflow_error*>(&error)) return {kErrorCaption, QStringLiteral("整数数据溢出。")};
  if (dynamic_cast<const std::underflow_error*>(&error)) return {kErrorCaption, QStringLiteral("系统内部错误。")};
  if (dynamic_cast<const std::domain_error*>(&error)) return {kErrorCaption, QStringLiteral("浮点数据非法操作。")};
  // The class name and what() are joined by "\n\r", and what() is read as local 8-bit text.
  return {kErrorCaption, ClassName(error) + QStringLiteral("\n\r") + QString::fromLocal8Bit(error.what())};
}

// Both overloads show the message through ShowInfo.
void ReportVoucherError(const QSqlError& error) {
  const ErrorMessage message = VoucherErrorMessage(error);
  ShowInfo(message.caption, message.text);
}

void ReportVoucherError(const std::exception& error) {
  const ErrorMessage message = VoucherErrorMessage(error);
  ShowInfo(message.caption, message.text);
}

}  // namespace kq
