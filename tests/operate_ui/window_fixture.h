#pragma once
// The report of tests/operate/operate_fixture.h on a scratch SQLite database, with a
// QApplication for the windows and scripted message boxes.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "operate_fixture.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "ui_application.h"

namespace kq::test {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    AddUnitsAndItems(db());
    AddReport(db(), "H001", "01", "Y");
    // The system period is May 2004; the tests choose March.
    Sql(db(), "INSERT INTO TBB_SYS (FSYS_YEAR, FSYS_MON, FSYS_DAY, FSYS_YEAREND) VALUES (2004, 5, 15, 'N')");
  }

  QSqlDatabase db() const { return database_->db(); }
  void SetKind(const QString& kind) { Sql(db(), "UPDATE TBB_HDBF SET FHBB_DKIND = ? WHERE FHBB_NO = 'H001'", {kind}); }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
};

}  // namespace kq::test
