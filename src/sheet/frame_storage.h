#pragma once
// Frames (report format books) move between the database's blob columns and a book through
// a scratch ".vts" file in the module's temporary directory, as the native file bytes.

#include <QByteArray>
#include <QString>

class QSqlRecord;

namespace kq {

class Workbook;

// The scratch file "BbTempFile<n>.vts" of one frame operation: n counts from 0; the first
// name that is free is claimed by creating the file. A stale file (older than ten minutes) is
// deleted and its name reused; a name in use by another operation, or whose file cannot be
// deleted, is skipped; after 100 numbers the last name is used as it is. The file is removed
// when the object dies.
class FrameTempFile {
 public:
  explicit FrameTempFile(const QString& directory);
  FrameTempFile();  // in TempDirectory()
  ~FrameTempFile();
  FrameTempFile(const FrameTempFile&) = delete;
  FrameTempFile& operator=(const FrameTempFile&) = delete;

  const QString& path() const { return path_; }

 private:
  QString path_;
};

// The book's native file image, written to and read from the scratch file. Readers throw
// BookImageError for an empty or damaged frame and leave the book as it was.
QByteArray SaveFrameToBytes(const Workbook& book);
void LoadFrameFromBytes(Workbook& book, const QByteArray& frame);

// The same on a blob field of a record the caller then posts (or has read). A field the
// record lacks is a programming error: std::invalid_argument.
void SaveFrameToField(const Workbook& book, QSqlRecord& record, const QString& field);
void LoadFrameFromField(Workbook& book, const QSqlRecord& record, const QString& field);

// Frames larger than this are loaded by the operation window through a file of their own.
inline constexpr qsizetype kLargeFrameBytes = 65536;

// Loads the frame of the operated unit: up to kLargeFrameBytes through the scratch file,
// a larger one through "<unit code>.Vts" in the temporary directory, which stays in place.
void LoadOperatedFrame(Workbook& book, const QByteArray& frame, const QString& unitCode);

}  // namespace kq
