// The .xls reading process: whatever its reader does (crash, run over its time or memory,
// write garbage or cells beyond the sheet), the file is reported as unreadable, the book
// stays as it was and this process goes on.

#include "qstring_printer.h"
#include "sheet/book_image.h"
#include "sheet/formats/book_formats.h"
#include "sheet/formats/xls_reader.h"
#include "sheet/formats/xls_stream.h"
#include "sheet/workbook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kq {
namespace {

const QString kLegacy = QStringLiteral(KQ_TEST_DATA_DIR "/legacy.xls");

class XlsProcess : public ::testing::Test {
 protected:
  // A stand-in reader: a shell script with `body`.
  QString Reader(const QString& body) {
    const QString path = dir_.filePath(QStringLiteral("reader%1.sh").arg(++scripts_));
    QFile script(path);
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function that returns
    // void.
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    script.close();
    // The owner-execute bit lets the script be started as the reader program.
    script.setPermissions(script.permissions() | QFile::ExeOwner);
    return path;
  }

  // The message of the refusal; empty when the book was read.
  QString Refusal(const XlsReaderProcess& process) {
    Workbook book;
    try {
      // ReadXlsFile reports a refusal by throwing BookImageError. The workbook is local and is
      // dropped either way.
      ReadXlsFile(book, kLegacy, process);
    } catch (const BookImageError& error) {
      return error.text();
    }
    return {};
  }

  QTemporaryDir dir_;
  int scripts_ = 0;
};

TEST_F(XlsProcess, AReaderThatFailsCrashesRunsOverOrTalksNonsenseMakesTheFileUnreadable) {
  struct Case {
    const char* label;
    QString body;
    int timeLimitMs;
    qint64 memoryLimit;
    QString reason;
  };
  // The crash case kills the shell with SIGSEGV, and the hang sleeps past a 300 ms limit. The
  // memory case asks for 512 MiB under a 256 MiB limit, the refusal writes to stderr and exits 1,
  // the garbage case prints nonsense, and the missing case names a program that was never written.
  // The expected MemoryError and stderr texts show that the reader's error output reaches the
  // message.
  const std::vector<Case> cases = {
      {"crash", "kill -SEGV $$", 10'000, qint64(1) << 30, "the file is damaged (its reader stopped)"},
      {"hang", "exec sleep 20", 300, qint64(1) << 30, "its reader did not finish within 300 ms"},
      {"memory", "exec python3 -c 'x = bytearray(512 << 20)'", 10'000, qint64(256) << 20, "MemoryError"},
      {"refusal", "echo 'not a readable workbook (error -3)' >&2; exit 1", 10'000, qint64(1) << 30,
       "not a readable workbook (error -3)"},
      {"garbage", "printf 'garbage'", 10'000, qint64(1) << 30, "its reader's output is damaged"},
      {"missing", "", 10'000, qint64(1) << 30, "cannot be started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // An empty body means a path in the temporary directory where no file exists.
    const QString program = c.body.isEmpty() ? dir_.filePath(QStringLiteral("nowhere")) : Reader(c.body);
    // The settings are the program, a time limit in milliseconds and a memory limit.
    const QString refusal = Refusal({program, c.timeLimitMs, c.memoryLimit});
    // Every refusal starts with the file path followed by "cannot be read", then gives the reason.
    EXPECT_TRUE(refusal.startsWith(kLegacy + QStringLiteral(" cannot be read"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(c.reason)) << refusal.toStdString();
  }
}

TEST_F(XlsProcess, TheRealReaderReadsTheFileAndCellsBeyondTheSheetAreRefused) {
  // Default settings run the real reader, which reads the legacy file without a refusal.
  EXPECT_EQ(Refusal({}), QString());
  XlsSheet far{QStringLiteral("表"), {{kMaxSheetRows + 1, 1, XlsCellKind::Number, 1, {}}}};
  XlsSheet named{QString(), {}};
  // A cell one row past the sheet, a sheet with an empty name and no sheets at all are each
  // refused when applied.
  for (const std::vector<XlsSheet>& sheets : {std::vector<XlsSheet>{far}, {named}, {}}) {
    Workbook book;
    EXPECT_THROW(ApplyXlsSheets(book, EncodeXlsSheets(sheets), kLegacy), BookImageError);
  }
  Workbook book;
  XlsSheet values{QStringLiteral("表"), {{3, 2, XlsCellKind::Text, 0, QStringLiteral("甲")}, {kMaxSheetRows, 4, XlsCellKind::Number, 2.5, {}}}};
  // A number in the last row is accepted, and each cell keeps its row and column.
  ApplyXlsSheets(book, EncodeXlsSheets({values}), kLegacy);
  EXPECT_EQ(book.sheetName(1), QStringLiteral("表"));
  EXPECT_EQ(book.value(1, 3, 2), CellValue::text(QStringLiteral("甲")));
  EXPECT_EQ(book.number(1, kMaxSheetRows, 4), 2.5);
}

TEST_F(XlsProcess, ReadingThroughTheDispatcherLeavesTheBookAloneWhenTheReaderFails) {
  QFile::copy(kLegacy, dir_.filePath(QStringLiteral("copy.xls")));
  QFile damaged(dir_.filePath(QStringLiteral("damaged.xls")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  QFile legacy(kLegacy);
  ASSERT_TRUE(legacy.open(QIODevice::ReadOnly));
  QByteArray bytes = legacy.readAll();
  // From offset 600 on, every seventh byte is overwritten with 0xFF.
  for (qsizetype at = 600; at < bytes.size(); at += 7) bytes[at] = char(0xFF);
  damaged.write(bytes);
  damaged.close();
  Workbook book;
  book.setText(1, 1, 1, QStringLiteral("原有内容"));
  QString error;
  EXPECT_FALSE(ReadBook(damaged.fileName(), book, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(book.value(1, 1, 1), CellValue::text(QStringLiteral("原有内容")));
  // The intact copy then reads into the same book, so the failed read left it usable.
  EXPECT_TRUE(ReadBook(dir_.filePath(QStringLiteral("copy.xls")), book, &error)) << error.toStdString();
}

}  // namespace
}  // namespace kq
