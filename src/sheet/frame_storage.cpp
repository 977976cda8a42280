#include "sheet/frame_storage.h"

#include "env/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kq {
namespace {

constexpr int kTempFileNumbers = 100;

QString TempFileName(const QString& directory, int number) {
  return QDir(directory).filePath(QStringLiteral("BbTempFile%1.vts").arg(number));
}

bool NameIsFree(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return true;
  return QFile::remove(path);
}

}  // namespace

FrameTempFile::FrameTempFile(const QString& directory) {
  for (int number = 0; number < kTempFileNumbers; ++number) {
    path_ = TempFileName(directory, number);
    if (NameIsFree(path_)) return;
  }
}

FrameTempFile::FrameTempFile() : FrameTempFile(TempDirectory()) {}

FrameTempFile::~FrameTempFile() {
  if (QFileInfo(path_).isFile()) QFile::remove(path_);
}

}  // namespace kq
