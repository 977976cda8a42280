/*
 * Checks VoucherErrorMessage, which turns a database error or a standard exception into a caption
 * and a text for the user. Database errors are told apart by their native error code, the fourth
 * QSqlError argument here: the SQLite and PostgreSQL codes listed as lock or busy cases each map
 * to one of two fixed texts, and the two other codes keep the error's own text under the error
 * caption.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "vouchers/voucher_errors.h"

namespace kq {
namespace {

const QString kConflict = QStringLiteral("其他用户正在使用或已作更改，\n因此不允许修改，请重新进入再操作！");
const QString kTimeout = QStringLiteral("锁定超时, 请稍候再试。");

// One database error: its native code, the expected caption, and the expected text, empty when the
// error's own text is kept.
struct DatabaseCase {
  const char* code;
  const char* caption;
  QString text;
};

class DatabaseErrorTest : public ::testing::TestWithParam<DatabaseCase> {};

TEST_P(DatabaseErrorTest, LockErrorsHaveTheirOwnTexts) {
  const QSqlError error("driver text", "database text", QSqlError::StatementError, GetParam().code);
  const ErrorMessage message = VoucherErrorMessage(error);
  EXPECT_EQ(message.caption, QString::fromUtf8(GetParam().caption));
  EXPECT_EQ(message.text, GetParam().text.isEmpty() ? error.text() : GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Codes, DatabaseErrorTest,
                         ::testing::Values(DatabaseCase{"6", "提示信息", kConflict},      // SQLITE_LOCKED
                                           DatabaseCase{"262", "提示信息", kConflict},    // SQLITE_LOCKED_SHAREDCACHE
                                           DatabaseCase{"5", "提示信息", kTimeout},       // SQLITE_BUSY
                                           DatabaseCase{"517", "提示信息", kTimeout},     // SQLITE_BUSY_SNAPSHOT
                                           DatabaseCase{"40001", "提示信息", kConflict},  // serialization failure
                                           DatabaseCase{"40P01", "提示信息", kConflict},  // deadlock
                                           DatabaseCase{"55P03", "提示信息", kTimeout},   // lock not available
                                           DatabaseCase{"23505", "错误信息", ""},
                                           DatabaseCase{"19", "错误信息", ""}));

TEST(FailureTextTest, FailuresReadAsTheUserKnowsThem) {
  EXPECT_EQ(VoucherErrorMessage(std::bad_alloc()).text, "系统内存不够。");
  EXPECT_EQ(VoucherErrorMessage(std::out_of_range("x")).text, "数据字段范围超界。");
  EXPECT_EQ(VoucherErrorMessage(std::overflow_error("x")).text, "整数数据溢出。");
  EXPECT_EQ(VoucherErrorMessage(std::underflow_error("x")).text, "系统内部错误。");
  EXPECT_EQ(VoucherErrorMessage(std::domain_error("x")).text, "浮点数据非法操作。");
  const ErrorMessage other = VoucherErrorMessage(std::invalid_argument("坏参数"));
  EXPECT_EQ(other.caption, "错误信息");
  // Any other exception shows its type name and its message, separated by \n\r, under the error
  // caption.
  EXPECT_EQ(other.text, "std::invalid_argument\n\r坏参数");
}

}  // namespace
}  // namespace kq
