#pragma once
// Zip packages made in a test: parts deflated as any zip writer does, and raw parts whose
// deflated bytes and announced size the test chooses (a bomb, or a part that lies).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <minizip/zip.h>

#include "deflated_zeros.h"

#include <utility>
#include <vector>

namespace kq::test {

using Parts = std::vector<std::pair<QString, QByteArray>>;

// A part already deflated: `deflated` is stored as it is and announced as `expandedSize`
// bytes with the checksum `crc`.
struct RawPart {
  QString name;
  QByteArray deflated;
  quint64 expandedSize = 0;
  uLong crc = 0;
};

inline void WriteZip(const QString& path, const Parts& parts, const std::vector<RawPart>& raw = {}) {
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, bytes] : parts) {
    ASSERT_EQ(zipOpenNewFileInZip64(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0,
                                    nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, bytes.constData(), bytes.size()), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  for (const RawPart& part : raw) {
    ASSERT_EQ(zipOpenNewFileInZip2_64(zip, part.name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0,
                                      nullptr, Z_DEFLATED, Z_BEST_COMPRESSION, 1, 1),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, part.deflated.constData(), part.deflated.size()), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZipRaw64(zip, part.expandedSize, part.crc), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

}  // namespace kq::test
