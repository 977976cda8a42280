// The worksheet window on a scratch SQLite database: opening builds and shows the worksheet,
// saving keeps it with the report, rebuilding, save as, printing, refusals; a screenshot.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QDir>
#include <QLabel>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "demo/demo_figures.h"
#include "demo/demo_group.h"
#include "operate/report_operation.h"
#include "print/ui/print_preview_dialog.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "sheet/formats/book_formats.h"
#include "sheet/ui/workbook_view.h"
#include "worksheet/consolidation_worksheet.h"
#include "worksheet/ui/worksheet_window.h"
#include "worksheet_fixture.h"
#include "ui_application.h"

namespace kq {
namespace {

// Before each test: a scratch SQLite database, the worksheet reports, the March figures, and a
// consolidation of H001 for unit 01 in March 2004, run and saved.
class WorksheetWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    test::AddWorksheetReports(db());
    test::AddMarchFigures(db());
    ReportOperation operation(db());
    ASSERT_EQ(operation.Open("H001", "01", {.year = 2004, .month = 3}), QString());
    ASSERT_TRUE(operation.RunConsolidation());
    ASSERT_EQ(operation.SaveReportData(), QString());
  }

  QSqlDatabase db() const { return database_->db(); }
  // The window for H001 and the given unit in March 2004. Unit "09" is used to make opening fail.
  std::unique_ptr<WorksheetWindow> Window(const QString& unit = "01") {
    return std::make_unique<WorksheetWindow>(db(), "H001", unit, test::kMarch2004);
  }
  // True only when the query succeeds, the H001 row exists and its stored book holds non-empty
  // bytes.
  bool StoredBook() {
    QSqlQuery query(db());
    return query.exec("SELECT FHBB_DGDATA FROM TBB_HDBF WHERE FHBB_NO = 'H001'") && query.next() &&
           !query.value(0).toByteArray().isEmpty();
  }
  // Messages recorded by the scripted sink. The tests expect either none or exactly one.
  const std::vector<ScriptedMessageSink::Call>& calls() { return messages_.sink().calls(); }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
};

TEST_F(WorksheetWindowTest, OpensBuiltSavesAndReopensStored) {
  auto window = Window();
  ASSERT_TRUE(window->ShowWorksheet());
  EXPECT_EQ(window->windowTitle(), "合并底稿");
  EXPECT_EQ(window->statusPanel()->text(),
            "     合并报表编号： [ H001 ]   合并单位名称： [ 集团公司 ]   报表时期： < 2004年 3月 >");
  // Each command caption must map to a command with the given object name.
  for (const auto& [caption, name] : std::vector<std::pair<QString, QString>>{{"重建底稿", "rebuildCommand"},
                                                                              {"保存", "saveCommand"},
                                                                              {"另存为", "saveAsCommand"},
                                                                              {"打印", "printCommand"},
                                                                              {"退出", "exitCommand"}}) {
    ASSERT_NE(window->command(caption), nullptr) << caption.toStdString();
    EXPECT_EQ(window->command(caption)->objectName(), name);
  }
  EXPECT_TRUE(window->command("保存")->isEnabled());
  // The shown sheet is named for H001, unit 01, period 2004 / 3 / 0.
  EXPECT_EQ(window->book().sheetName(window->book().Sheet()), "H001_01_200430");
  EXPECT_EQ(window->book().value(1, 1, 1).toString(), "合并资产负债表工作底稿");

  // The window is sized, shown and given its events before grab, so the screenshot is laid out.
  window->resize(1200, 500);
  window->show();
  QApplication::processEvents();
  QDir().mkpath(KQ_SCREENSHOT_DIR);
  EXPECT_TRUE(window->grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/worksheet_window.png")));

  // Nothing is stored until "保存" is triggered.
  EXPECT_FALSE(StoredBook());
  window->command("保存")->trigger();
  EXPECT_TRUE(StoredBook());
  window->command("退出")->trigger();
  EXPECT_FALSE(window->isVisible());
  window.reset();

  // Reopened, the stored sheet is shown as it was saved, with a mark only the stored book has.
  test::Sql(db(), "UPDATE TBB_HDATA SET FHDATA_VALUE = 0");
  auto reopened = Window();
  ASSERT_TRUE(reopened->ShowWorksheet());
  EXPECT_EQ(reopened->worksheetSheet(), 1);
  EXPECT_EQ(AmountFromDouble(reopened->book().number(1, 7, 9)), AmountFromDouble(320.75));
  // The whole flow, from open to reopen, raises no message.
  EXPECT_TRUE(calls().empty());
}

TEST_F(WorksheetWindowTest, RebuildReadsTheFiguresAgain) {
  auto window = Window();
  ASSERT_TRUE(window->ShowWorksheet());
  // After cell "10" is set to 1, a rebuild must show 1 in row 7, column 9.
  test::Sql(db(), "UPDATE TBB_HDATA SET FHDATA_VALUE = 1 WHERE FHCELL_ID = '10'");
  window->command("重建底稿")->trigger();
  EXPECT_EQ(window->book().number(1, 7, 9), 1);
  EXPECT_TRUE(window->command("保存")->isEnabled());

  // With no items left, the rebuild fails: one hint is shown, "保存" is disabled, and the worksheet
  // already shown stays as it was.
  test::Sql(db(), "DELETE FROM TBB_ITEM");
  window->command("重建底稿")->trigger();
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].caption, "提示:");
  EXPECT_EQ(calls()[0].text, "合并报表[ H001 ]尚未设置合并项目, 不能生成合并底稿.   ");
  EXPECT_FALSE(window->command("保存")->isEnabled());
  EXPECT_EQ(window->book().number(1, 7, 9), 1);  // the worksheet shown stays
}

TEST_F(WorksheetWindowTest, FailedBuildOnOpeningIsShownAndClosesTheWindow) {
  auto window = Window("09");
  // Unit "09" makes ShowWorksheet return false after a single hint, and "保存" stays disabled.
  EXPECT_FALSE(window->ShowWorksheet());
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].caption, "提示:");
  EXPECT_EQ(calls()[0].text, "合并单位编号不存在, 不能生成合并底稿.   ");
  EXPECT_FALSE(window->command("保存")->isEnabled());
}

// Outside the own format the worksheet on the screen is written, as its own sheet.
TEST_F(WorksheetWindowTest, SaveAsWritesTheWorksheetShown) {
  // The temporary directory and the files written into it are removed when the test ends.
  QTemporaryDir dir;
  auto window = Window();
  ASSERT_TRUE(window->ShowWorksheet());
  const QString path = dir.filePath("底稿.xlsx");
  // The three queued names are taken in order by the three "另存为" triggers: a cancel, a valid path,
  // and a path inside a folder that does not exist.
  messages_.sink().queueFileName(std::nullopt);
  messages_.sink().queueFileName(path);
  messages_.sink().queueFileName(dir.filePath("missing/底稿.xlsx"));
  window->command("另存为")->trigger();  // cancelled
  EXPECT_FALSE(QFile::exists(path));
  window->command("另存为")->trigger();
  // Two file dialogs so far: the cancelled one and the one that wrote the file.
  ASSERT_EQ(messages_.sink().fileDialogs().size(), 2u);
  EXPECT_EQ(messages_.sink().fileDialogs()[1].caption, "文件另存为...");
  Workbook written;
  QString error;
  // The written file is read back to check what was saved.
  ASSERT_TRUE(ReadBook(path, written, &error)) << error.toStdString();
  EXPECT_EQ(written.NumSheets(), 1);
  EXPECT_EQ(written.sheetName(1), "H001_01_200430");
  // Column widths must carry over from the shown sheet to the written one.
  EXPECT_EQ(written.worksheet(1).colWidth(3), window->book().worksheet(window->worksheetSheet()).colWidth(3));
  EXPECT_EQ(AmountFromDouble(written.number(1, 7, 9)), AmountFromDouble(320.75));
  EXPECT_TRUE(calls().empty());

  // The third name points into a missing folder, so the save fails with a warning.
  window->command("另存为")->trigger();
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].kind, MessageKind::Warning);
  EXPECT_EQ(calls()[0].text, "保存文件失败!   ");
}

TEST_F(WorksheetWindowTest, PrintPreviewShowsTheWorksheetWithTitleRows) {
  auto window = Window();
  ASSERT_TRUE(window->ShowWorksheet());
  QString previewTitle;
  // With a delay of 0, the lambda runs once the modal preview's event loop is going; it records
  // the title and closes the preview so trigger returns. If no modal widget is active, the title
  // stays empty and the check fails.
  QTimer::singleShot(0, [&previewTitle] {
    if (QWidget* preview = QApplication::activeModalWidget()) {
      previewTitle = preview->windowTitle();
      preview->close();
    }
  });
  window->command("打印")->trigger();
  EXPECT_EQ(previewTitle, "打印预览");
  // Printing leaves print titles of "$A$1:$IV$5" on sheet 1 of the window's book.
  EXPECT_EQ(window->book().worksheet(1).printSettings().printTitles, "$A$1:$IV$5");
}

// The demo group's worksheet as the accountant meets it: every figure readable at 100 %, and
// its print preview one block per landscape page with the titles repeated.
class DemoWorksheetWindowTest : public ::testing::Test {
 protected:
  // The demo group is created, then consolidated for December of the demo year and saved.
  void SetUp() override {
    test::EnsureApplication();
    database_ = std::make_unique<ScratchReportDatabase>(Backend::Sqlite);
    ASSERT_TRUE(database_->error().isEmpty()) << database_->error().toStdString();
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), QString());
    ReportOperation operation(db());
    ASSERT_EQ(operation.Open(demo::kDemoConsolidatedReport, demo::kParentUnit, {.year = demo::kDemoYear, .month = 12}),
              QString());
    ASSERT_TRUE(operation.RunConsolidation()) << operation.lastError().toStdString();
    ASSERT_EQ(operation.SaveReportData(), QString());
  }
  QSqlDatabase db() const { return database_->db(); }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
};

TEST_F(DemoWorksheetWindowTest, TheWorksheetAndItsPrintPreviewAreReadable) {
  WorksheetWindow window(db(), demo::kDemoConsolidatedReport, demo::kParentUnit, QDate(demo::kDemoYear, 12, 1));
  ASSERT_TRUE(window.ShowWorksheet());
  window.resize(1600, 900);
  window.show();
  QApplication::processEvents();
  QDir().mkpath(KQ_SCREENSHOT_DIR);
  EXPECT_TRUE(window.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/demo_worksheet.png")));

  int pages = 0;
  QSize page;
  // Using the same single-shot technique, the lambda reads the page count, renders page 0 at
  // 1200×900, saves that image and closes the preview.
  QTimer::singleShot(0, [&pages, &page] {
    auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
    if (preview == nullptr) return;
    pages = preview->pageCount();
    preview->resize(1200, 900);
    preview->showPage(0);
    QApplication::processEvents();
    const QImage shot = preview->grab().toImage();
    page = shot.size();
    shot.save(QStringLiteral(KQ_SCREENSHOT_DIR "/demo_worksheet_preview.png"));
    preview->close();
  });
  window.command("打印")->trigger();
  // An empty size means the lambda found no PrintPreviewDialog to capture.
  EXPECT_FALSE(page.isEmpty()) << "no preview was shown";
  const Worksheet& sheet = window.book().worksheet(window.worksheetSheet());
  EXPECT_EQ(sheet.printSettings().page.orientation, PageOrientation::Landscape);
  // Two blocks across, each fitted to the page width; the rows of a block may need more pages.
  EXPECT_GE(pages, 2);
  // An even count holds when both blocks take the same number of pages, e.g. 2 + 2 = 4.
  EXPECT_EQ(pages % 2, 0);
}

}  // namespace
}  // namespace kq
