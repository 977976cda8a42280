/*
 * Moves a workbook's native file image between the book and byte arrays or SQL record fields by
 * way of a claimed scratch file. Saving has the book write that file and reads its bytes back;
 * loading writes the bytes and has the book read the file. A FrameTempFile claims its name when
 * constructed and deletes the file when destroyed, so a name is held only for one operation.
 */
#include "sheet/frame_storage.h"

#include "env/settings.h"
#include "sheet/native_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <stdexcept>

namespace kq {
namespace {

constexpr int kTempFileNumbers = 100;

QString TempFileName(const QString& directory, int number) {
  return QDir(directory).filePath(QStringLiteral("BbTempFile%1.vts").arg(number));
}

// A frame operation takes milliseconds: an older file was left behind by a process that
// ended, a newer one belongs to another window or process working at this moment.
constexpr qint64 kStaleSeconds = 600;

// Creates the file only if it is not there (atomically, so two processes never share a
// name); a stale file is deleted first.
bool ClaimName(const QString& path) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
  const QFileInfo info(path);
  // A path that is not a regular file gives false, as does one modified recently: a file written
  // 300 seconds ago gives 300 < 600, so the next number is tried.
  if (!info.isFile() || info.lastModified().secsTo(QDateTime::currentDateTime()) < kStaleSeconds) return false;
  // The second NewOnly open still fails if another process recreated the file between the remove
  // and the open.
  return QFile::remove(path) && file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A short write counts as a failure, just like a failed open.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    throw BookImageError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw BookImageError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
  return file.readAll();
}

int FieldIndex(const QSqlRecord& record, const QString& field) {
  const int index = record.indexOf(field);
  if (index < 0) throw std::invalid_argument("record has no field " + field.toStdString());
  return index;
}

}  // namespace

FrameTempFile::FrameTempFile(const QString& directory) {
  // path_ is assigned before each attempt, so when no name is claimed it is left holding the last
  // name tried.
  for (int number = 0; number < kTempFileNumbers; ++number) {
    path_ = TempFileName(directory, number);
    if (ClaimName(path_)) return;
  }
}

FrameTempFile::FrameTempFile() : FrameTempFile(TempDirectory()) {}

FrameTempFile::~FrameTempFile() {
  // Only a regular file at the path is removed.
  if (QFileInfo(path_).isFile()) QFile::remove(path_);
}

QByteArray SaveFrameToBytes(const Workbook& book) {
  // The object lives until the return, so the file is deleted only after ReadBytes has copied its
  // contents.
  const FrameTempFile file;
  WriteNativeFile(book, file.path());
  return ReadBytes(file.path());
}

void LoadFrameFromBytes(Workbook& book, const QByteArray& frame) {
  const FrameTempFile file;
  WriteBytes(file.path(), frame);
  ReadNativeFile(book, file.path());
}

void SaveFrameToField(const Workbook& book, QSqlRecord& record, const QString& field) {
  record.setValue(FieldIndex(record, field), SaveFrameToBytes(book));
}

void LoadFrameFromField(Workbook& book, const QSqlRecord& record, const QString& field) {
  LoadFrameFromBytes(book, record.value(FieldIndex(record, field)).toByteArray());
}

void LoadOperatedFrame(Workbook& book, const QByteArray& frame, const QString& unitCode) {
  // A frame of exactly 65536 bytes still goes through the scratch file.
  if (frame.size() <= kLargeFrameBytes) {
    LoadFrameFromBytes(book, frame);
    return;
  }
  const QString path = QDir(TempDirectory()).filePath(unitCode + QStringLiteral(".Vts"));
  // No FrameTempFile guards this path, so any earlier file of that name is removed first and this
  // one is left behind afterwards.
  QFile::remove(path);
  WriteBytes(path, frame);
  ReadNativeFile(book, path);
}

}  // namespace kq
