#pragma once
// The demo group on a scratch report database, with two of its elimination items and a
// member unit to post voucher lines to. Its own vouchers are dated 2025; tests date 2026.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "demo/demo_group.h"
#include "report_db.h"
#include "vouchers/voucher_store.h"

namespace kq::test {

inline const QDate kVoucherDate(2026, 3, 15);

class VoucherDbTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), "");
    QSqlQuery items(db());
    ASSERT_TRUE(items.exec("SELECT FITEM_SID FROM TBB_ITEM WHERE FITEM_DXFS <> '0' ORDER BY FITEM_SID"));
    while (items.next()) items_ << items.value(0).toString().trimmed();
    ASSERT_GE(items_.size(), 2);
    store_ = std::make_unique<VoucherStore>(db());
  }

  // The store releases its marks while the database is still there.
  void TearDown() override {
    store_.reset();
    ReportDbTest::TearDown();
  }

  LineEntry Entry(const char* direction, const QString& amount, int item = 0) const {
    return {direction, demo::kDemoConsolidatedReport, items_[item], "0101",
            AmountFromVariant(QVariant(amount)).value(), QStringLiteral("内部往来抵销")};
  }

  // Posts the entries as one new voucher; returns its number.
  QString PostVoucher(const std::vector<LineEntry>& entries, const QDate& date = kVoucherDate) {
    QString number = kNewVoucher;
    for (const LineEntry& entry : entries) {
      const PostResult result = store_->insertLine(number, entry, date);
      EXPECT_EQ(result.failure, PostFailure::None) << result.error.toStdString();
      number = result.voucherNumber;
    }
    return number;
  }

  QStringList LineNumbers(const QString& number) const {
    QStringList numbers;
    for (const VoucherLine& line : store_->lines(number)) numbers << line.lineNo;
    return numbers;
  }

  QStringList items_;
  std::unique_ptr<VoucherStore> store_;
};

}  // namespace kq::test
