/*
 * Tests the frame storage routines, which move workbooks between native images, database record
 * fields and byte arrays through temporary files. TempFileNumbering checks which numbered
 * BbTempFileN.vts name FrameTempFile picks in a directory holding blocked, stale or freshly
 * written leftovers, and that the file is gone once the object is destroyed. The FrameStorage
 * fixture redirects the module's temporary directory through a settings file. Its tests check that
 * field and byte round trips leave no scratch file, and that frames larger than kLargeFrameBytes
 * pass through a unit file named after the given code, which stays afterwards.
 */
#include "sheet/frame_storage.h"

#include "env/ini_file.h"
#include "env/settings.h"
#include "sheet/workbook.h"
#include "sheet/native_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlField>
#include <QDateTime>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace kq {
namespace {

// A directory entry that QFile::remove cannot delete, even as root.
void BlockName(const QDir& dir, int number) {
  const QString name = QStringLiteral("BbTempFile%1.vts").arg(number);
  ASSERT_TRUE(dir.mkpath(name));
  // The file inside keeps the directory non-empty, so the name cannot be cleared.
  QFile inside(dir.filePath(name + "/keep"));
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
}

// A file left behind an hour ago, or (age 0) one another operation is using right now.
void WriteLeftover(const QDir& dir, int number, int ageSeconds) {
  QFile file(dir.filePath(QStringLiteral("BbTempFile%1.vts").arg(number)));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The four bytes let a test see reuse, because a reused file must come back empty.
  file.write("left");
  ASSERT_TRUE(file.flush());  // a later flush would touch the time again
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
}

// blocked names are undeletable directories, stale ones are hour-old files and busy ones are fresh
// files. expected is the number FrameTempFile must choose.
struct NumberingCase {
  std::vector<int> blocked;
  std::vector<int> stale;
  int expected;
  std::vector<int> busy = {};
};

class TempFileNumbering : public testing::TestWithParam<NumberingCase> {};

TEST_P(TempFileNumbering, SkipsOnlyNamesThatCannotBeDeleted) {
  QTemporaryDir temp;
  const QDir dir(temp.path());
  for (int n : GetParam().blocked) BlockName(dir, n);
  for (int n : GetParam().stale) WriteLeftover(dir, n, 3600);
  for (int n : GetParam().busy) WriteLeftover(dir, n, 0);

  const QString expected = dir.filePath(QStringLiteral("BbTempFile%1.vts").arg(GetParam().expected));
  QString used;
  {
    // The block bounds the object's life, so its destructor runs before the check below that the
    // file is gone.
    FrameTempFile file(temp.path());
    used = file.path();
    EXPECT_EQ(used, expected);
    // When every candidate is blocked, the chosen path is itself a directory and the file checks
    // are skipped.
    if (!QFileInfo(used).isDir()) {
      // A stale leftover held "left", so a size of 0 shows it was deleted and created anew.
      EXPECT_EQ(QFileInfo(used).size(), 0) << "a stale file must be deleted before use";
      QFile write(used);
      ASSERT_TRUE(write.open(QIODevice::WriteOnly));
    }
  }
  if (!QFileInfo(used).isDir()) EXPECT_FALSE(QFileInfo::exists(used)) << "removed when done";
}

// Inclusive at both ends: Range(0, 99) gives 100 numbers.
std::vector<int> Range(int from, int to) {
  std::vector<int> numbers;
  for (int n = from; n <= to; ++n) numbers.push_back(n);
  return numbers;
}

// The cases read as follows. A stale 0 is reused. Blocked 0 and 1 with stale 2 and 3 give 2. A
// busy 0 is passed over for a stale 1. A blocked 1 with busy 0 and 2 leaves 3. With 0 to 99 all
// blocked, the case expects 99.
INSTANTIATE_TEST_SUITE_P(Cases, TempFileNumbering,
                         testing::Values(NumberingCase{{}, {}, 0},
                                         NumberingCase{{}, {0}, 0},
                                         NumberingCase{{0}, {}, 1},
                                         NumberingCase{{0, 1}, {2, 3}, 2},
                                         NumberingCase{Range(0, 99), {}, 99},
                                         NumberingCase{{}, {1}, 1, {0}},
                                         NumberingCase{{1}, {}, 3, {0, 2}}));

// Points the module's temporary directory at a fresh directory through the settings file.
class FrameStorage : public testing::Test {
 protected:
  // The settings file goes to its own temporary directory, so TempFiles() sees only what the
  // module creates.
  void SetUp() override {
    IniFile ini;
    ini.setValue(QStringLiteral("目录"), QStringLiteral("TEMPDIR"), temp_.path());
    const QString settings = settingsDir_.filePath(QStringLiteral("KQTYBB.INI"));
    ASSERT_TRUE(ini.save(settings));
    // This must run before any frame call. TearDown resets it with an empty path so later tests
    // read the normal settings.
    OverrideSettingsFile(settings);
    ASSERT_EQ(TempDirectory(), temp_.path());
  }
  void TearDown() override { OverrideSettingsFile(QString()); }

  // Directories are listed too, so a name blocked by BlockName counts as an entry.
  QStringList TempFiles() const { return QDir(temp_.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

  QTemporaryDir settingsDir_;
  QTemporaryDir temp_;
};

TEST_F(FrameStorage, FieldRoundTripLeavesNoScratchFile) {
  Workbook book;
  book.setText(1, 1, 1, QStringLiteral("合并报表"));
  book.setFormula(1, 2, 1, QStringLiteral("1+2"));
  QSqlRecord record;
  record.append(QSqlField(QStringLiteral("FHBB_FRAME"), QMetaType(QMetaType::QByteArray)));
  SaveFrameToField(book, record, QStringLiteral("FHBB_FRAME"));
  // The field holds exactly the native image bytes.
  EXPECT_EQ(record.value(0).toByteArray(), WriteNativeImage(book));
  EXPECT_TRUE(TempFiles().isEmpty());

  Workbook loaded;
  LoadFrameFromField(loaded, record, QStringLiteral("FHBB_FRAME"));
  EXPECT_EQ(loaded.entry(1, 1, 1), QStringLiteral("合并报表"));
  EXPECT_EQ(loaded.number(1, 2, 1), 3);
  EXPECT_TRUE(TempFiles().isEmpty());

  record.setNull(0);
  // A null field throws and keeps the earlier load in place. A field name absent from the record
  // throws std::invalid_argument instead.
  EXPECT_THROW(LoadFrameFromField(loaded, record, QStringLiteral("FHBB_FRAME")), BookImageError);
  EXPECT_EQ(loaded.number(1, 2, 1), 3);
  EXPECT_THROW(LoadFrameFromField(loaded, record, QStringLiteral("FBB_FRAME")), std::invalid_argument);
}

TEST_F(FrameStorage, SavingSkipsAStaleScratchFileThatCannotBeDeleted) {
  BlockName(QDir(temp_.path()), 0);
  Workbook book;
  book.setNumber(1, 1, 1, 5);
  const QByteArray frame = SaveFrameToBytes(book);
  Workbook loaded;
  LoadFrameFromBytes(loaded, frame);
  EXPECT_EQ(loaded.number(1, 1, 1), 5);
  // The blocked BbTempFile0.vts is the only entry left, so the scratch file the save used under
  // another number was removed.
  EXPECT_EQ(TempFiles(), QStringList{QStringLiteral("BbTempFile0.vts")});
}

// The size decides the way: the error names the file the frame went through.
TEST_F(FrameStorage, FramesAbove64KiBGoThroughTheUnitFile) {
  struct Case {
    qsizetype size;
    QString file;
    bool unitFileStays;
  };
  // At exactly kLargeFrameBytes the frame goes through BbTempFile0.vts and no unit file is left.
  // One byte more sends it through 0105.Vts, which stays.
  for (const Case& c : {Case{kLargeFrameBytes, QStringLiteral("BbTempFile0.vts"), false},
                        Case{kLargeFrameBytes + 1, QStringLiteral("0105.Vts"), true}}) {
    SCOPED_TRACE(c.size);
    Workbook book;
    try {
      // Bytes of 'x' are not a valid image, so the load throws, and its message names the file
      // that carried the frame.
      LoadOperatedFrame(book, QByteArray(c.size, 'x'), QStringLiteral("0105"));
      FAIL() << "a frame of x bytes was read";
    } catch (const BookImageError& error) {
      EXPECT_TRUE(error.text().contains(c.file)) << error.what();
    }
    EXPECT_EQ(QFileInfo::exists(QDir(temp_.path()).filePath(QStringLiteral("0105.Vts"))), c.unitFileStays);
  }
}

TEST_F(FrameStorage, ALargeFrameLoadsThroughTheUnitFileReplacingAnOldOne) {
  Workbook book;
  // The fixed seed keeps the image the same size on every run, and 10,000 random doubles push it
  // past kLargeFrameBytes.
  QRandomGenerator random(7);
  for (int row = 1; row <= 200; ++row)
    for (int col = 1; col <= 50; ++col) book.setNumber(1, row, col, random.generateDouble());
  const QByteArray frame = WriteNativeImage(book);
  ASSERT_GT(frame.size(), kLargeFrameBytes);
  const QString unitFile = QDir(temp_.path()).filePath(QStringLiteral("0105.Vts"));
  {
    QFile old(unitFile);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older, damaged frame");
  }

  Workbook loaded;
  LoadOperatedFrame(loaded, frame, QStringLiteral("0105"));
  EXPECT_EQ(loaded.number(1, 200, 50), book.number(1, 200, 50));
  EXPECT_EQ(TempFiles(), QStringList{QStringLiteral("0105.Vts")});
  QFile kept(unitFile);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // The unit file now holds exactly the frame that was loaded.
  EXPECT_EQ(kept.readAll(), frame);
}

}  // namespace
}  // namespace kq
