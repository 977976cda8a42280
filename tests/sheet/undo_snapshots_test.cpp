// The undo history of the operation window: the ten-state limit, stepping back and forth,
// and what an edit after an undo or a redo keeps.

#include <gtest/gtest.h>

#include "sheet/undo_snapshots.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

class UndoSnapshotsTest : public ::testing::Test {
 protected:
  // The book's state is the number in A1; each state is recorded as the window does after a change.
  void Record(double state) {
    book_.setNumber(1, 1, 1, state);
    history_.Take(book_);
  }
  double Shown() const { return book_.number(1, 1, 1); }

  Workbook book_;
  UndoSnapshots history_;
};

TEST_F(UndoSnapshotsTest, TheEleventhSnapshotDropsTheOldest) {
  for (int state = 1; state <= 11; ++state) Record(state);
  EXPECT_EQ(history_.count(), 10);
  EXPECT_FALSE(book_.Modified());

  // Nine steps back reach the oldest state kept, not the dropped one, through every state between.
  for (int step = 1; step <= 9; ++step) {
    ASSERT_TRUE(history_.Undo(book_));
    EXPECT_EQ(Shown(), 11 - step);
  }
  EXPECT_FALSE(history_.Undo(book_));
  EXPECT_EQ(Shown(), 2);
}

TEST_F(UndoSnapshotsTest, UndoAndRedoWalkTheRecordedStates) {
  for (int state = 1; state <= 3; ++state) Record(state);
  const struct {
    bool undo;
    bool done;
    double shown;
    int position;
  } steps[] = {{true, true, 2, 2},  {true, true, 1, 1},  {true, false, 1, 1},
               {false, true, 2, 2}, {false, true, 3, 0}, {false, false, 3, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << (step.undo ? "undo to " : "redo to ") << step.shown);
    EXPECT_EQ(step.undo ? history_.Undo(book_) : history_.Redo(book_), step.done);
    EXPECT_EQ(Shown(), step.shown);
    EXPECT_EQ(history_.position(), step.position);
  }
  EXPECT_EQ(history_.count(), 3);
}

TEST_F(UndoSnapshotsTest, AnEditAfterAnUndoDropsTheUndoneStatesAndKeepsTheEarlierOnes) {
  for (int state = 1; state <= 4; ++state) Record(state);
  ASSERT_TRUE(history_.Undo(book_));
  ASSERT_TRUE(history_.Undo(book_));
  ASSERT_EQ(Shown(), 2);
  Record(5);
  EXPECT_FALSE(history_.canRedo());
  EXPECT_EQ(history_.count(), 3);
  ASSERT_TRUE(history_.Undo(book_));
  EXPECT_EQ(Shown(), 2);
  ASSERT_TRUE(history_.Undo(book_));
  EXPECT_EQ(Shown(), 1);
  EXPECT_FALSE(history_.canUndo(book_));
}

TEST_F(UndoSnapshotsTest, AnEditAfterARedoDropsTheStatesStillAhead) {
  for (int state = 1; state <= 4; ++state) Record(state);
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(history_.Undo(book_));
  ASSERT_TRUE(history_.Redo(book_));
  ASSERT_EQ(Shown(), 2);
  Record(6);
  EXPECT_FALSE(history_.canRedo());
  EXPECT_EQ(history_.count(), 3);
  book_.setNumber(1, 1, 1, 0);
  ASSERT_TRUE(history_.Undo(book_));
  EXPECT_EQ(Shown(), 6) << "the unrecorded change is kept for redo, the newest recorded state shown";
  ASSERT_TRUE(history_.Undo(book_));
  EXPECT_EQ(Shown(), 2);
}

TEST_F(UndoSnapshotsTest, AChangeNotYetRecordedIsKeptByTheFirstUndoForRedo) {
  Record(1);
  EXPECT_FALSE(history_.canUndo(book_));
  book_.setNumber(1, 1, 1, 7);  // a consolidation run: the book changes, nothing is recorded
  ASSERT_TRUE(history_.canUndo(book_));
  ASSERT_TRUE(history_.Undo(book_));
  EXPECT_EQ(Shown(), 1);
  ASSERT_TRUE(history_.Redo(book_));
  EXPECT_EQ(Shown(), 7);
}

TEST_F(UndoSnapshotsTest, ClearForgetsEveryState) {
  Record(1);
  Record(2);
  history_.Clear();
  EXPECT_EQ(history_.count(), 0);
  EXPECT_FALSE(history_.canUndo(book_));
  Record(3);
  EXPECT_FALSE(history_.Undo(book_));
  EXPECT_EQ(Shown(), 3);
}

}  // namespace
}  // namespace kq
