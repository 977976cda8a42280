/*
 * Tests the voucher-line query window and its condition dialog against a scratch SQLite report
 * database that holds the demo group. ScriptedQueryWindow overrides AskConditions so that it
 * builds the real dialog, lets a test-supplied script fill and confirm it, and hands back the
 * dialog's texts and statement. CellPickingDialog replaces the item and date pickers with preset
 * answers. SetUp builds a fresh database for each test and records the demo's line count. The
 * tests then drive the window through SetConditions or RunStatement and check grid cells, the
 * detail panel, rows and the last message recorded by ScriptedMessages.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>

#include "ui_application.h"
#include "demo/demo_figures.h"
#include "env/database.h"
#include "demo/demo_group.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "vouchers/ui/voucher_query_conditions_dialog.h"
#include "vouchers/ui/voucher_query_window.h"
#include "vouchers/ui/elimination_cell_chooser.h"

namespace kq::test {
namespace {

// The condition dialog is the real one, filled by the test instead of the user.
class ScriptedQueryWindow : public VoucherQueryWindow {
 public:
  using VoucherQueryWindow::VoucherQueryWindow;

  // Script run on the opened dialog in place of the user; when it is empty, AskConditions returns
  // nullopt just as a cancelled dialog would.
  std::function<void(VoucherQueryConditionsDialog&)> fill;
  // Captured before the script runs, so it holds the texts the window passed in, which are those
  // of the last accepted opening.
  QStringList shownTexts;  // what the dialog showed when it opened

 protected:
  // The window's texts are overwritten only after an accepted dialog. A cancelled or refused
  // opening therefore leaves the stored conditions, and the listed rows, as they were.
  std::optional<BoundStatement> AskConditions(QStringList& texts) override {
    VoucherQueryConditionsDialog dialog(ReportDatabase(), texts);
    shownTexts = dialog.texts();
    if (!fill) return std::nullopt;  // cancelled
    fill(dialog);
    // Confirm refuses incomplete or reversed periods without accepting, and then no statement is
    // handed back.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    texts = dialog.texts();
    return dialog.statement();
  }
};

// Condition dialog whose item picker returns the preset pick and records the report it was asked
// about. Its date picker always answers as if cancelled.
class CellPickingDialog : public VoucherQueryConditionsDialog {
 public:
  using VoucherQueryConditionsDialog::VoucherQueryConditionsDialog;
  std::optional<ItemPick> pick;
  QString askedReport;

 protected:
  std::optional<ItemPick> PickItem(const QString& report) override {
    askedReport = report;
    return pick;
  }
  // A cancelled date picker; LookupsCompleteOrSayNothingWasFound expects the start field then to
  // hold today's date.
  std::optional<QDate> PickDate(const QDate&) override { return std::nullopt; }
};

class VoucherQueryWindowTest : public ::testing::Test {
 protected:
  // Every test starts on a new scratch database holding the demo group. lineCount_ is the number
  // of lines the demo wrote, which is also the row count of the window before any condition is
  // set.
  void SetUp() override {
    EnsureApplication();
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    // An ASSERT in SetUp ends the test before its body runs.
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), "");
    lineCount_ = summary.voucherLines;
  }

  QSqlDatabase db() const { return database_->db(); }

  // Reads a grid cell through the view's model as display text.
  static QString Cell(const VoucherQueryWindow& window, int row, int column) {
    return window.grid()->model()->index(row, column).data().toString();
  }

  // Text of the most recent message, or an empty string when none was shown. Because the recorder
  // keeps every call, a test that triggers several messages compares only the latest.
  static QString Message(ScriptedMessages& messages) {
    return messages->calls().empty() ? QString() : messages->calls().back().text;
  }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
  int lineCount_ = 0;
};

// The window opens without asking for conditions and lists every demo line. The period column
// shows "2025-1", while the detail panel writes the same month as "2025年1月".
TEST_F(VoucherQueryWindowTest, OpensOnEveryLineWithTheDetailsOfTheCurrentOne) {
  ScriptedQueryWindow window(db());
  EXPECT_EQ(window.windowTitle(), "抵消凭证分录查询");
  ASSERT_EQ(window.grid()->model()->rowCount(), lineCount_);
  QStringList titles;
  for (int column = 0; column < window.grid()->model()->columnCount(); ++column) {
    titles << window.grid()->model()->headerData(column, Qt::Horizontal).toString();
  }
  EXPECT_EQ(titles.join(','), "凭证编号,报表类型,日期,摘要,单位编号,单位名称,方向,金额");
  EXPECT_EQ(Cell(window, 0, 0), "2501001");
  EXPECT_EQ(Cell(window, 0, 1), "月报");
  EXPECT_EQ(Cell(window, 0, 2), "2025-1");
  EXPECT_EQ(window.detail("凭证日期："), "2025年1月");
  EXPECT_EQ(window.detail("凭证编号："), "2501001");
  const QString cell = window.detail("合并单元：");
  EXPECT_FALSE(cell.isEmpty());
  // The first line's item resolves to a real cell, so the detail names it instead of showing the
  // marker used for a missing cell.
  EXPECT_NE(cell, "[不存在的报表单元]");

  const int last = lineCount_ - 1;
  // Moving the current index to the last row makes the detail panel follow that row.
  window.grid()->setCurrentIndex(window.grid()->model()->index(last, 3));
  EXPECT_EQ(window.detail("凭证编号："), Cell(window, last, 0));
  EXPECT_EQ(window.detail("凭证日期："), "2025年12月");
  EXPECT_EQ(window.detail("金    额："), Cell(window, last, 7));
}

TEST_F(VoucherQueryWindowTest, ALineOfAVanishedCellSaysSo) {
  // Points the first voucher's lines at an item id that no cell has, so the detail falls back to
  // the marker text.
  QSqlQuery(db()).exec("UPDATE TBB_DXPZ SET FITEM_SID = '99999' WHERE FPZ_NO = '2501001'");
  ScriptedQueryWindow window(db());
  EXPECT_EQ(window.detail("合并单元："), "[不存在的报表单元]");
}

TEST_F(VoucherQueryWindowTest, ConditionsNarrowTheListAndComeBackOnTheNextOpening) {
  ScriptedQueryWindow window(db());
  window.fill = [](VoucherQueryConditionsDialog& dialog) {
    dialog.startDateField()->setText("2025-03-01");
    dialog.endDateField()->setText("2025-03-31");
    dialog.unitBox()->setCurrentText("");
    // Valid March dates make Confirm accept. AskConditions then returns a statement and the window
    // lists only March lines.
    dialog.Confirm();
  };
  window.SetConditions();
  ASSERT_GT(window.rows().size(), 0u);
  EXPECT_LT(int(window.rows().size()), lineCount_);
  for (const VoucherQueryRow& row : window.rows()) EXPECT_EQ(row.line.month, 3) << row.line.number.toStdString();
  EXPECT_TRUE(messages_->calls().empty());

  const std::size_t march = window.rows().size();
  // With no script the opening counts as cancelled, so the March rows stay.
  window.fill = nullptr;  // the second opening is cancelled: the list stays
  window.SetConditions();
  // The texts are ordered time type, start date, end date, and then the unit at index 4; index 3
  // is not checked here.
  EXPECT_EQ(window.shownTexts.mid(0, 3), (QStringList{"月报", "2025-03-01", "2025-03-31"}));
  EXPECT_EQ(window.shownTexts[4], "");
  EXPECT_EQ(window.rows().size(), march);
}

TEST_F(VoucherQueryWindowTest, TheUnitBoxFilters) {
  ScriptedQueryWindow window(db());
  const QString unit = window.rows().front().line.unit;
  window.fill = [&unit](VoucherQueryConditionsDialog& dialog) {
    // LookupUnit turns the bare unit code into the matching entry of the unit box before Confirm
    // reads it.
    dialog.unitBox()->setCurrentText(unit);
    dialog.LookupUnit();
    dialog.startDateField()->setText("2025-01-01");
    dialog.endDateField()->setText("2025-12-31");
    dialog.Confirm();
  };
  window.SetConditions();
  ASSERT_FALSE(window.rows().empty());
  EXPECT_LT(int(window.rows().size()), lineCount_);
  for (const VoucherQueryRow& row : window.rows()) EXPECT_EQ(row.line.unit, unit);
}

TEST_F(VoucherQueryWindowTest, AQueryWithoutLinesIsAnnouncedAndEmptiesTheList) {
  ScriptedQueryWindow window(db());
  window.fill = [](VoucherQueryConditionsDialog& dialog) {
    // The demo has no quarterly lines, so the query finds nothing. It shows the message, empties
    // the grid and blanks the detail.
    dialog.timeTypeBox()->setCurrentText("季报");
    dialog.startDateField()->setText("2025-01-01");
    dialog.endDateField()->setText("2025-12-31");
    dialog.Confirm();
  };
  window.SetConditions();
  EXPECT_EQ(Message(messages_), "所查询的凭证不存在");
  EXPECT_EQ(window.grid()->model()->rowCount(), 0);
  EXPECT_EQ(window.detail("凭证编号："), "");
}

// One refusal case: a name for the trace, a change that spoils otherwise valid March conditions,
// and the message Confirm must show.
struct Refusal {
  const char* name;
  std::function<void(VoucherQueryConditionsDialog&)> spoil;
  const char* message;
};

TEST_F(VoucherQueryWindowTest, ConfirmRefusesIncompleteOrReversedPeriods) {
  const Refusal refusals[] = {
      {"no time type", [](VoucherQueryConditionsDialog& d) { d.timeTypeBox()->setCurrentIndex(-1); },
       "时间类型不能为空，请选取一时间类型"},
      {"no end date", [](VoucherQueryConditionsDialog& d) { d.endDateField()->clear(); }, "日期设置不能为空，请设置查询时间"},
      {"start after end", [](VoucherQueryConditionsDialog& d) { d.startDateField()->setText("2026-01-01"); },
       "日期设置错误，开始日期不能小于结束日期，请从新设置"},
  };
  // Each case builds a fresh dialog, so one spoil does not carry into the next; messages_ keeps
  // growing, so Message reads only the latest.
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    VoucherQueryConditionsDialog dialog(db(), {});
    dialog.startDateField()->setText("2025-03-01");
    dialog.endDateField()->setText("2025-03-31");
    refusal.spoil(dialog);
    dialog.Confirm();
    EXPECT_EQ(Message(messages_), refusal.message);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.statement().has_value());
  }
}

// The dialog opens on the current month, from its first to its last day, with the first unit entry
// and the demo consolidated report selected. It is collapsed at a height of 229 and grows to 380
// when the detail is shown.
TEST_F(VoucherQueryWindowTest, TheDialogOpensOnTheCurrentMonthAndNumbersPeriodsOfQuartersTenDaysAndWeeks) {
  VoucherQueryConditionsDialog dialog(db(), {});
  const QDate today = QDate::currentDate();
  EXPECT_EQ(dialog.windowTitle(), "凭证查询条件设置");
  EXPECT_EQ(dialog.timeTypeBox()->currentText(), "月报");
  EXPECT_EQ(dialog.startDateField()->text(), QDate(today.year(), today.month(), 1).toString("yyyy-MM-dd"));
  EXPECT_EQ(dialog.endDateField()->text(), QDate(today.year(), today.month(), today.daysInMonth()).toString("yyyy-MM-dd"));
  EXPECT_TRUE(dialog.unitBox()->currentText().startsWith('['));
  EXPECT_EQ(dialog.unitBox()->currentText(), dialog.unitBox()->itemText(0));
  EXPECT_TRUE(dialog.reportBox()->currentText().startsWith("[" + demo::kDemoConsolidatedReport + "]"));
  EXPECT_FALSE(dialog.periodRangeShown());
  EXPECT_FALSE(dialog.isDetailed());
  EXPECT_EQ(dialog.height(), 229);

  // 2005-05-20 to 2005-08-21 gives "2-3季" because May falls in quarter 2 and August in quarter 3.
  // As ten-day periods it gives "2-3旬", because the 20th is in the second period of its month and
  // the 21st in the third.
  dialog.startDateField()->setText("2005-05-20");
  dialog.endDateField()->setText("2005-08-21");
  dialog.timeTypeBox()->setCurrentText("季报");
  EXPECT_TRUE(dialog.periodRangeShown());
  EXPECT_EQ(dialog.periodRangeText(), "2-3季");
  dialog.timeTypeBox()->setCurrentText("旬报");
  EXPECT_EQ(dialog.periodRangeText(), "2-3旬");

  dialog.ToggleDetail();
  EXPECT_TRUE(dialog.isDetailed());
  EXPECT_EQ(dialog.height(), 380);
}

TEST_F(VoucherQueryWindowTest, LookupsCompleteOrSayNothingWasFound) {
  CellPickingDialog dialog(db(), {});
  dialog.unitBox()->setCurrentText(demo::kParentUnit);
  dialog.LookupUnit();
  EXPECT_TRUE(dialog.unitBox()->currentText().startsWith("[" + demo::kParentUnit + "]"));
  // An unknown unit leaves a message; the next lookups then overwrite Message with their own
  // results.
  dialog.unitBox()->setCurrentText("无此单位");
  dialog.LookupUnit();
  EXPECT_EQ(Message(messages_), "没有您所查的单位编号或单位名称");
  dialog.reportBox()->setCurrentText(demo::kDemoConsolidatedReport);
  dialog.LookupReport();
  EXPECT_TRUE(dialog.reportBox()->currentText().startsWith("[" + demo::kDemoConsolidatedReport + "]"));
  dialog.descriptionField()->setText("内部借款");
  dialog.LookupDescription();
  EXPECT_EQ(dialog.descriptionField()->text(), "内部借款抵销");
  dialog.descriptionField()->setText("无此摘要");
  dialog.LookupDescription();
  EXPECT_EQ(Message(messages_), "没有您所查的凭证摘要");

  // Each call flips the direction: from the dialog's start, the first call gives 借 and the second
  // gives 贷.
  dialog.ToggleDirection();
  EXPECT_EQ(dialog.directionBox()->currentText(), "借");
  dialog.ToggleDirection();
  EXPECT_EQ(dialog.directionBox()->currentText(), "贷");

  // ChooseCell asks the picker about the bare report number, without its bracketed name, and
  // captions the cell button with the pick's label. An empty label puts back the default caption
  // 汉字项目.
  dialog.pick = ItemPick{"46", "B12=[应收账款]"};
  dialog.ChooseCell();
  EXPECT_EQ(dialog.askedReport, demo::kDemoConsolidatedReport);
  EXPECT_EQ(dialog.cellButton()->text(), "B12=[应收账款]");
  dialog.pick = ItemPick{"46", ""};
  dialog.ChooseCell();
  EXPECT_EQ(dialog.cellButton()->text(), "汉字项目");

  dialog.PickStartDate();  // a cancelled picker gives today
  EXPECT_EQ(dialog.startDateField()->text(), QDate::currentDate().toString("yyyy-MM-dd"));
}

TEST_F(VoucherQueryWindowTest, TheCellChosenWithTheCellButtonFiltersTheLines) {
  ScriptedQueryWindow window(db());
  ASSERT_FALSE(window.rows().empty());
  const VoucherLine sample = window.rows().back().line;
  // Counts the listed lines that share the last row's report and item. expected must stay below
  // the full count so that the filter is visible.
  const auto cellLines = [&] {
    return std::count_if(window.rows().begin(), window.rows().end(), [&](const VoucherQueryRow& row) {
      return row.line.report == sample.report && row.line.item == sample.item;
    });
  };
  const long expected = cellLines();
  ASSERT_LT(expected, lineCount_);

  // Runs a year-long query for any unit with the detail expanded, the sample's report picked by
  // its bracketed prefix and the sample's item chosen. The statement is run directly, and a failed
  // read gives an empty list.
  const auto query = [&](const std::function<void(CellPickingDialog&)>& beforeConfirm) {
    CellPickingDialog dialog(db(), {});
    dialog.startDateField()->setText("2025-01-01");
    dialog.endDateField()->setText("2025-12-31");
    dialog.unitBox()->setCurrentText("");
    dialog.ToggleDetail();
    dialog.reportBox()->setCurrentText(dialog.reportBox()->itemText(dialog.reportBox()->findText(
        "[" + sample.report + "]", Qt::MatchStartsWith)));
    dialog.pick = ItemPick{sample.item, "B5=[货币资金]"};
    dialog.ChooseCell();
    beforeConfirm(dialog);
    dialog.Confirm();
    EXPECT_TRUE(dialog.statement().has_value());
    return ReadVoucherQueryLines(db(), *dialog.statement()).value_or(std::vector<VoucherQueryRow>{});
  };
  const std::vector<VoucherQueryRow> chosen = query([](CellPickingDialog&) {});
  ASSERT_EQ(long(chosen.size()), expected);
  for (const VoucherQueryRow& row : chosen) EXPECT_EQ(row.line.item, sample.item);

  // Another report forgets the cell: its id would name another cell there.
  QString caption;
  // Switching to another report drops the chosen cell and restores the default caption. Clearing
  // the report then leaves no report or cell condition, so every line comes back.
  const std::vector<VoucherQueryRow> otherReport = query([&](CellPickingDialog& dialog) {
    dialog.reportBox()->setCurrentText("[X]无此报表");
    caption = dialog.cellButton()->text();
    dialog.reportBox()->setCurrentText("");
  });
  EXPECT_EQ(caption, "汉字项目");
  EXPECT_EQ(int(otherReport.size()), lineCount_);

  // The window lists what the dialog selected.
  window.fill = nullptr;
  // The same report-and-item condition is built without the dialog, and RunStatement lists exactly
  // the filtered lines.
  window.RunStatement(*BuildVoucherQuery(VoucherQueryConditions::fromTexts({"月报", "2025-01-01", "2025-12-31"}),
                                          {true, {}, sample.report, sample.item}));
  EXPECT_EQ(long(window.rows().size()), expected);
  window.resize(900, 500);
  window.show();
  // The directory is created first because saving an image does not create missing directories.
  QDir().mkpath(KQ_SCREENSHOT_DIR);
  EXPECT_TRUE(window.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/voucher_query_cell_condition.png")));
}

TEST_F(VoucherQueryWindowTest, TheListPrintsUnderItsTitle) {
  ScriptedQueryWindow window(db());
  QTemporaryDir dir;
  // Writes the PDF inside a temporary directory that is removed when dir goes out of scope.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("list.pdf"));
  // Expects PrintList to return more than 1 for the full list of lines, which is more than one
  // page.
  EXPECT_GT(window.PrintList(printer), 1);  // several hundred lines take more than a page
  EXPECT_TRUE(window.button("打印预览") != nullptr);
  EXPECT_EQ(window.button("设置条件")->toolTip(), "设置查询条件");
}

}  // namespace
}  // namespace kq::test
