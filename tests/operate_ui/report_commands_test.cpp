// The operation window's commands on the whole report: the audit and balance check reports,
// the consolidation worksheet, taking entries from an Excel file, saving under another name and format, preview and page set-up.

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTextCursor>
#include <optional>

#include "commands_fixture.h"
#include "calc/audit/ui/audit_report_dialog.h"
#include "operate/audit_line_cell.h"
#include "operate/ui/balance_check_dialog.h"
#include "print/ui/print_preview_dialog.h"
#include "sheet/formats/book_formats.h"
#include "schema/frame_storage.h"
#include "sheet/ui/page_setup_dialog.h"
#include "sheet/worksheet.h"
#include "worksheet/consolidation_worksheet.h"
#include "worksheet/ui/worksheet_window.h"

namespace kq {
namespace {

// Commands fixture with helpers that rewrite report H001's stored frame and read the balance check
// report.
class ReportCommandsTest : public test::CommandsTest {
 protected:
  // Gives the stored frame a balance sheet with these formulas (left, right).
  void SetBalanceFormulas(const std::vector<std::pair<QString, QString>>& formulas) {
    // Reads the frame of H001 from TBB_HDBF. The tests call this before Open().
    QSqlQuery read(db());
    ASSERT_TRUE(read.exec("SELECT FHBB_FRAME FROM TBB_HDBF WHERE FHBB_NO = 'H001'") && read.next());
    Workbook frame;
    LoadFrameFromBytes(frame, read.value(0).toByteArray());
    // Adds one sheet at index 4 for the formulas: the left side goes in column 2 and the right in
    // column 3, from row 1 down.
    frame.insertSheets(4, 1);
    frame.setSheetName(4, "SHEET_BALANCE");
    int row = 0;
    for (const auto& [left, right] : formulas) {
      ++row;
      frame.setText(4, row, 2, left);
      frame.setText(4, row, 3, right);
    }
    // The defined name holds the formula count as a quoted string; two pairs give "2".
    frame.setDefinedName("平衡公式", QStringLiteral("\"%1\"").arg(row));
    test::Sql(db(), "UPDATE TBB_HDBF SET FHBB_FRAME = ? WHERE FHBB_NO = 'H001'", {SaveFrameToBytes(frame)});
  }

  // The report's lines; with a screenshot name the window is also written there.
  QStringList BalanceReport(const QString& screenshot = {}) {
    QStringList lines;
    // The handler is registered before the command is triggered, so it runs on the dialog the
    // command opens. If no dialog is shown, the returned list stays empty.
    WhenShown<BalanceCheckDialog>([&lines, screenshot](BalanceCheckDialog& report) {
      EXPECT_EQ(report.windowTitle(), "平衡公式检查报告");
      lines = report.reportText()->toPlainText().split(u'\n');
      if (screenshot.isEmpty()) return;
      // Creates the screenshot directory if it is missing, before the window image is saved there.
      QDir().mkpath(QStringLiteral(KQ_SCREENSHOT_DIR));
      EXPECT_TRUE(report.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/") + screenshot));
    });
    Trigger("检查项目平衡(&J)");
    return lines;
  }

  // Files go into the fixture's temporary directory.
  QString Path(const QString& name) const { return temp() + "/" + name; }
};

// BLN(10) is 30 and BLN(11) is 0. The first formula compares 30 with 0 and fails; the second
// compares 30 - 0 with 30 and passes.
TEST_F(ReportCommandsTest, TheBalanceCheckReportsEveryFormula) {
  // March vouchers: item 10 (adds debits) is debited 30; item 11 has none.
  SetBalanceFormulas({{"BLN(10)", "BLN(11)"}, {"BLN(10)-BLN(11)", "BLN(10)"}});
  Open();
  // Each side with the items named as the face names them, and their amounts.
  EXPECT_EQ(BalanceReport("balance_check_report.png"), (QStringList{"BLN(10)<>BLN(11)，检查未通过！", "    左边 30.00 = 货币资金 30.00",
                                          "    右边 0.00 = 应收账款 0.00", "BLN(10)-BLN(11)=BLN(10)，检查通过！",
                                          "    左边 30.00 = 货币资金 30.00 - 应收账款 0.00",
                                          "    右边 30.00 = 货币资金 30.00"}));
}

// With no formulas, the report is the single line below.
TEST_F(ReportCommandsTest, AReportWithoutBalanceFormulasSaysSo) {
  Open();
  EXPECT_EQ(BalanceReport(), QStringList{"当前合并报表没有平衡公式存在!"});
}

// Check formulas on sheet 3: March's consolidated 货币资金 is 1,000 + 234.50 + 30 debited;
// 合计 is not 0, so that check fails. Another unit or period would fail both.
class AuditCommandTest : public ReportCommandsTest {
 protected:
  // Writes two check rows on sheet 3, in columns 1 to 4: name, formula, operator and expected
  // value. The first expects 1264.5, which is 1000 + 234.50 + 30.
  void SetUp() override {
    ReportCommandsTest::SetUp();
    QSqlQuery read(db());
    ASSERT_TRUE(read.exec("SELECT FHBB_FRAME FROM TBB_HDBF WHERE FHBB_NO = 'H001'") && read.next());
    Workbook frame;
    LoadFrameFromBytes(frame, read.value(0).toByteArray());
    const char* checks[][4] = {{"货币资金", "JH(H001,B2)", "=", "1264.5"}, {"合计", "JH(H001,B4)", "=", "0"}};
    for (int row = 1; row <= 2; ++row) {
      for (int col = 1; col <= 4; ++col) frame.setText(3, row, col, QString::fromUtf8(checks[row - 1][col - 1]));
    }
    test::Sql(db(), "UPDATE TBB_HDBF SET FHBB_FRAME = ? WHERE FHBB_NO = 'H001'", {SaveFrameToBytes(frame)});
  }

  // Runs 审核 and returns the report shown; nothing when no report was shown.
  std::optional<QString> Audit() {
    std::optional<QString> shown;
    WhenShown<AuditReportDialog>([&shown](AuditReportDialog& form) { shown = form.reportText()->toPlainText(); });
    Trigger("审核");
    // Lets any pending events run before the result is returned.
    QApplication::processEvents();
    return shown;
  }
  // Compares against the texts defined in audit_line_cell.h, so a change in wording does not break
  // the tests.
  QString AuditQuestion() const { return QString::fromUtf8(kAuditUnsavedQuestion); }
  QString StoredNotice() const { return QString::fromUtf8(kAuditOfStoredFiguresNotice); }
};

// Saving first means the audit asks nothing, and only the 合计 check fails. Sheet 1 stays current.
TEST_F(AuditCommandTest, TheAuditReportsOnTheOperatedUnitAndPeriod) {
  Open();
  Trigger("保存");
  // Messages counted beforehand, so only those raised by the audit are compared.
  const std::size_t before = messages_->calls().size();
  const std::optional<QString> failures = Audit();
  ASSERT_TRUE(failures.has_value());
  EXPECT_EQ(messages_->calls().size(), before);  // saved figures: no question
  EXPECT_TRUE(failures->contains("合计")) << failures->toStdString();
  EXPECT_FALSE(failures->contains("货币资金")) << failures->toStdString();
  EXPECT_FALSE(failures->contains(StoredNotice()));
  EXPECT_EQ(book().Sheet(), 1);
}

// After 合并 without 保存 the stored rows are empty: an audit of them would pass on zeros
// unnoticed. The window asks; Yes saves and audits the figures on the screen, No audits the
// stored ones and says so, Cancel audits nothing.
TEST_F(AuditCommandTest, UnsavedFiguresAskToSaveFirst) {
  // Open() leaves the operation modified. The question is answered with Cancel, and the timer
  // rejects any report that appears. After 50 ms none has appeared, and the figures are still
  // unsaved.
  Open();
  ASSERT_TRUE(window().operation().modified());
  messages_->queueCancel();
  bool reported = false;
  QTimer::singleShot(10, [&reported] {
    if (auto* report = qobject_cast<AuditReportDialog*>(QApplication::activeModalWidget())) {
      reported = true;
      report->reject();
    }
  });
  Trigger("审核");
  QTest::qWait(50);
  EXPECT_FALSE(reported);
  EXPECT_EQ(messages_->calls().back().kind, MessageKind::YesNo);
  EXPECT_EQ(LastMessage(), AuditQuestion());
  EXPECT_TRUE(window().operation().modified());

  // No audits the stored rows, which are empty. 货币资金 is then 0 against 1264.5 and fails, and the
  // report opens with the stored-figures notice.
  messages_->queueAnswer(false);
  const std::optional<QString> stored = Audit();
  ASSERT_TRUE(stored.has_value()) << LastMessage().toStdString();
  EXPECT_TRUE(stored->startsWith(StoredNotice())) << stored->toStdString();
  EXPECT_TRUE(stored->contains("货币资金")) << stored->toStdString();  // nothing stored: 0 <> 1264.5
  EXPECT_TRUE(window().operation().modified());

  // Yes saves first, clearing the modified flag, then audits the figures on the screen as in the
  // saved case.
  messages_->queueAnswer(true);
  const std::optional<QString> saved = Audit();
  ASSERT_TRUE(saved.has_value());
  EXPECT_FALSE(window().operation().modified());
  EXPECT_FALSE(saved->contains(StoredNotice()));
  EXPECT_FALSE(saved->contains("货币资金")) << saved->toStdString();
  EXPECT_TRUE(saved->contains("合计")) << saved->toStdString();
}

// Choosing the lines of a failed check selects the cell its formula names on the face.
TEST_F(AuditCommandTest, ChoosingAFailedCheckSelectsItsCell) {
  Open();
  Trigger("保存");
  // The cursor starts elsewhere, so the final position shows the audit moved it.
  grid()->moveTo(6, 2);
  WhenShown<AuditReportDialog>([](AuditReportDialog& form) {
    QPlainTextEdit* text = form.reportText();
    // Puts the text cursor on the first failed check, which is 合计. Its formula names B4, giving
    // row 4, column 2 on sheet 1.
    const int at = text->toPlainText().indexOf("审核未通过");
    ASSERT_GE(at, 0);
    QTextCursor cursor = text->textCursor();
    cursor.setPosition(at);
    text->setTextCursor(cursor);
  });
  Trigger("审核");
  EXPECT_EQ(book().Sheet(), 1);
  EXPECT_EQ(book().Row(), 4);
  EXPECT_EQ(book().Col(), 2);
}

TEST_F(ReportCommandsTest, TheWorksheetConsolidatesSavesAndShowsTheStoredFigures) {
  // 合并底稿 leaves nothing unsaved. Stored values exist for H001, unit 01, March 2004, and the
  // worksheet was opened for unit 01.
  Open(false);
  QString unit;
  WhenShown<WorksheetWindow>([&unit](WorksheetWindow& draft) { unit = draft.worksheet().unit(); });
  Trigger("合并底稿");
  EXPECT_FALSE(window().operation().modified());
  QSqlQuery stored(db());
  ASSERT_TRUE(stored.exec("SELECT COUNT(*) FROM TBB_HDATA WHERE FHBB_NO = 'H001' AND FHDW_NO = '01' "
                          "AND FHDATA_YEAR = 2004 AND FHDATA_MON = 3 AND FHDATA_VALUE IS NOT NULL") &&
              stored.next());
  EXPECT_GT(stored.value(0).toInt(), 0);
  EXPECT_EQ(unit, "01");
}

TEST_F(ReportCommandsTest, AnExcelFileFillsOnlyTheDataCells) {
  Workbook excel;
  // The file has a title at (2,1), numbers at (2,2) and (2,3), and a note at (6,2).
  excel.setText(1, 2, 1, "外来标题");
  excel.setNumber(1, 2, 2, 321.5);
  excel.setNumber(1, 2, 3, 9);
  excel.setText(1, 6, 2, "备注文字");
  QString error;
  ASSERT_TRUE(WriteBook(excel, Path("figures.xls"), BookFormat::Excel, &error)) << error.toStdString();

  Open(false);
  messages_->queueFileName(Path("figures.xls"));
  Trigger("读取Excel表");
  ASSERT_EQ(messages_->fileDialogs().size(), 1u);
  EXPECT_FALSE(messages_->fileDialogs().back().save);
  // The number at (2,2) and the note are taken. The frame's label at (2,1) is kept, and (2,3)
  // stays empty.
  EXPECT_EQ(book().number(1, 2, 2), 321.5);
  EXPECT_EQ(book().value(1, 6, 2).toString(), "备注文字");
  EXPECT_EQ(book().value(1, 2, 1).toString(), "货币资金");
  EXPECT_TRUE(book().value(1, 2, 3).isEmpty());
  EXPECT_TRUE(window().operation().modified());

  // A file named .xls that holds plain text only raises a warning. The figures read before stay as
  // they are.
  QFile notExcel(Path("notes.xls"));
  ASSERT_TRUE(notExcel.open(QIODevice::WriteOnly));
  notExcel.write("plain words");
  notExcel.close();
  messages_->queueFileName(Path("notes.xls"));
  Trigger("读取Excel表");
  EXPECT_EQ(messages_->calls().back().kind, MessageKind::Warning);
  EXPECT_EQ(book().number(1, 2, 2), 321.5);
}

// The own format keeps the whole book; the others get the face, as a sheet named after the
// report, without the attribute records and check formulas behind it.
TEST_F(ReportCommandsTest, SaveAsWritesEachFormatAndReadsBack) {
  Open();
  // For each chosen name: the file actually written, whether it is read back, and whether it keeps
  // every sheet. A name without an extension is written as .vts.
  const struct {
    const char* chosen;
    const char* written;
    bool readBack;
    bool wholeBook;
  } cases[] = {{"copy", "copy.vts", true, true},
               {"copy.xlsx", "copy.xlsx", true, false},
               {"copy.html", "copy.html", false, false},
               {"copy.txt", "copy.txt", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    messages_->queueFileName(Path(c.chosen));
    Trigger("另存(&A)");
    EXPECT_EQ(messages_->fileDialogs().back().caption, "保存");
    EXPECT_EQ(messages_->fileDialogs().back().suggested, "合并资产负债表");
    EXPECT_TRUE(messages_->fileDialogs().back().filter.contains("Excel 工作簿(*.xlsx)"));
    ASSERT_TRUE(QFile::exists(Path(c.written)));
    // HTML and text copies are only checked to exist; the text copy's content is checked after the
    // loop.
    if (!c.readBack) continue;
    Workbook copy;
    QString error;
    ASSERT_TRUE(ReadBook(Path(c.written), copy, &error)) << error.toStdString();
    EXPECT_EQ(copy.number(1, 2, 2), 1264.5);
    EXPECT_EQ(copy.value(1, 2, 1).toString(), "货币资金");
    if (c.wholeBook) {
      EXPECT_EQ(copy.NumSheets(), book().NumSheets());
      continue;
    }
    // Copies that are not whole books hold one sheet named after the report, with no defined
    // names.
    EXPECT_EQ(copy.NumSheets(), 1);
    EXPECT_EQ(copy.sheetName(1), "合并资产负债表");
    EXPECT_TRUE(copy.definedNames().isEmpty());
  }
  QFile text(Path("copy.txt"));
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains("货币资金"));
}

TEST_F(ReportCommandsTest, SavingOverAnExistingFileAsksFirst) {
  Open();
  messages_->queueFileName(Path("copy.vts"));
  // The first save creates the file with 80 at (3,2); the cell is then changed to 55. Answering No
  // keeps 80 in the file, and Yes writes 55.
  Trigger("另存(&A)");
  book().setNumber(1, 3, 2, 55);
  for (const bool overwrite : {false, true}) {
    messages_->queueFileName(Path("copy.vts"));
    messages_->queueAnswer(overwrite);
    Trigger("另存(&A)");
    EXPECT_EQ(messages_->calls().back().kind, MessageKind::OkCancel);
    EXPECT_EQ(messages_->calls().back().caption, "提示");
    EXPECT_EQ(LastMessage(), Path("copy.vts") + " 已存在，覆盖它吗？");
    Workbook copy;
    QString error;
    ASSERT_TRUE(ReadBook(Path("copy.vts"), copy, &error));
    EXPECT_EQ(copy.number(1, 3, 2), overwrite ? 55 : 80);
  }
}

TEST_F(ReportCommandsTest, PreviewSetsTheTitlesAndClearsBesideTheReport) {
  Open();
  // Text beside the report at row 1, column 3 is cleared by the preview; the text below at row 9
  // stays. Rows 1 to 8 become the print titles.
  book().setText(1, 1, 3, "草稿");
  book().setText(1, 9, 3, "下方");
  int pages = 0;
  WhenShown<PrintPreviewDialog>([&pages](PrintPreviewDialog& preview) { pages = preview.pageCount(); });
  Trigger("预览");
  EXPECT_GE(pages, 1);
  EXPECT_TRUE(book().value(1, 1, 3).isEmpty());
  EXPECT_EQ(book().value(1, 9, 3).toString(), "下方");
  EXPECT_EQ(book().worksheet(1).printSettings().printTitles, "$A$1:$IV$8");

  bool pageSetup = false;
  WhenShown<PageSetupDialog>([&pageSetup](PageSetupDialog&) { pageSetup = true; });
  Trigger("页面设置(&G)");
  EXPECT_TRUE(pageSetup);

  // The printer set-up dialog leaves the sheet's print settings as they were.
  const PrintSettings before = book().worksheet(1).printSettings();
  bool printerSetup = false;
  WhenShown<QDialog>([&printerSetup](QDialog&) { printerSetup = true; });
  Trigger("纸张设置(&Z)");
  EXPECT_TRUE(printerSetup);
  EXPECT_EQ(book().worksheet(1).printSettings(), before);  // cancelled
}

}  // namespace
}  // namespace kq
