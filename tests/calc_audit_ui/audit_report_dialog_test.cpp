// The audit report window offscreen: failures first, the toggles, saving through the file
// dialog seam (extension, overwrite question, outcome messages), printing, and the audit
// command of the operation window end to end on a small report.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "audit_fixture.h"
#include "calc/audit/ui/audit_progress_dialog.h"
#include "calc/audit/ui/run_audit.h"
#include "calc/audit/ui/audit_report_dialog.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "ui_application.h"

namespace kq {
namespace {

// kFull holds audit output as lines: a blank line, the heading for unit 01 and report H100, then
// each formula with its difference and verdict. kFailures keeps the same heading and only the
// failing formula.
const QStringList kFull = {"", "[01]集团公司,报表H100的审核公式的审核情况", "    合计: 1 = 1", "      差额=0    审核通过",
                           "    不等: 1 = 2", "      差额=-1.00    审核未通过"};
const QStringList kFailures = {"", "[01]集团公司,报表H100的审核公式的审核情况", "    不等: 1 = 2",
                               "      差额=-1.00    审核未通过"};

// These tests need no database, only the application object that SetUp ensures before any widget
// is built.
class AuditReportDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureApplication(); }

  // When the file cannot be opened, "<missing>" is returned, so a failed comparison prints a
  // readable value instead of an empty string.
  QString ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
  }

  ScriptedMessages messages_;
  QTemporaryDir dir_;
};

TEST_F(AuditReportDialogTest, ShowsTheFailuresFirstAndTogglesBetweenTheReports) {
  // The dialog opens on the failures view, and each toggle swaps both the text and the heading.
  AuditReportDialog form(kFull, kFailures);
  EXPECT_EQ(form.windowTitle(), "审核结果报告");
  EXPECT_TRUE(form.failuresButton()->isChecked());
  EXPECT_EQ(form.reportText()->toPlainText(), kFailures.join('\n'));
  EXPECT_EQ(form.heading(), "未通过审核的公式");
  form.allFormulasButton()->click();
  EXPECT_TRUE(form.allFormulasButton()->isChecked());
  EXPECT_FALSE(form.failuresButton()->isChecked());
  EXPECT_EQ(form.reportText()->toPlainText(), kFull.join('\n'));
  EXPECT_EQ(form.heading(), "所有审核公式");
  form.failuresButton()->click();
  EXPECT_EQ(form.reportText()->toPlainText(), kFailures.join('\n'));
}

TEST_F(AuditReportDialogTest, SavesTheShownReportAddingTheExtension) {
  AuditReportDialog form(kFull, kFailures);
  // The queued name has no extension, so the save adds ".TXT". The file holds the shown lines
  // joined by CRLF, with a final CRLF, and the dialog suggests "审核报告.TXT".
  messages_->queueFileName(dir_.filePath("报告"));
  form.saveButton()->click();
  ASSERT_EQ(messages_->fileDialogs().size(), 1u);
  EXPECT_EQ(messages_->fileDialogs()[0].suggested, "审核报告.TXT");
  EXPECT_EQ(ReadFile(dir_.filePath("报告.TXT")), kFailures.join("\r\n") + "\r\n");
  // A successful save shows exactly one prompt.
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_EQ(messages_->calls()[0].caption, "提示");
  EXPECT_EQ(messages_->calls()[0].text, "成功保存！");
}

TEST_F(AuditReportDialogTest, AnExistingFileIsOverwrittenOnlyAfterYes) {
  const QString path = dir_.filePath("a.txt");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  AuditReportDialog form(kFull, kFailures);
  // Answering no to the overwrite question leaves "old" in place. After yes, SaveTo writes
  // whichever report is shown, here the full one.
  messages_->queueAnswer(false);
  EXPECT_FALSE(form.SaveTo(path));
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(messages_->calls().back().text, "该文件已经存在，是否覆盖？");
  messages_->queueAnswer(true);
  form.allFormulasButton()->click();
  EXPECT_TRUE(form.SaveTo(path));
  EXPECT_EQ(ReadFile(path), kFull.join("\r\n") + "\r\n");
}

TEST_F(AuditReportDialogTest, AFileThatCannotBeWrittenIsReported) {
  AuditReportDialog form(kFull, kFailures);
  // The directories do not exist, so the write fails and the failure message is shown instead of
  // the success prompt.
  EXPECT_FALSE(form.SaveTo(dir_.filePath("no/such/dir/x.TXT")));
  EXPECT_EQ(messages_->calls().back().text, "未能成功保存！");
}

TEST_F(AuditReportDialogTest, PrintsTheHeadingAndEveryLineOverAsManyPagesAsNeeded) {
  QStringList many = kFull;
  // Three hundred extra lines on top of kFull need more than one printed page, while the four-line
  // failures view fits on one; PrintTo returns the page count.
  for (int i = 0; i < 300; ++i) many << QString("    第%1行").arg(i);
  AuditReportDialog form(many, kFailures);
  form.allFormulasButton()->click();
  QPdfWriter pdf(dir_.filePath("report.pdf"));
  EXPECT_GT(form.PrintTo(pdf), 1);
  QPdfWriter single(dir_.filePath("single.pdf"));
  form.failuresButton()->click();
  EXPECT_EQ(form.PrintTo(single), 1);
}

TEST_F(AuditReportDialogTest, ProgressWindowStepsWithItsHint) {
  AuditProgressDialog progress;
  // The dialog is driven through its AuditProgress interface, as an audit run would drive it.
  AuditProgress& run = progress;
  // The bar's maximum comes from the first argument, 2; the second argument is not checked here.
  run.Start(2, 5);
  EXPECT_TRUE(progress.isVisible());
  EXPECT_EQ(progress.progressBar()->maximum(), 2);
  run.StepBy(1, "系统正在审核01单位的报表H100,请稍等......");
  EXPECT_EQ(progress.progressBar()->value(), 1);
  EXPECT_EQ(progress.hintLabel()->text(), "系统正在审核01单位的报表H100,请稍等......");
  // Stepping by 5 from 1 stops at the maximum of 2 rather than going past it.
  run.StepBy(5, "x");
  EXPECT_EQ(progress.progressBar()->value(), 2);
  run.Finish();
  EXPECT_FALSE(progress.isVisible());
}

class RunAuditTest : public ReportDbTest {
 protected:
  void SetUp() override {
    test::EnsureApplication();  // before the database, which would otherwise make a core application
    ReportDbTest::SetUp();
  }
  ScriptedMessages messages_;
};

TEST_P(RunAuditTest, AuditsTheOperatedReportAndShowsTheFailures) {
  // H100 gets two formulas: "合计" (B4 = B2+B3) and "二月" (B4 = 250). The shown report lists only 二月,
  // so that formula fails and 合计 passes.
  test::AddAuditReport(db(), {{"合计", "JH(H100,B4)", "=", "JH(H100,B2+B3)"}, {"二月", "JH(H100,B4)", "=", "250"}});
  QString shown;
  // The zero-delay timer fires inside the event loop of RunAudit's modal dialog, copies the shown
  // text and closes the dialog. If no audit dialog is active, it does nothing and `shown` stays
  // empty.
  QTimer::singleShot(0, [&shown] {
    auto* form = qobject_cast<AuditReportDialog*>(QApplication::activeModalWidget());
    if (!form) return;
    shown = form->reportText()->toPlainText();
    form->exitButton()->click();
  });
  // RunAudit returns false when a formula fails, with no parent window.
  EXPECT_FALSE(RunAudit(nullptr, "H100", "01", {.year = 2004, .month = 3}));
  EXPECT_TRUE(shown.contains("    二月: JH(H100,B4) = 250")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("合计:")) << shown.toStdString();
}

TEST_P(RunAuditTest, AQueryErrorIsShownInsteadOfTheReport) {
  test::AddAuditReport(db(), {{"合计", "JH(H100,B4)", "=", "1"}});
  // Without TBB_HCELL the audit query fails, so a warning message is shown instead of the report
  // dialog.
  Exec("DROP TABLE TBB_HCELL");
  EXPECT_FALSE(RunAudit(nullptr, "H100", "01", {.year = 2004, .month = 3}));
  ASSERT_FALSE(messages_->calls().empty());
  EXPECT_EQ(messages_->calls().back().kind, MessageKind::Warning);
}

KQ_INSTANTIATE_REPORT_DB_TEST(RunAuditTest);

}  // namespace
}  // namespace kq
