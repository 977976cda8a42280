/*
 * Saving a workbook as a frame and loading it back, through a QSqlRecord field or a byte array,
 * must keep its contents. A damaged frame must throw BookImageError and leave the target book
 * unchanged. For each test the fixture points TMPDIR at a fresh temporary directory, and TearDown
 * fails if anything was left in it, so frames of any size must never touch the disk.
 */
#include "schema/frame_storage.h"

#include "sheet/native_file.h"
#include "sheet/workbook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRandomGenerator>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace kq {
namespace {

// Frames go through memory only: with the temporary path pointed at an empty directory,
// nothing may appear in it, whatever the frame's size.
class FrameStorage : public testing::Test {
 protected:
  void SetUp() override {
    previousTemp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp_.path()));
    // QDir::tempPath reads TMPDIR on Unix. The comparison confirms the redirection took effect
    // before any test code runs.
    ASSERT_EQ(QDir::tempPath(), QDir(temp_.path()).canonicalPath());
  }
  void TearDown() override {
    // The old TMPDIR is restored first, then the directory is checked for any entry, including
    // hidden and system ones.
    qputenv("TMPDIR", previousTemp_);
    EXPECT_EQ(QDir(temp_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList());
  }

  QTemporaryDir temp_;
  QByteArray previousTemp_;
};

TEST_F(FrameStorage, FieldRoundTripKeepsTheBookAndRefusesDamage) {
  Workbook book;
  book.setText(1, 1, 1, QStringLiteral("合并报表"));
  book.setFormula(1, 2, 1, QStringLiteral("1+2"));
  QSqlRecord record;
  record.append(QSqlField(QStringLiteral("FHBB_FRAME"), QMetaType(QMetaType::QByteArray)));
  SaveFrameToField(book, record, QStringLiteral("FHBB_FRAME"));
  // The field holds exactly the bytes WriteNativeImage produces for the book.
  EXPECT_EQ(record.value(0).toByteArray(), WriteNativeImage(book));

  Workbook loaded;
  LoadFrameFromField(loaded, record, QStringLiteral("FHBB_FRAME"));
  EXPECT_EQ(loaded.entry(1, 1, 1), QStringLiteral("合并报表"));
  EXPECT_EQ(loaded.number(1, 2, 1), 3);

  // Two damaged values are tried: a null QByteArray variant and 70000 bytes of 'x'. Each must
  // throw, and the formula result 3 must stay in the book.
  for (const QVariant& damaged : {QVariant(QMetaType::fromType<QByteArray>()), QVariant(QByteArray(70000, 'x'))}) {
    record.setValue(0, damaged);
    EXPECT_THROW(LoadFrameFromField(loaded, record, QStringLiteral("FHBB_FRAME")), BookImageError);
    EXPECT_EQ(loaded.number(1, 2, 1), 3) << "a refused frame leaves the book as it was";
  }
  // A field name that is not in the record throws std::invalid_argument, not BookImageError.
  EXPECT_THROW(LoadFrameFromField(loaded, record, QStringLiteral("FBB_FRAME")), std::invalid_argument);
}

// Frames above 64 KiB once went through a file named after the unit; two reports of one
// unit then read each other's frame.
TEST_F(FrameStorage, LargeFramesOfOneUnitStayApart) {
  // The fixed seed makes both 200 × 50 books reproducible. The second book holds negated values,
  // so the two frames cannot be mistaken for each other.
  QRandomGenerator random(7);
  Workbook first;
  Workbook second;
  for (int row = 1; row <= 200; ++row) {
    for (int col = 1; col <= 50; ++col) {
      first.setNumber(1, row, col, random.generateDouble());
      second.setNumber(1, row, col, -random.generateDouble());
    }
  }
  const QByteArray firstFrame = SaveFrameToBytes(first);
  const QByteArray secondFrame = SaveFrameToBytes(second);
  // Both frames must exceed 64 KiB for the test to cover large frames.
  ASSERT_GT(firstFrame.size(), 65536);
  ASSERT_GT(secondFrame.size(), 65536);

  Workbook loadedFirst;
  Workbook loadedSecond;
  LoadFrameFromBytes(loadedFirst, firstFrame);
  LoadFrameFromBytes(loadedSecond, secondFrame);
  EXPECT_EQ(loadedFirst.number(1, 200, 50), first.number(1, 200, 50));
  EXPECT_EQ(loadedSecond.number(1, 200, 50), second.number(1, 200, 50));
  EXPECT_EQ(loadedSecond.number(1, 1, 1), second.number(1, 1, 1));
}

}  // namespace
}  // namespace kq
