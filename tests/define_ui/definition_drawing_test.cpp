// The definition editor's drawing tools, format painter and fill on the demo group's
// consolidated balance sheet H001: objects drawn on the face are kept in the stored frame,
// shown in the grid and printed; formats and the first row of a range are carried on.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QToolBar>
#include <QtTest/QTest>
#include <memory>

#include "calc/cell_attribute.h"
#include "define/ui/definition_editor.h"
#include "demo/demo_group.h"
#include "demo_database.h"
#include "demo_sheet_places.h"
#include "print/page_layout.h"
#include "print/sheet_printer.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"
#include "ui_application.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

class DefinitionDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    ASSERT_NO_FATAL_FAILURE(test::OpenDemoDatabase(database_));
    window_ = Open();
    ASSERT_TRUE(window_);
  }

  std::unique_ptr<DefinitionEditor> Open() {
    auto window = std::make_unique<DefinitionEditor>(database_->db());
    const std::optional<DefinitionParams> params = ReadDefinitionParams(database_->db(), demo::kDemoConsolidatedReport);
    if (!params || !window->OpenDefinition(*params)) return nullptr;
    window->resize(1000, 700);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
  }

  Workbook& book() { return window_->book(); }
  QWidget* grid() { return window_->bookView()->viewport(); }
  QPoint At(int row, int column) { return window_->bookView()->cellRect(row, column).center(); }

  void Select(int top, int left, int bottom, int right) {
    window_->bookView()->moveTo(top, left);
    book().selectRange(top, left, bottom, right);
  }
  // The command's tool, then a drag from one cell's centre to another's.
  void Draw(const QString& tool, QPoint from, QPoint to) {
    window_->command(tool)->trigger();
    QTest::mousePress(grid(), Qt::LeftButton, {}, from);
    QTest::mouseMove(grid(), to);
    QTest::mouseRelease(grid(), Qt::LeftButton, {}, to);
  }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
  std::unique_ptr<DefinitionEditor> window_;
};

TEST_F(DefinitionDrawingTest, DrawnObjectsAreShownStoredAndPrinted) {
  QToolBar* tools = window_->drawingBar();
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->isVisible());
  QAction* toggle = window_->command(u"边框和图形"_s);
  ASSERT_TRUE(toggle->isEnabled());
  toggle->trigger();
  EXPECT_FALSE(tools->isVisible());
  toggle->trigger();
  EXPECT_TRUE(tools->isVisible());
  for (const QString& caption : {u"直线"_s, u"弧"_s, u"矩形"_s, u"圆"_s, u"图表"_s})
    EXPECT_TRUE(tools->actions().contains(window_->command(caption))) << caption.toStdString();

  // Figures for the chart, in the value column of rows 5 to 8.
  for (int row = kCashRow; row < kCashRow + 4; ++row) book().setNumber(1, row, kValueColumn, (row - 3) * 100);
  // The face has 16 rows and 6 columns; the objects lie over its lower part.
  Draw(u"直线"_s, At(10, 1), At(10, 4));
  Draw(u"矩形"_s, At(11, 1), At(13, 2));
  Draw(u"圆"_s, At(11, 3), At(13, 4));
  Draw(u"弧"_s, At(14, 1), At(16, 2));
  Select(kCashRow, kValueColumn, kCashRow + 3, kValueColumn);
  Draw(u"图表"_s, At(10, 5), At(16, 6));

  const std::vector<DrawingObject> drawn = book().worksheet(1).drawings();
  ASSERT_EQ(drawn.size(), 5u);
  const DrawingKind kinds[] = {DrawingKind::Line, DrawingKind::Rectangle, DrawingKind::Ellipse, DrawingKind::Arc,
                               DrawingKind::Chart};
  for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i].kind, kinds[i]) << i;
  EXPECT_EQ(drawn[4].source, (CellRange{kCashRow, kValueColumn, kCashRow + 3, kValueColumn}));
  EXPECT_TRUE(window_->isModified());

  QDir().mkpath(KQ_SCREENSHOT_DIR);
  window_->bookView()->moveTo(kCashRow, kValueColumn);
  QApplication::processEvents();
  EXPECT_TRUE(window_->grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/definition_drawings.png")));

  // The printed page shows them: without them it looks different.
  const SheetPageLayout layout = LayoutSheetPages(book(), 1);
  ASSERT_GE(layout.pages.size(), 1u);
  const QImage printed = RenderSheetPage(book(), layout, 0, 96);
  book().worksheet(1).setDrawings({});
  const QImage withoutDrawings = RenderSheetPage(book(), layout, 0, 96);
  book().worksheet(1).setDrawings(drawn);
  EXPECT_NE(printed, withoutDrawings);

  // Saved with the frame and read back with it.
  ASSERT_TRUE(window_->SaveClick());
  window_.reset();
  window_ = Open();
  ASSERT_TRUE(window_);
  EXPECT_EQ(book().worksheet(1).drawings(), drawn);
  EXPECT_TRUE(messages_->calls().empty());
}

TEST_F(DefinitionDrawingTest, AChosenObjectIsWhatDeleteRemoves) {
  Draw(u"矩形"_s, At(11, 1), At(13, 2));
  ASSERT_EQ(book().worksheet(1).drawings().size(), 1u);
  const int rows = book().worksheet(1).MaxRow();
  QTest::mouseClick(grid(), Qt::LeftButton, {}, At(12, 1));
  ASSERT_EQ(window_->bookView()->selectedDrawing(), 0);
  window_->command(u"删除"_s)->trigger();
  EXPECT_TRUE(book().worksheet(1).drawings().empty());
  EXPECT_EQ(book().worksheet(1).MaxRow(), rows);
  EXPECT_TRUE(messages_->calls().empty());
}

TEST_F(DefinitionDrawingTest, FormatPainterCarriesTheFormatsToTheNextSelection) {
  // The heading cell A3 is bold and centred; the painter takes it to A5:A6.
  const CellFormat heading = book().format(1, 3, 1);
  ASSERT_TRUE(heading.font.bold);
  const QString cash = book().formattedText(1, kCashRow, 1);
  Select(3, 1, 3, 1);
  window_->command(u"格式刷"_s)->trigger();
  EXPECT_TRUE(window_->command(u"格式刷"_s)->isChecked());
  QTest::mousePress(grid(), Qt::LeftButton, {}, At(kCashRow, 1));
  QTest::mouseMove(grid(), At(kCashRow + 1, 1));
  QTest::mouseRelease(grid(), Qt::LeftButton, {}, At(kCashRow + 1, 1));
  EXPECT_FALSE(window_->command(u"格式刷"_s)->isChecked());
  EXPECT_EQ(book().format(1, kCashRow, 1), heading);
  EXPECT_EQ(book().format(1, kCashRow + 1, 1), heading);
  EXPECT_EQ(book().formattedText(1, kCashRow, 1), cash);
  EXPECT_TRUE(window_->isModified());
  // Once only: the next selection keeps its formats.
  const CellFormat plain = book().format(1, kCashRow + 2, 1);
  QTest::mouseClick(grid(), Qt::LeftButton, {}, At(kCashRow + 2, 1));
  EXPECT_EQ(book().format(1, kCashRow + 2, 1), plain);
}

TEST_F(DefinitionDrawingTest, AutoFillCopiesTheFirstRowDownWithMovedAddresses) {
  // F8 adds F5:F7 (current liabilities); filled into F9:F10 it adds the rows above them.
  ASSERT_EQ(book().formula(1, 8, 6), u"SUM(F5:F7)"_s);
  Select(8, 6, 10, 6);
  window_->command(u"自动填充"_s)->trigger();
  EXPECT_EQ(book().formula(1, 10, 6), u"SUM(F7:F9)"_s);
  EXPECT_EQ(window_->kindAt(10, 6), CellKind::NumberFormula);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book(), 10, 6)), u"F10"_s);
  EXPECT_TRUE(window_->isModified());
}

}  // namespace
}  // namespace kq
