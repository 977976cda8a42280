#pragma once
// The demo group on a scratch SQLite database for the item dialogs: the consolidated balance
// sheet H001 on the base balance sheet 0001, its frame loaded as the definition editor holds
// it, scripted message boxes, and a way to answer the cell chooser the dialogs open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "demo/demo_faces.h"
#include "demo/demo_group.h"
#include "item_fixture.h"
#include "items/item_context.h"
#include "items/ui/item_cell_chooser.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "ui_application.h"

namespace kq::test {

class ItemWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), QString());
    context_ = *ReadItemContext(db(), demo::kDemoConsolidatedReport);
    ASSERT_EQ(LoadStoredFrame(db(), frame_, context_.report, ReportSide::Consolidated), FrameLoad::Loaded);
  }

  QSqlDatabase db() const { return database_->db(); }
  const std::vector<ScriptedMessageSink::Call>& calls() { return messages_.sink().calls(); }
  CellPos Line(const QString& label) const { return face_.valueCell(label); }
  QString IdAt(const CellPos& cell) const {
    return Select("SELECT FHCELL_ID FROM TBB_HCELL WHERE FHBB_NO = 'H001' AND FHCELL_RNO = ? AND FHCELL_CNO = ?",
                  {cell.row, cell.col});
  }
  QString Select(const QString& sql, const QVariantList& values = {}) const {
    QSqlQuery query(db());
    query.prepare(sql);
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
    return query.exec() && query.next() ? query.value(0).toString().trimmed() : QString();
  }
  int ItemCount(const QString& condition = "1 = 1") const {
    return Count(db(), "SELECT COUNT(*) FROM TBB_ITEM WHERE FHBB_NO = 'H001' AND " + condition);
  }

  // The next chooser that opens selects `cell` and presses "确定" (a refusal leaves it open,
  // and it is then cancelled).
  void AnswerChooser(const CellPos& cell) {
    QTimer::singleShot(0, [cell] {
      auto* chooser = qobject_cast<ItemCellChooser*>(QApplication::activeModalWidget());
      ASSERT_NE(chooser, nullptr);
      chooser->book().setActiveCell(cell.row, cell.col);
      chooser->OkClick();
      if (chooser->isVisible()) chooser->reject();
    });
  }

  void Screenshot(QWidget& window, const QString& name) {
    window.show();
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(KQ_SCREENSHOT_DIR));
    EXPECT_TRUE(window.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/") + name));
  }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
  ItemContext context_;
  Workbook frame_;
  demo::ReportFace face_ = demo::BalanceSheetFace(QStringLiteral("合并资产负债表"));
};

}  // namespace kq::test
