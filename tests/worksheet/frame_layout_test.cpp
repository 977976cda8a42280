// Where the worksheet finds its rows and columns in a frame: data rows, heading row, label
// and row-number columns per item column.

#include <gtest/gtest.h>

#include "worksheet/frame_layout.h"
#include "worksheet_fixture.h"

namespace kq {
namespace {

using test::FrameBook;
using test::FrameCell;

// The item columns are 3 and 6. Each block takes its label column two to the left of its item
// column and its row-number column one to the left.
TEST(FrameLayoutTest, TwoSidedFaceGivesEachSideItsOwnColumns) {
  const auto frame = FrameBook(test::TwoSidedCells());
  const std::optional<FrameLayout> layout = AnalyseFrame(*frame, {3, 6});
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->headingRow, 3);
  EXPECT_EQ(layout->firstRow, 4);  // the section line "流动资产:" above the first figure
  EXPECT_EQ(layout->lastRow, 7);
  ASSERT_EQ(layout->blocks.size(), 2u);
  EXPECT_EQ(layout->blocks[0].itemCol, 3);
  EXPECT_EQ(layout->blocks[0].nameCol, 1);
  EXPECT_EQ(layout->blocks[0].rowNumberCol, 2);
  EXPECT_EQ(layout->blocks[1].itemCol, 6);
  EXPECT_EQ(layout->blocks[1].nameCol, 4);
  EXPECT_EQ(layout->blocks[1].rowNumberCol, 5);
}

// One frame and the heading row and first row that AnalyseFrame is expected to derive from it.
struct HeadingCase {
  const char* name;
  std::vector<FrameCell> cells;  // item column 2, figures in row 8
  int headingRow;
  int firstRow;
};

TEST(FrameLayoutTest, HeadingRowFallbacks) {
  // The figure and its label in row 8 are shared by every case.
  const FrameCell figure{8, 2, "10", u'C', ""};
  const FrameCell label{8, 1, "11", u'1', "现金"};
  // In the case with no caption at all, the heading row comes out as 4. In the climbing case, the
  // column 1 texts in rows 3 to 7 lift the first row to 3, whereas a gap in rows 4 to 6 stops it
  // at 7.
  const std::vector<HeadingCase> cases = {
      {"label in the item column", {{2, 2, "1", u'1', "本期数"}, label, figure}, 2, 8},
      {"label below the unit caption",
       {{1, 1, "1", u'1', "编制单位: 甲"}, {3, 1, "2", u'1', "项目"}, label, figure},
       3,
       8},
      {"text cell below the unit caption",
       {{2, 3, "1", u'1', "单位: 元"}, {4, 1, "2", u'D', "说明"}, label, figure},
       4,
       8},
      {"row below the unit caption", {{1, 1, "1", u'1', "编制单位:"}, label, figure}, 2, 8},
      {"no caption at all", {label, figure}, 4, 8},
      {"first row climbs over column 1 texts up to the heading",
       {{2, 1, "7", u'1', "项目"}, {2, 2, "1", u'1', "本期数"}, {3, 1, "2", u'1', "一、"}, {4, 1, "3", u'1', "二、"},
        {5, 1, "4", u'1', "三、"}, {6, 1, "5", u'1', "四、"}, {7, 1, "6", u'1', "五、"}, label, figure},
       2,
       3},
      {"first row stops at an empty column 1 cell",
       {{2, 2, "1", u'1', "本期数"}, {3, 1, "2", u'1', "一、"}, {7, 1, "4", u'1', "三、"}, label, figure},
       2,
       7},
  };
  // Each case uses item column 2 only. The last row is always 8, the label column is 1, and no
  // row-number column is found (0).
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto frame = FrameBook(c.cells);
    const std::optional<FrameLayout> layout = AnalyseFrame(*frame, {2});
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->headingRow, c.headingRow);
    EXPECT_EQ(layout->firstRow, c.firstRow);
    EXPECT_EQ(layout->lastRow, 8);
    EXPECT_EQ(layout->blocks.front().nameCol, 1);
    EXPECT_EQ(layout->blocks.front().rowNumberCol, 0);
  }
}

// A frame whose cells give no figure yields no layout at all (std::nullopt).
TEST(FrameLayoutTest, FrameWithoutFiguresHasNoLayout) {
  const auto frame = FrameBook({{1, 1, "1", u'1', "标题"}, {2, 2, "2", u'D', "文字"}});
  EXPECT_FALSE(AnalyseFrame(*frame, {2}));
}

}  // namespace
}  // namespace kq
