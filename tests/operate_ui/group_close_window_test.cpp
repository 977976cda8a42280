// The operation window's "批量合并...": the group close of the operated report with a progress
// dialog that stops between units, and the result list.

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <memory>

#include "group_close_fixture.h"
#include "operate/report_operation.h"
#include "operate/ui/close_result_dialog.h"
#include "operate/ui/operation_window.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "ui_application.h"

namespace kq {
namespace {

class GroupCloseWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    test::AddGroup(database_->db());
    window_ = std::make_unique<OperationWindow>(database_->db());
    ASSERT_TRUE(window_->LoadReport("H001", "01", CurrentPeriod{.year = 2025, .month = 12}));
    window_->show();
  }

  // Runs "批量合并..." and returns the rows of the result list ("unit result"), each time
  // `onProgress` sees the progress dialog while the close runs.
  QStringList CloseGroup(const std::function<void(QProgressDialog&)>& onProgress = {}) {
    QStringList rows;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<QProgressDialog*>(widget); progress && progress->isVisible() && onProgress)
          onProgress(*progress);
        if (auto* result = qobject_cast<CloseResultDialog*>(widget); result && result->isVisible()) {
          for (int row = 0; row < result->table()->rowCount(); ++row)
            rows << result->table()->item(row, 0)->text() + u' ' + result->table()->item(row, 7)->text();
          EXPECT_TRUE(result->grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/group_close_result.png")));
          result->reject();
        }
      }
    });
    watcher.start();
    window_->command("批量合并...")->trigger();
    return rows;
  }

  int StoredRows(const QString& unit) {
    QSqlQuery query(database_->db());
    query.prepare("SELECT COUNT(*) FROM TBB_HDATA WHERE FHDW_NO = ?");
    query.addBindValue(unit);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
  }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
  std::unique_ptr<OperationWindow> window_;
};

TEST_F(GroupCloseWindowTest, ClosesEveryUnitSubParentFirstAndShowsTheSavedFigures) {
  EXPECT_EQ(CloseGroup(), (QStringList{"0101 完成", "01 完成"}));
  ASSERT_FALSE(messages_->calls().empty());
  EXPECT_EQ(messages_->calls().front().kind, MessageKind::OkCancel);
  EXPECT_GT(StoredRows("0101"), 0);
  EXPECT_GT(StoredRows("01"), 0);
  // The window shows the operated unit's figures as they were saved: 实收资本 after eliminations.
  EXPECT_EQ(window_->operation().book().number(1, 4, 2), 600.0);
  EXPECT_FALSE(window_->operation().modified());
}

TEST_F(GroupCloseWindowTest, StoppingTakesEffectBetweenUnits) {
  const QStringList rows = CloseGroup([](QProgressDialog& progress) {
    if (progress.labelText().contains("0101")) progress.cancel();  // while the first unit starts
  });
  EXPECT_EQ(rows, QStringList{"0101 完成"});
  EXPECT_GT(StoredRows("0101"), 0);
  EXPECT_EQ(StoredRows("01"), 0);
}

TEST_F(GroupCloseWindowTest, CancelledConfirmationRunsNothing) {
  messages_->queueAnswer(false);
  bool listed = false;
  CloseGroup([&listed](QProgressDialog&) { listed = true; });
  EXPECT_FALSE(listed);
  EXPECT_EQ(StoredRows("0101") + StoredRows("01"), 0);
}

}  // namespace
}  // namespace kq
