#pragma once
// Frames (report format books) move between the database's blob columns and a book through
// a scratch ".vts" file in the module's temporary directory, as the native file bytes.

#include <QString>

namespace kq {

// The scratch file "BbTempFile<n>.vts" of one frame operation: n counts from 0; an existing
// file is deleted and its name reused, a name whose file cannot be deleted is skipped; after
// 100 numbers the last name is used as it is. The file is removed when the object dies.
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

}  // namespace kq
