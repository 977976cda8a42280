// The report chooser and the unit-and-period chooser: what they list, the controls by
// report kind, the presets and the checks before they answer.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest/QTest>

#include "operate/ui/unit_period_chooser.h"
#include "operate/ui/operate_report.h"
#include "operate/ui/report_chooser.h"
#include "window_fixture.h"

namespace kq {
namespace {

using test::Sql;

class ChooserTest : public test::WindowTest {};

// The first push button found is clicked as the confirming one. With no current cell it asks for a
// report and leaves the dialog rejected; with row 0 current it accepts with H001.
TEST_F(ChooserTest, ReportChooserTakesTheCurrentRowAndAsksForOneWhenThereIsNone) {
  ReportChooser chooser(db());
  ASSERT_EQ(chooser.grid()->rowCount(), 1);
  EXPECT_EQ(chooser.grid()->horizontalHeaderItem(0)->text(), "编号");
  EXPECT_EQ(chooser.grid()->item(0, 1)->text(), "合并资产负债表");
  chooser.grid()->setCurrentCell(-1, -1);
  chooser.findChildren<QPushButton*>().at(0)->click();
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].text, "请选择报表");
  EXPECT_EQ(chooser.result(), QDialog::Rejected);

  chooser.grid()->setCurrentCell(0, 0);
  chooser.findChildren<QPushButton*>().at(0)->click();
  EXPECT_EQ(chooser.reportNumber(), "H001");
  EXPECT_EQ(chooser.result(), QDialog::Accepted);
}

// The year is always shown. N shows nothing else, J a quarter, Y a month, X a month and ten-day
// part, Z a week, and R a month with day entry and date picker; an empty kind is treated like R.
TEST_F(ChooserTest, ControlsFollowTheReportKind) {
  const struct {
    const char* kind;
    bool month, quarter, tenDay, week, day;
  } cases[] = {{"N", false, false, false, false, false}, {"J", false, true, false, false, false},
               {"Y", true, false, false, false, false},  {"X", true, false, true, false, false},
               {"Z", false, false, false, true, false},  {"R", true, false, false, false, true},
               {"", true, false, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    SetKind(c.kind);
    UnitPeriodChooser chooser(db(), "H001");
    EXPECT_FALSE(chooser.yearSpin()->isHidden());
    EXPECT_EQ(!chooser.monthSpin()->isHidden(), c.month);
    EXPECT_EQ(!chooser.quarterList()->isHidden(), c.quarter);
    EXPECT_EQ(!chooser.tenDayList()->isHidden(), c.tenDay);
    EXPECT_EQ(!chooser.weekList()->isHidden(), c.week);
    EXPECT_EQ(!chooser.dayEdit()->isHidden(), c.day);
    EXPECT_EQ(!chooser.datePicker()->isHidden(), c.day);
  }
}

// The presets come from the system period, here 15 May 2004: May lies in quarter 2 and day 15 in
// the middle ten days. The unit line pads code 01 to ten characters before the name.
TEST_F(ChooserTest, PresetsComeFromTheSystemPeriod) {
  UnitPeriodChooser chooser(db(), "H001");
  ASSERT_EQ(chooser.unitList()->count(), 1);
  EXPECT_EQ(chooser.unitList()->item(0)->text(), "01        集团公司");
  EXPECT_EQ(chooser.unitList()->currentRow(), 0);
  EXPECT_EQ(chooser.yearSpin()->value(), 2004);
  EXPECT_EQ(chooser.monthSpin()->value(), 5);
  EXPECT_EQ(chooser.quarterList()->currentText(), "2");
  EXPECT_EQ(chooser.tenDayList()->currentText(), "中旬");
  EXPECT_EQ(chooser.dayEdit()->text(), "15");
  // 15 May 2004 is day 136 of a leap year: week 20.
  EXPECT_EQ(chooser.weekList()->currentText(), "20");
}

// Every case fits weeks counted in seven-day blocks from 1 January. For example, 10 April 2004 is
// day 101, giving (101 − 1) / 7 + 1 = 15, and 31 December, day 366, gives 53. A 29 February in
// 2003 becomes the 28th, quarters are (month − 1) / 3 + 1, and ten-day part 3 starts on the 21st.
TEST(PresetFromDate, QuarterTenDayWeekAndTheLeapDay) {
  const struct {
    int year, month, day;
    int expectedDay, quarter, tenDay, week;
  } cases[] = {{2004, 1, 1, 1, 1, 1, 1},   {2004, 1, 7, 7, 1, 1, 1},     {2004, 1, 8, 8, 1, 1, 2},
               {2004, 2, 29, 29, 1, 3, 9}, {2003, 2, 29, 28, 1, 3, 9},   {2004, 4, 10, 10, 2, 1, 15},
               {2004, 12, 21, 21, 4, 3, 51}, {2004, 12, 31, 31, 4, 3, 53}};
  for (const auto& c : cases) {
    const PresetPeriod preset = PresetFromDate(c.year, c.month, c.day);
    EXPECT_EQ(preset.day, c.expectedDay) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(preset.quarter, c.quarter) << c.month;
    EXPECT_EQ(preset.tenDay, c.tenDay) << c.day;
    EXPECT_EQ(preset.week, c.week) << c.month << "-" << c.day;
  }
}

// For a weekly kind, confirming without a unit warns first. Weeks 54, 0 and empty are refused with
// no answer set, and week 12 is taken. The answer's month is "0" because a weekly report has no
// month.
TEST_F(ChooserTest, ConfirmChecksUnitAndWeekBeforeAnswering) {
  SetKind("Z");
  UnitPeriodChooser chooser(db(), "H001");
  chooser.show();
  chooser.unitList()->setCurrentRow(-1);
  QTest::mouseClick(chooser.okButton(), Qt::LeftButton);
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].text, "请选择单位!");
  EXPECT_EQ(messages_->calls()[0].caption, "提示:");

  chooser.unitList()->setCurrentRow(0);
  for (const char* week : {"54", "0", ""}) {
    chooser.weekList()->setEditText(week);
    QTest::mouseClick(chooser.okButton(), Qt::LeftButton);
    EXPECT_EQ(messages_->calls().back().text, "周次的范围是:1 至 53,请您正确确定周次!") << week;
    EXPECT_FALSE(chooser.answer().has_value());
  }
  chooser.weekList()->setEditText("12");
  QTest::mouseClick(chooser.okButton(), Qt::LeftButton);
  ASSERT_TRUE(chooser.answer().has_value());
  EXPECT_EQ(chooser.answer()->week, "12");
  EXPECT_EQ(chooser.answer()->month, "0");
  EXPECT_EQ(chooser.answer()->kind, "Z");
  EXPECT_EQ(OperatedPeriodOf(*chooser.answer()), (CurrentPeriod{.year = 2004, .week = 12}));
}

// Typing is checked as it happens. A letter in the week box warns and empties it. In the month
// spin, a letter warns, typing 1 then 5 makes 15 and warns about the 1 to 12 range, and 3 is
// accepted.
TEST_F(ChooserTest, TypedTextIsCheckedWhereItIsTyped) {
  SetKind("Z");
  UnitPeriodChooser weekly(db(), "H001");
  weekly.show();
  weekly.weekList()->setEditText("1");
  QTest::keyClicks(weekly.weekList()->lineEdit(), "x");
  EXPECT_EQ(messages_->calls().back().text, "您只能输入整数,请正确输入!");
  EXPECT_EQ(weekly.weekList()->currentText(), "");

  SetKind("Y");
  UnitPeriodChooser monthly(db(), "H001");
  monthly.show();
  QLineEdit* month = monthly.monthSpin()->findChild<QLineEdit*>();
  month->selectAll();
  QTest::keyClicks(month, "m");
  EXPECT_EQ(messages_->calls().back().text, "月份只能由数字表示,请正确输入!");
  month->selectAll();
  QTest::keyClicks(month, "1");
  QTest::keyClicks(month, "5");
  EXPECT_EQ(messages_->calls().back().text, "月份的范围是1~12,请您正确输入!");
  month->selectAll();
  QTest::keyClicks(month, "3");
  EXPECT_EQ(monthly.monthSpin()->value(), 3);
}

// The chooser is built even with unreadable frame bytes. The check comes on confirming, which
// warns and closes the dialog as rejected with no answer.
TEST_F(ChooserTest, DamagedFrameClosesTheChooserAsCancelled) {
  Sql(db(), "UPDATE TBB_HDBF SET FHBB_FRAME = ? WHERE FHBB_NO = 'H001'", {QByteArray("not a book")});
  UnitPeriodChooser chooser(db(), "H001");
  chooser.show();
  QTest::mouseClick(chooser.okButton(), Qt::LeftButton);
  EXPECT_EQ(messages_->calls().back().text,
            "您所选定的报表不存在或已被损坏,系统不能读取该报表!\n\r请重新选择其它报表!");
  EXPECT_EQ(chooser.result(), QDialog::Rejected);
  EXPECT_FALSE(chooser.answer().has_value());
}

// A report number handed to the operation is looked up before the unit chooser opens on it.
TEST_F(ChooserTest, AnUnknownReportNumberIsRefusedBeforeAnyChooser) {
  QObject guard;  // ends the timer with the test when no dialog ran an event loop
  bool chooserOpened = false;
  // A zero-delay single shot fires only once an event loop runs, as a modal chooser's would. It
  // records and closes that dialog so the test cannot hang waiting for it.
  QTimer::singleShot(0, &guard, [&chooserOpened] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      chooserOpened = true;
      modal->close();
    }
  });
  // H404 is not a report in this database, so the operation must refuse it with a message before
  // any dialog opens.
  OperateConsolidatedReport("H404");
  EXPECT_FALSE(chooserOpened);
  ASSERT_FALSE(messages_->calls().empty());
  EXPECT_EQ(messages_->calls().back().text, "报表[ H404 ]不存在.");
}

TEST(OperatedPeriodOf, PartsTheKindDoesNotUseBecomeZero) {
  const struct {
    const char* kind;
    CurrentPeriod expected;
  } cases[] = {{"N", {.year = 2004}},
               {"J", {.year = 2004, .quarter = 2}},
               {"Y", {.year = 2004, .month = 5}},
               {"", {.year = 2004, .month = 5}},
               {"X", {.year = 2004, .month = 5, .day = 2}},
               {"Z", {.year = 2004, .week = 20}},
               {"R", {.year = 2004, .month = 5, .day = 15}}};
  for (const auto& c : cases) {
    // One answer holds every part, and OperatedPeriodOf keeps only the parts the kind uses. X
    // turns 中旬 into day 2, Z keeps week 20 with no month, and an empty kind reads like Y.
    const LoadAnswer answer{"01", "中旬", "15", "5", "2", "20", 2004, c.kind};
    EXPECT_EQ(OperatedPeriodOf(answer), c.expected) << c.kind;
  }
}

}  // namespace
}  // namespace kq
