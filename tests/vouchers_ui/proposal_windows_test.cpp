// The windows of proposed eliminations: the review writes only the vouchers saved, the
// reconciliation shows and prints the pairs and proposes for the matched ones, the settings
// dialog stores roles and pairs and refuses a bad row.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrinter>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "elimination_group.h"
#include "operate/report_checks.h"
#include "qstring_printer.h"
#include "scripted_messages.h"
#include "ui_application.h"
#include "vouchers/equity_proposals.h"
#include "vouchers/ui/elimination_settings_dialog.h"
#include "vouchers/ui/proposed_vouchers_dialog.h"
#include "vouchers/ui/reconciliation_window.h"

namespace kq::test {
namespace {

// Parameterized through ReportDbTest and instantiated by KQ_INSTANTIATE_REPORT_DB_TEST; every test
// returns early when the base SetUp has marked the case skipped.
class ProposalWindowsTest : public ReportDbTest {
 protected:
  void SetUp() override {
    EnsureApplication();
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    // The elimination group, its roles and figures for units 0101 and 0102 are stored before
    // report H001 is read; the dereference assumes the read succeeds.
    CreateEliminationGroup(db());
    SetGroupRoles(db());
    AddGroupFigure(db(), "0101", "21", "1000");
    AddGroupFigure(db(), "0102", "21", "333.33");
    report_ = *ReadWorkableReport(db(), "H001");
  }

  // Equity proposals for parent unit 01 in the group period; an error gives an empty vector, which
  // the tests' size ASSERTs then catch.
  std::vector<ProposedVoucher> EquityProposals() {
    return ProposeEquityEliminations(db(), report_, "01", kGroupPeriod).valueOr({});
  }

  // Row count of the named table, or -1 when no row comes back.
  int Count(const char* table) {
    QSqlQuery query(db());
    EXPECT_TRUE(query.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))));
    return query.next() ? query.value(0).toInt() : -1;
  }

  ReportDefinition report_;
  ScriptedMessages messages_;
};

// Review dialog that records each number handed to the voucher editor instead of opening an
// editor.
class ProposalReview : public ProposedVouchersDialog {
 public:
  using ProposedVouchersDialog::ProposedVouchersDialog;
  QStringList opened;

 protected:
  void OpenInVoucherEditor(const QString& number) override { opened << number; }
};

// Reconciliation window that keeps the proposed vouchers for the test instead of passing them on
// for review.
class ReviewedReconciliation : public ReconciliationWindow {
 public:
  using ReconciliationWindow::ReconciliationWindow;
  std::vector<ProposedVoucher> reviewed;

 protected:
  void ReviewProposals(std::vector<ProposedVoucher> vouchers) override { reviewed = std::move(vouchers); }
};

TEST_P(ProposalWindowsTest, DiscardingWritesNothingAndSavingWritesOnlyTheCheckedVouchers) {
  if (IsSkipped()) return;
  const std::vector<ProposedVoucher> vouchers = EquityProposals();
  ASSERT_EQ(vouchers.size(), 2u);
  {
    ProposalReview dialog(db(), vouchers);
    ASSERT_EQ(dialog.tree()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.tree()->topLevelItem(0)->childCount(), static_cast<int>(vouchers[0].lines.size()));
    dialog.tree()->expandAll();
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/elimination_proposals.png")));
    dialog.Discard();
    EXPECT_TRUE(dialog.opened.isEmpty());
  }
  // Discarding writes no voucher line at all.
  EXPECT_EQ(Count("TBB_DXPZ"), 0);

  ProposalReview dialog(db(), vouchers);
  // With the first voucher unchecked, only the second is saved; it is numbered 2512001, and that
  // number is also the one handed to the editor hook.
  dialog.tree()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  dialog.SaveChecked();
  ASSERT_EQ(dialog.savedNumbers(), QStringList{"2512001"});
  EXPECT_EQ(dialog.opened, QStringList{"2512001"}) << "the accountant asked to see it in the editor";
  QSqlQuery lines(db());
  ASSERT_TRUE(lines.exec("select FDW_NO, FPZ_USED from TBB_DXPZ order by FPZ_FLNO"));
  int count = 0;
  while (lines.next()) {
    ++count;
    EXPECT_TRUE(QStringList({"0101", "0102"}).contains(lines.value(0).toString().trimmed()));
    EXPECT_EQ(lines.value(1).toInt(), 0) << "a saved proposal is held by no editor";
  }
  // Exactly the second voucher's lines are written, each for unit 0101 or unit 0102.
  EXPECT_EQ(count, static_cast<int>(vouchers[1].lines.size()));
}

TEST_P(ProposalWindowsTest, TheReconciliationShowsPrintsAndProposesForMatchedPairsOnly) {
  if (IsSkipped()) return;
  // One reciprocal pair on H001 links the receivable and the payable; the balances give 0101 and
  // 0102 matching amounts, while 01 has a receivable from 0102 with no counterpart.
  ASSERT_TRUE(SaveReciprocalPair(db(), "H001", {"内部应收", "内部应付", 0, "30", "2", "31"}).ok());
  ASSERT_TRUE(StoreIntercompanyBalances(db(), {{{2025, 12, 0}, "0101", "0102", "内部应收", 500'0000},
                                               {{2025, 12, 0}, "0102", "0101", "内部应付", 500'0000},
                                               {{2025, 12, 0}, "01", "0102", "内部应收", 80'0000}})
                  .ok());
  ReviewedReconciliation window(db(), report_, "01", kGroupPeriod);
  const QAbstractItemModel& model = *window.view()->model();
  // Two rows: the unmatched 01 row comes first and is marked as not matching, and the matched pair
  // second; 80'0000 shows as 80.00, so amounts carry four implied decimals.
  ASSERT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(0, 1).data().toString(), "01");
  EXPECT_EQ(model.index(0, 6).data().toString(), "80.00");
  EXPECT_EQ(model.index(0, 7).data().toString(), "不符");
  EXPECT_EQ(model.index(1, 7).data().toString(), "相符");
  EXPECT_TRUE(window.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/reconciliation.png")));

  // Proposals are made only for the matched pair: one voucher whose first line is for 0101 and
  // whose debit and credit totals are equal.
  window.ProposeVouchers();
  ASSERT_EQ(window.reviewed.size(), 1u);
  EXPECT_EQ(window.reviewed[0].lines.at(0).entry.unit, "0101");
  EXPECT_EQ(TotalsOf(window.reviewed[0]).difference(), 0);

  // The list is printed to a PDF in a temporary directory, and PrintList is expected to return 1.
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("reconciliation.pdf"));
  EXPECT_EQ(window.PrintList(printer), 1);
}

TEST_P(ProposalWindowsTest, TheSettingsDialogStoresRolesAndPairsAndRefusesABadTolerance) {
  if (IsSkipped()) return;
  EliminationSettingsDialog dialog(db(), "H001");
  QComboBox* minority = dialog.roleBox(EquityRole::Minority);
  // The minority role starts at the stored entry 25 and is then switched to the entry whose data
  // is 31.
  EXPECT_EQ(minority->currentData().toString(), "25");
  minority->setCurrentIndex(minority->findData("31"));
  QTableWidget* pairs = dialog.pairs();
  pairs->insertRow(0);
  // A pair row whose tolerance is not a number; the QTableWidget takes ownership of every item set
  // into it.
  const QStringList row = {"内部销售", "内部采购", "abc", "32", "借", "33"};
  for (int col = 0; col < row.size(); ++col) pairs->setItem(0, col, new QTableWidgetItem(row[col]));
  // Saving fails with a message naming the 1-based row and the bad tolerance, and stores no pair.
  EXPECT_FALSE(dialog.Save());
  ASSERT_FALSE(messages_->calls().empty());
  EXPECT_EQ(messages_->calls().back().text, "第1行: 容差“abc”不是数字");
  EXPECT_EQ(Count("TBB_NBDY"), 0);

  pairs->item(0, 2)->setText("0.5");
  ASSERT_TRUE(dialog.Save());
  EXPECT_EQ(ReadEquityRoles(db(), "H001")->at(EquityRole::Minority), "31");
  const std::vector<ReciprocalPair> stored = *ReadReciprocalPairs(db(), "H001");
  ASSERT_EQ(stored.size(), 1u);
  // The tolerance 0.5 is stored as 5000, the same four implied decimals as the amounts, and the
  // direction 借 is stored as "1".
  EXPECT_EQ(stored[0].tolerance, 5000);
  EXPECT_EQ(stored[0].itemDirection, "1");

  // Saving after the only row is removed deletes the stored pair.
  pairs->removeRow(0);
  ASSERT_TRUE(dialog.Save());
  EXPECT_EQ(Count("TBB_NBDY"), 0) << "a removed row removes its pair";
}

KQ_INSTANTIATE_REPORT_DB_TEST(ProposalWindowsTest);

}  // namespace
}  // namespace kq::test
