#pragma once
// The undo history of a window's book (the operation window, the definition editor): states
// of the book kept as native files "BB00<n>.vts" (n = 1 to 10, the oldest first) in the
// directory the window gives.
//
// Every change made through the window's editing commands is recorded after it happened,
// so with nothing undone the newest file is the state shown. Changes the window does not
// record (a consolidation run, typing into a text cell) leave the book marked modified; the
// first undo records them before stepping back, so that redo can return to them.

#include <QString>

namespace kq {

class Workbook;

class UndoSnapshots {
 public:
  static constexpr int kMaxSnapshots = 10;

  // An empty directory keeps no history (the settings give no temporary directory).
  explicit UndoSnapshots(QString directory);
  ~UndoSnapshots();  // deletes the files
  UndoSnapshots(const UndoSnapshots&) = delete;
  UndoSnapshots& operator=(const UndoSnapshots&) = delete;

  QString FilePath(int number) const;
  // Files present, counted from 1 upward up to the first missing number (at most 10).
  int FileCount() const;
  // 0 while at the newest state; otherwise the number of the file the book was read from.
  int position() const { return position_; }

  // Records the book as the newest state: the undone states after the current one are
  // dropped first; with ten files the oldest goes and the others move down one number.
  // Clears the book's modified mark. False when the file cannot be written.
  bool Take(Workbook& book);

  bool canUndo(const Workbook& book) const;
  bool canRedo() const;
  // Steps the book back (forward) one recorded state. False when there is none or the file
  // cannot be read; the book is then unchanged.
  bool Undo(Workbook& book);
  bool Redo(Workbook& book);

  // Deletes every file; the history starts again.
  void Clear();

 private:
  bool Read(Workbook& book, int number);
  void DropOldest(int count);
  void DropAfter(int number);

  QString directory_;
  int position_ = 0;
};

}  // namespace kq
