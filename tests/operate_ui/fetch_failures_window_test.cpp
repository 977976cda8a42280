// The operation window lists the fetch calls that could not run, cell by cell, after opening a
// report and after "合并", while the fetched figures stand.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "fetch_report_fixture.h"
#include "operate/ui/operation_window.h"
#include "window_fixture.h"

namespace kq {
namespace {

class FetchFailuresWindow : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(ledgerDir_.isValid());
    test::MakeLedger(ledgerDir_.filePath("ledger.db"), {{"1001", "现金", 3, 10.5}, {"1002", "银行存款", 3, 0.125}});
    test::AddLedgerDictionary(db(), ledgerDir_.filePath("ledger.db"));
    test::AddFetchReport(db());
  }

  // The texts of the warnings captioned 取数失败 shown so far.
  QStringList FetchWarnings() {
    QStringList texts;
    for (const auto& call : messages_->calls()) {
      if (call.caption == QStringLiteral("取数失败")) texts << call.text;
    }
    return texts;
  }

  QTemporaryDir ledgerDir_;
};

TEST_F(FetchFailuresWindow, OpeningAndConsolidationListTheCellsThatCouldNotFetch) {
  OperationWindow window(db());
  ASSERT_TRUE(window.LoadReport("H002", "01", CurrentPeriod{.year = 2004, .month = 3}));
  ASSERT_EQ(FetchWarnings().size(), 1);
  const QStringList lines = FetchWarnings().front().split(u'\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("单元格 B4 取数失败"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("单元格 B7 取数失败"))) << lines[1].toStdString();
  ASSERT_NE(window.command("合并"), nullptr);
  window.command("合并")->trigger();
  EXPECT_EQ(FetchWarnings().size(), 2);
  EXPECT_EQ(FetchWarnings().back(), FetchWarnings().front());
}

}  // namespace
}  // namespace kq
