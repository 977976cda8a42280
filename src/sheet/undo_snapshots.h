#pragma once
// The undo history of a window's book (the operation window, the definition editor): up to
// ten states, the oldest first, kept in memory as the book's native image. Nothing goes
// through a file, so no other process or user can read or replace a state, and two windows
// never share one.
//
// Every change made through the window's editing commands is recorded after it happened,
// so with nothing undone the newest state is the one shown. Changes the window does not
// record (a consolidation run, typing into a text cell) leave the book marked modified; the
// first undo records them before stepping back, so that redo can return to them.

#include <QByteArray>
#include <vector>

namespace kq {

class Workbook;

class UndoSnapshots {
 public:
  static constexpr int kMaxSnapshots = 10;

  // States recorded (at most 10).
  int count() const { return static_cast<int>(states_.size()); }
  // 0 while at the newest state; otherwise the number (from 1) of the state the book shows.
  int position() const { return position_; }

  // Records the book as the newest state: the undone states after the current one are
  // dropped first; with ten states the oldest goes. Clears the book's modified mark.
  void Take(Workbook& book);

  bool canUndo(const Workbook& book) const;
  bool canRedo() const;
  // Steps the book back (forward) one recorded state. False when there is none or the state
  // cannot be read back; the book is then unchanged.
  bool Undo(Workbook& book);
  bool Redo(Workbook& book);

  // Forgets every state; the history starts again.
  void Clear();

 private:
  bool Read(Workbook& book, int number);

  std::vector<QByteArray> states_;
  int position_ = 0;
};

}  // namespace kq
