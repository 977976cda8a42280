// The undo history of a window's book: snapshot files, the ten-file limit, stepping
// back and forth, and what an edit after an undo or a redo keeps.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "sheet/undo_snapshots.h"
#include "sheet/workbook.h"
#include "sheet/native_file.h"

namespace kq {
namespace {

class UndoSnapshotsTest : public ::testing::Test {
 protected:
  // The book's state is the number in A1; each state is recorded as the window does after a change.
  void Record(double state) {
    book_.setNumber(1, 1, 1, state);
    ASSERT_TRUE(history_->Take(book_));
  }
  double Shown() const { return book_.number(1, 1, 1); }
  double InFile(int number) const {
    Workbook file;
    ReadNativeFile(file, history_->FilePath(number));
    return file.number(1, 1, 1);
  }

  QTemporaryDir directory_;
  Workbook book_;
  std::unique_ptr<UndoSnapshots> history_ = std::make_unique<UndoSnapshots>(directory_.path() + "/KQBBTemp");
};

TEST_F(UndoSnapshotsTest, FilesAreNumberedInTheTemporaryDirectoryWhichIsCreated) {
  Record(1);
  Record(2);
  EXPECT_EQ(history_->FilePath(2), directory_.path() + "/KQBBTemp/BB002.vts");
  EXPECT_EQ(history_->FileCount(), 2);
  EXPECT_EQ(InFile(1), 1);
  EXPECT_EQ(InFile(2), 2);
  EXPECT_FALSE(book_.Modified());
}

TEST_F(UndoSnapshotsTest, TheEleventhSnapshotDropsTheOldestAndRenumbersTheRest) {
  for (int state = 1; state <= 11; ++state) Record(state);
  EXPECT_EQ(history_->FileCount(), 10);
  EXPECT_FALSE(QFile::exists(history_->FilePath(11)));
  for (int number = 1; number <= 10; ++number) EXPECT_EQ(InFile(number), number + 1) << number;

  // Nine steps back reach the oldest state kept, not the dropped one.
  for (int step = 0; step < 9; ++step) ASSERT_TRUE(history_->Undo(book_));
  EXPECT_EQ(Shown(), 2);
  EXPECT_FALSE(history_->Undo(book_));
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
    EXPECT_EQ(step.undo ? history_->Undo(book_) : history_->Redo(book_), step.done);
    EXPECT_EQ(Shown(), step.shown);
    EXPECT_EQ(history_->position(), step.position);
  }
  EXPECT_EQ(history_->FileCount(), 3);
}

TEST_F(UndoSnapshotsTest, AnEditAfterAnUndoDropsTheUndoneStatesAndKeepsTheEarlierOnes) {
  for (int state = 1; state <= 4; ++state) Record(state);
  ASSERT_TRUE(history_->Undo(book_));
  ASSERT_TRUE(history_->Undo(book_));
  ASSERT_EQ(Shown(), 2);
  Record(5);
  EXPECT_FALSE(history_->canRedo());
  EXPECT_EQ(history_->FileCount(), 3);
  ASSERT_TRUE(history_->Undo(book_));
  EXPECT_EQ(Shown(), 2);
  ASSERT_TRUE(history_->Undo(book_));
  EXPECT_EQ(Shown(), 1);
  EXPECT_FALSE(history_->canUndo(book_));
}

TEST_F(UndoSnapshotsTest, AnEditAfterARedoDropsTheStatesStillAhead) {
  for (int state = 1; state <= 4; ++state) Record(state);
  for (int step = 0; step < 3; ++step) ASSERT_TRUE(history_->Undo(book_));
  ASSERT_TRUE(history_->Redo(book_));
  ASSERT_EQ(Shown(), 2);
  Record(6);
  EXPECT_FALSE(history_->canRedo());
  EXPECT_EQ(history_->FileCount(), 3);
  EXPECT_EQ(InFile(3), 6);
}

TEST_F(UndoSnapshotsTest, AChangeNotYetRecordedIsKeptByTheFirstUndoForRedo) {
  Record(1);
  EXPECT_FALSE(history_->canUndo(book_));
  book_.setNumber(1, 1, 1, 7);  // a consolidation run: the book changes, nothing is recorded
  ASSERT_TRUE(history_->canUndo(book_));
  ASSERT_TRUE(history_->Undo(book_));
  EXPECT_EQ(Shown(), 1);
  ASSERT_TRUE(history_->Redo(book_));
  EXPECT_EQ(Shown(), 7);
}

TEST_F(UndoSnapshotsTest, TheFilesGoWithTheHistory) {
  Record(1);
  Record(2);
  const QString first = history_->FilePath(1);
  history_.reset();
  EXPECT_FALSE(QFile::exists(first));

  UndoSnapshots nowhere{QString()};
  EXPECT_FALSE(nowhere.Take(book_));
  EXPECT_EQ(nowhere.FileCount(), 0);
}

TEST_F(UndoSnapshotsTest, AnUnreadableFileLeavesTheBookAsItWas) {
  Record(1);
  Record(2);
  QFile damaged(history_->FilePath(1));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write("not a book");
  damaged.close();
  EXPECT_FALSE(history_->Undo(book_));
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(history_->position(), 0);
}

}  // namespace
}  // namespace kq
