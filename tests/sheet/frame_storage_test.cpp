#include "sheet/frame_storage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace kq {
namespace {

// A directory entry that QFile::remove cannot delete, even as root.
void BlockName(const QDir& dir, int number) {
  const QString name = QStringLiteral("BbTempFile%1.vts").arg(number);
  ASSERT_TRUE(dir.mkpath(name));
  QFile inside(dir.filePath(name + "/keep"));
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
}

void WriteStale(const QDir& dir, int number) {
  QFile stale(dir.filePath(QStringLiteral("BbTempFile%1.vts").arg(number)));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("stale");
}

struct NumberingCase {
  std::vector<int> blocked;
  std::vector<int> stale;
  int expected;
};

class TempFileNumbering : public testing::TestWithParam<NumberingCase> {};

TEST_P(TempFileNumbering, SkipsOnlyNamesThatCannotBeDeleted) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  for (int n : GetParam().blocked) BlockName(dir, n);
  for (int n : GetParam().stale) WriteStale(dir, n);

  const QString expected = dir.filePath(QStringLiteral("BbTempFile%1.vts").arg(GetParam().expected));
  QString used;
  {
    FrameTempFile file(temp.path());
    used = file.path();
    EXPECT_EQ(used, expected);
    if (!QFileInfo(used).isDir()) {
      EXPECT_FALSE(QFileInfo::exists(used)) << "a stale file must be deleted before use";
      QFile write(used);
      ASSERT_TRUE(write.open(QIODevice::WriteOnly));
    }
  }
  if (!QFileInfo(used).isDir()) EXPECT_FALSE(QFileInfo::exists(used)) << "removed when done";
}

std::vector<int> Range(int from, int to) {
  std::vector<int> numbers;
  for (int n = from; n <= to; ++n) numbers.push_back(n);
  return numbers;
}

INSTANTIATE_TEST_SUITE_P(Cases, TempFileNumbering,
                         testing::Values(NumberingCase{{}, {}, 0},
                                         NumberingCase{{}, {0}, 0},
                                         NumberingCase{{0}, {}, 1},
                                         NumberingCase{{0, 1}, {2, 3}, 2},
                                         NumberingCase{Range(0, 99), {}, 99}));

}  // namespace
}  // namespace kq
