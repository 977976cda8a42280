/*
 * Keeps up to ten native images of a workbook, oldest first; position_ is the shown state counted
 * from 1, or 0 for the newest. Take records a new image and drops the undone states; Undo and Redo
 * read a neighbouring image back. Each of these clears the book's modified mark.
 */
#include "sheet/undo_snapshots.h"

#include "sheet/book_image.h"
#include "sheet/native_file.h"
#include "sheet/workbook.h"

namespace kq {

void UndoSnapshots::Take(Workbook& book) {
  if (position_ > 0) states_.resize(position_);
  position_ = 0;
  if (count() == kMaxSnapshots) states_.erase(states_.begin());
  states_.push_back(WriteNativeImage(book));
  book.setModified(false);
}

bool UndoSnapshots::canUndo(const Workbook& book) const {
  if (position_ > 0) return position_ > 1;
  // One state is enough when the book is modified, because Undo first takes that change, which
  // leaves two states.
  return count() >= 2 || (count() == 1 && book.Modified());
}

bool UndoSnapshots::canRedo() const { return position_ > 0 && position_ < count(); }

bool UndoSnapshots::Undo(Workbook& book) {
  if (!canUndo(book)) return false;
  if (position_ == 0 && book.Modified()) Take(book);
  // Three states at position 0 give target 2, which Read loads from states_[1].
  const int target = (position_ > 0 ? position_ : count()) - 1;
  if (!Read(book, target)) return false;
  position_ = target;
  return true;
}

bool UndoSnapshots::Redo(Workbook& book) {
  if (!canRedo()) return false;
  const int target = position_ + 1;
  if (!Read(book, target)) return false;
  position_ = target == count() ? 0 : target;
  return true;
}

void UndoSnapshots::Clear() {
  states_.clear();
  position_ = 0;
}

bool UndoSnapshots::Read(Workbook& book, int number) {
  try {
    ReadNativeImage(book, states_[number - 1]);
  } catch (const BookImageError&) {
    return false;
  }
  book.setModified(false);
  return true;
}

}  // namespace kq
