#pragma once
// A scratch SQLite report database holding the demo group, for window tests that open its
// reports. Call through ASSERT_NO_FATAL_FAILURE: a database that cannot be made stops the test.

#include <gtest/gtest.h>

#include <memory>

#include "demo/demo_group.h"
#include "report_db.h"

namespace kq::test {

inline void OpenDemoDatabase(std::unique_ptr<ScratchReportDatabase>& database) {
  database = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
  ASSERT_TRUE(database->error().isEmpty()) << database->error().toStdString();
  demo::DemoSummary summary;
  const Result<> created = demo::CreateDemoGroup(database->db(), summary);
  ASSERT_TRUE(created) << created.error().toStdString();
}

}  // namespace kq::test
