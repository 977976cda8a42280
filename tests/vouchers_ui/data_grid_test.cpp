/*
 * Drives DataGrid, an editable table view, with simulated key presses through QTest on an
 * offscreen QApplication. The fixture builds a three-column model of two rows, with a pick list on
 * the direction column. Most tests open the in-place editor with Edit and press keys into it, then
 * check where the current index moves and whether an editor stays open. Other tests cover the
 * clipboard and record keys on the grid itself, header titles given to a model that has none, and
 * the title row height.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>

#include "ui_application.h"
#include "vouchers/ui/data_grid.h"

namespace kq::test {
namespace {

class DataGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.setHorizontalHeaderLabels({"凭证方向", "合并报表编号", "金额"});
    for (int row = 0; row < 2; ++row) {
      model_.appendRow({new QStandardItem("借"), new QStandardItem(QString("H00%1").arg(row)), new QStandardItem("5")});
    }
    grid_.setModel(&model_);
    // Each column gives a field name, a title, a width and a pick list. Only the direction column
    // has a pick list, with two entries.
    grid_.setColumns({{"FPZ_FX", "凭证方向", 51, {"借", "贷"}}, {"FHBB_NO", "合并报表编号", 151, {}}, {"FPZ_AMT", "金额", 103, {}}});
    grid_.resize(400, 200);
    grid_.show();
    // QTest key events go to the focused widget of the active window, so the grid is made active.
    QApplication::setActiveWindow(&grid_);
  }

  // The open in-place editor, or nullptr.
  QLineEdit* Editor() { return qobject_cast<QLineEdit*>(grid_.indexWidget(grid_.currentIndex())); }

  void Edit(int row, int column) {
    grid_.setCurrentIndex(model_.index(row, column));
    grid_.edit(model_.index(row, column));
    ASSERT_NE(Editor(), nullptr);
  }

  // Members are built in declaration order, so this member makes sure a QApplication exists before
  // the model and grid below are constructed.
  struct Application {
    Application() { EnsureApplication(); }
  } application_;  // before the widgets
  QStandardItemModel model_;
  DataGrid grid_;
};

// A model without titles of its own (the holding ratios, the templates) shows the columns'
// titles, not "1", "2", "3"; and the grid never gets narrower than its columns.
TEST(DataGridColumnsTest, TheColumnsTitlesAndWidthsReachAModelWithout) {
  EnsureApplication();
  QStandardItemModel model(2, 3);
  DataGrid grid;
  grid.setModel(&model);
  const std::vector<GridColumn> columns = {
      {"FDW_NO_M", "母单位代号", 90, {}}, {"FDW_NO_Z", "子单位代号", 90, {}}, {"FZY_BL", "资产占有比例", 110, {}}};
  grid.setColumns(columns);
  // setColumns writes the column titles into the model's horizontal header.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(model.headerData(i, Qt::Horizontal).toString(), columns[i].title) << i;
  grid.resize(100, 200);
  grid.show();
  QApplication::processEvents();
  // Resized to 100 wide, the grid still grows to at least 290, the sum of its three column widths,
  // and the last column fits inside the viewport.
  EXPECT_GE(grid.width(), 90 + 90 + 110);
  EXPECT_LE(grid.columnViewportPosition(2) + grid.columnWidth(2), grid.viewport()->width()) << "the third column is cut";
}

// Return in the editor of the last column on the last row appends a row, moves to that row's first
// column and opens an editor there.
TEST_F(DataGridTest, EnterInTheLastColumnOfTheLastLineAppendsALine) {
  Edit(1, 2);
  QTest::keyClick(Editor(), Qt::Key_Return);
  EXPECT_EQ(model_.rowCount(), 3);
  EXPECT_EQ(grid_.currentIndex(), model_.index(2, 0));
  EXPECT_NE(Editor(), nullptr);
}

// Enter commits the typed text before moving right, and adds no row.
TEST_F(DataGridTest, EnterMovesToTheNextColumnAndKeepsTheTypedText) {
  Edit(0, 1);
  Editor()->setText("H009");
  QTest::keyClick(Editor(), Qt::Key_Enter);
  EXPECT_EQ(model_.item(0, 1)->text(), "H009");
  EXPECT_EQ(grid_.currentIndex(), model_.index(0, 2));
  EXPECT_EQ(model_.rowCount(), 2);
}

TEST_F(DataGridTest, ColumnKeysStopAtTheEnds) {
  struct Case {
    int startColumn;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int column;
  };
  // Tab and End stop at the last column, and Backtab stops at the first. Plain Home from the last
  // column lands on column 1, while Ctrl+Home and Ctrl+End reach the two ends.
  const Case cases[] = {{2, Qt::Key_Tab, Qt::NoModifier, 2},      {1, Qt::Key_Tab, Qt::NoModifier, 2},
                        {1, Qt::Key_End, Qt::NoModifier, 2},      {0, Qt::Key_Backtab, Qt::ShiftModifier, 0},
                        {2, Qt::Key_Home, Qt::NoModifier, 1},     {2, Qt::Key_Home, Qt::ControlModifier, 0},
                        {0, Qt::Key_End, Qt::ControlModifier, 2}};
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message() << "key " << test.key << " from column " << test.startColumn);
    Edit(0, test.startColumn);
    QTest::keyClick(Editor(), test.key, test.modifiers);
    EXPECT_EQ(grid_.currentIndex().column(), test.column);
    EXPECT_NE(Editor(), nullptr);  // the editor stays open
  }
}

TEST_F(DataGridTest, ArrowsLeaveTheColumnOnlyAtTheEdgeOfTheText) {
  // With the cursor inside the text, Right only moves the cursor. At the end of the text it goes
  // to the next column, and Left at position 0 goes back.
  Edit(0, 1);
  Editor()->setCursorPosition(1);
  QTest::keyClick(Editor(), Qt::Key_Right);
  EXPECT_EQ(grid_.currentIndex().column(), 1);
  Editor()->setCursorPosition(Editor()->text().size());
  QTest::keyClick(Editor(), Qt::Key_Right);
  EXPECT_EQ(grid_.currentIndex().column(), 2);
  Editor()->setCursorPosition(0);
  QTest::keyClick(Editor(), Qt::Key_Left);
  EXPECT_EQ(grid_.currentIndex().column(), 1);
}

TEST_F(DataGridTest, SpaceTakesTheNextPickListEntry) {
  // "?" is not in the pick list, so the first Space sets the first entry. Each further Space moves
  // to the next entry and wraps around.
  model_.item(1, 0)->setText("?");
  grid_.setCurrentIndex(model_.index(1, 0));
  QTest::keyClick(&grid_, Qt::Key_Space);
  EXPECT_EQ(model_.item(1, 0)->text(), "借");  // not in the list: the first entry
  QTest::keyClick(&grid_, Qt::Key_Space);
  EXPECT_EQ(model_.item(1, 0)->text(), "贷");
  QTest::keyClick(&grid_, Qt::Key_Space);
  EXPECT_EQ(model_.item(1, 0)->text(), "借");  // after the last, the first
}

TEST_F(DataGridTest, RecordKeysAndFieldClipboard) {
  grid_.setCurrentIndex(model_.index(0, 1));
  // Ctrl+PageDown and Ctrl+PageUp move one record and keep the column. Ctrl+X copies the field to
  // the clipboard and empties it, Ctrl+V pastes it, and Delete clears it.
  QTest::keyClick(&grid_, Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(grid_.currentIndex(), model_.index(1, 1));
  QTest::keyClick(&grid_, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "H001");
  EXPECT_EQ(model_.item(1, 1)->text(), "");
  QTest::keyClick(&grid_, Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(grid_.currentIndex(), model_.index(0, 1));
  QTest::keyClick(&grid_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(model_.item(0, 1)->text(), "H001");
  QTest::keyClick(&grid_, Qt::Key_Delete);
  EXPECT_EQ(model_.item(0, 1)->text(), "");
}

TEST_F(DataGridTest, FocusColumnMatchesTheFieldNameExactly) {
  grid_.setCurrentIndex(model_.index(1, 0));
  // Field names match case-sensitively, so a lower-case name leaves the current index unchanged
  // and opens no editor.
  grid_.FocusColumn("fpz_amt");
  EXPECT_EQ(grid_.currentIndex(), model_.index(1, 0));
  EXPECT_EQ(Editor(), nullptr);
  grid_.FocusColumn("FPZ_AMT");
  EXPECT_EQ(grid_.currentIndex(), model_.index(1, 2));
  EXPECT_NE(Editor(), nullptr);
}

TEST_F(DataGridTest, TitleRowHeightFollowsItsSettings) {
  // The automatic height is one measured text line plus 6.
  const int automatic = grid_.fontMetrics().boundingRect("W").height() + 6;
  EXPECT_EQ(grid_.titleRowHeight(), automatic);
  grid_.setTitleLines(2);
  EXPECT_EQ(grid_.titleRowHeight(), grid_.fontMetrics().boundingRect("W").height() * 2 + 6);
  grid_.setTitleLineHeight(15);
  // With a fixed line height of 15 and two lines the height is 30, without the padding of 6 that
  // measured lines get.
  EXPECT_EQ(grid_.titleRowHeight(), 30);
}

}  // namespace
}  // namespace kq::test
