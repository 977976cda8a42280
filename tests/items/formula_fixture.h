#pragma once
// The demo group on a scratch SQLite database with the consolidated balance sheet H001's
// frame loaded as the definition editor holds it, for the balance and check formula tests.

#include <gtest/gtest.h>

#include "demo/demo_faces.h"
#include "demo/demo_group.h"
#include "items/item_context.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"

namespace kq::test {

class DemoFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), QString());
    ASSERT_EQ(LoadStoredFrame(db(), frame_, demo::kDemoConsolidatedReport, ReportSide::Consolidated),
              FrameLoad::Loaded);
  }

  QSqlDatabase db() const { return database_->db(); }
  // The address of a line's first value cell.
  QString At(const QString& label) const {
    const CellPos cell = face_.valueCell(label);
    return CellAddress(cell.row, cell.col);
  }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
  Workbook frame_;
  demo::ReportFace face_ = demo::BalanceSheetFace(QStringLiteral("合并资产负债表"));
};

}  // namespace kq::test
