// The period key, text and sheet name of a worksheet, and the date an operated period is
// opened with.

#include <gtest/gtest.h>

#include "worksheet/worksheet_period.h"

namespace kq {
namespace {

// A date of a given kind, its expected key, and the text built from that key.
struct KeyCase {
  ReportKind kind;
  QDate date;
  PeriodKey key;
  QString text;
};

// The cases pin the rules. A ten-day key is 1, 2 or 3 for days 10, 11 and 31. Weeks count in
// sevens from January 1, so the 7th is week 1, the 8th is week 2, and December 31 of 2005 is week
// 53.
TEST(WorksheetPeriodTest, KeyAndTextByKind) {
  const std::vector<KeyCase> cases = {
      {ReportKind::Annual, QDate(2005, 3, 15), {2005, 0, 0}, "2005年"},
      {ReportKind::Quarterly, QDate(2005, 3, 15), {2005, 1, 0}, "2005年 1季"},
      {ReportKind::Quarterly, QDate(2005, 10, 1), {2005, 4, 0}, "2005年 4季"},
      {ReportKind::Monthly, QDate(2005, 3, 1), {2005, 3, 0}, "2005年 3月"},
      {ReportKind::TenDay, QDate(2004, 5, 10), {2004, 5, 1}, "2004年 5旬 1旬"},
      {ReportKind::TenDay, QDate(2004, 5, 11), {2004, 5, 2}, "2004年 5旬 2旬"},
      {ReportKind::TenDay, QDate(2004, 5, 31), {2004, 5, 3}, "2004年 5旬 3旬"},
      {ReportKind::Weekly, QDate(2005, 1, 7), {2005, 1, 0}, "2005年 1周"},
      {ReportKind::Weekly, QDate(2005, 1, 8), {2005, 2, 0}, "2005年 2周"},
      {ReportKind::Weekly, QDate(2005, 12, 31), {2005, 53, 0}, "2005年 53周"},
      {ReportKind::Daily, QDate(2005, 3, 15), {2005, 3, 15}, "2005年 3日 15日"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + ReportKindCode(c.kind).toStdString());
    const PeriodKey key = WorksheetPeriodKey(c.kind, c.date);
    EXPECT_EQ(key, c.key);
    // The text is built from the key alone, not from the date.
    EXPECT_EQ(WorksheetPeriodText(c.kind, key), c.text);
  }
}

// The report code, unit and key are joined with "_", and the key parts run together, so {2005, 3,
// 0} becomes "200530".
TEST(WorksheetPeriodTest, SheetNameRunsThePartsTogether) {
  EXPECT_EQ(WorksheetSheetName("0001", "11", {2005, 3, 0}), "0001_11_200530");
  EXPECT_EQ(WorksheetSheetName("H001", "0101", {2004, 12, 31}), "H001_0101_20041231");
}

// A round trip: the date made from a period must give the same key as the period itself, including
// week 52 of 2004 and the leap day 2004-02-29.
TEST(WorksheetPeriodTest, OperatedPeriodComesBackFromItsDate) {
  const std::vector<std::pair<ReportKind, CurrentPeriod>> cases = {
      {ReportKind::Annual, {.year = 2005}},
      {ReportKind::Quarterly, {.year = 2005, .quarter = 3}},
      {ReportKind::Monthly, {.year = 2005, .month = 12}},
      {ReportKind::TenDay, {.year = 2005, .month = 2, .day = 3}},
      {ReportKind::Weekly, {.year = 2005, .week = 1}},
      {ReportKind::Weekly, {.year = 2004, .week = 52}},
      {ReportKind::Daily, {.year = 2004, .month = 2, .day = 29}},
  };
  for (const auto& [kind, period] : cases) {
    SCOPED_TRACE(ReportKindCode(kind).toStdString());
    const QDate date = WorksheetDate(kind, period);
    ASSERT_TRUE(date.isValid());
    EXPECT_EQ(WorksheetPeriodKey(kind, date), KeyOfPeriod(kind, period));
  }
}

}  // namespace
}  // namespace kq
