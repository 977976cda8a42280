#include "sheet/undo_snapshots.h"

#include <QDir>
#include <QFile>

#include "sheet/book_image.h"
#include "sheet/workbook.h"
#include "sheet/native_file.h"

namespace kq {

UndoSnapshots::UndoSnapshots(QString directory) : directory_(std::move(directory)) {}

UndoSnapshots::~UndoSnapshots() { Clear(); }

QString UndoSnapshots::FilePath(int number) const {
  if (directory_.isEmpty()) return {};
  return QDir(directory_).filePath(QStringLiteral("BB00%1.vts").arg(number));
}

int UndoSnapshots::FileCount() const {
  if (directory_.isEmpty()) return 0;
  int count = 0;
  while (count < kMaxSnapshots && QFile::exists(FilePath(count + 1))) ++count;
  return count;
}

bool UndoSnapshots::Take(Workbook& book) {
  if (directory_.isEmpty() || !QDir().mkpath(directory_)) return false;
  if (position_ > 0) DropAfter(position_);
  position_ = 0;
  int count = FileCount();
  if (count == kMaxSnapshots) {
    DropOldest(count);
    --count;
  }
  try {
    WriteNativeFile(book, FilePath(count + 1));
  } catch (const BookImageError&) {
    return false;
  }
  book.setModified(false);
  return true;
}

bool UndoSnapshots::canUndo(const Workbook& book) const {
  if (position_ > 0) return position_ > 1;
  const int count = FileCount();
  return count >= 2 || (count == 1 && book.Modified());
}

bool UndoSnapshots::canRedo() const { return position_ > 0 && position_ < FileCount(); }

bool UndoSnapshots::Undo(Workbook& book) {
  if (!canUndo(book)) return false;
  if (position_ == 0 && book.Modified() && !Take(book)) return false;
  const int target = (position_ > 0 ? position_ : FileCount()) - 1;
  if (!Read(book, target)) return false;
  position_ = target;
  return true;
}

bool UndoSnapshots::Redo(Workbook& book) {
  if (!canRedo()) return false;
  const int target = position_ + 1;
  if (!Read(book, target)) return false;
  position_ = target == FileCount() ? 0 : target;
  return true;
}

void UndoSnapshots::Clear() {
  for (int number = 1; number <= kMaxSnapshots; ++number) {
    const QString path = FilePath(number);
    if (!path.isEmpty()) QFile::remove(path);
  }
  position_ = 0;
}

bool UndoSnapshots::Read(Workbook& book, int number) {
  try {
    ReadNativeFile(book, FilePath(number));
  } catch (const BookImageError&) {
    return false;
  }
  book.setModified(false);
  return true;
}

void UndoSnapshots::DropOldest(int count) {
  QFile::remove(FilePath(1));
  for (int number = 2; number <= count; ++number) QFile::rename(FilePath(number), FilePath(number - 1));
}

void UndoSnapshots::DropAfter(int number) {
  for (int later = number + 1; later <= kMaxSnapshots; ++later) QFile::remove(FilePath(later));
}

}  // namespace kq
