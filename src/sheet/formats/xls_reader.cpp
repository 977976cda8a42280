/*
 * Reads a legacy .xls through the kqxlsread helper program. ReadXlsFile finds the helper and
 * starts it with a capped address space, then waits within a time limit. A failed start, timeout,
 * crash or non-zero exit becomes a BookImageError. Otherwise the helper's standard output goes to
 * ApplyXlsSheets, which decodes it with DecodeXlsSheets and fills the book's sheets with the names
 * and values it holds.
 */
#include "sheet/formats/xls_reader.h"

#include "sheet/book_image.h"
#include "sheet/formats/xls_stream.h"
#include "sheet/workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <dlfcn.h>
#include <sys/resource.h>

namespace kq {
namespace {

// kqxlsread lies beside the binary that holds this code: the module, or a program linking
// the engine directly.
QString ReaderProgram() {
  // dladdr on a function of this file gives the path of the binary that holds it. A path without
  // ".so" is taken for the main program, and /proc/self/exe then gives its real location.
  Dl_info info{};
  QString binary;
  if (dladdr(reinterpret_cast<void*>(&ApplyXlsSheets), &info) != 0 && info.dli_fname) binary = QFile::decodeName(info.dli_fname);
  if (!binary.contains(QLatin1String(".so"))) binary = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  return QFileInfo(binary).absoluteDir().filePath(QStringLiteral("kqxlsread"));
}

[[noreturn]] void Unreadable(const QString& path, const QString& why) {
  throw BookImageError(QStringLiteral("%1 cannot be read as an Excel 97 or 5/95 workbook: %2").arg(path, why));
}

}  // namespace

void ApplyXlsSheets(Workbook& book, const QByteArray& bytes, const QString& path) {
  Result<std::vector<XlsSheet>> decoded = DecodeXlsSheets(bytes);
  if (!decoded) Unreadable(path, QStringLiteral("its reader's output is damaged (%1)").arg(decoded.error()));
  const std::vector<XlsSheet> sheets = std::move(*decoded);
  if (sheets.empty()) Unreadable(path, QStringLiteral("it has no sheets"));

  // Recalculation is off while the values go in and is restored at the end.
  const bool autoRecalc = book.AutoRecalc();
  book.setAutoRecalc(false);
  const int count = int(sheets.size());
  // The book starts with one sheet, so count - 1 more are inserted: three sheets read insert two
  // at position 2.
  if (count > 1) book.insertSheets(2, count - 1);
  // Numbered interim names first, so a wanted name already held by a default sheet name can be
  // taken; setSheetName refuses empty and repeated names.
  for (int sheet = 1; sheet <= count; ++sheet) book.setSheetName(sheet, QStringLiteral("\x01%1").arg(sheet));
  for (int sheet = 1; sheet <= count; ++sheet) {
    const XlsSheet& read = sheets[sheet - 1];
    if (!book.setSheetName(sheet, read.name))
      Unreadable(path, QStringLiteral("the sheet name \"%1\" is empty or repeated").arg(read.name));
    for (const XlsCell& cell : read.cells) {
      // Rows and columns outside 1 to kMaxSheetRows and kMaxSheetCols make the whole file
      // unreadable rather than being dropped.
      if (cell.row < 1 || cell.row > kMaxSheetRows || cell.col < 1 || cell.col > kMaxSheetCols)
        Unreadable(path, QStringLiteral("a cell lies beyond the sheet's %1 rows and %2 columns").arg(kMaxSheetRows).arg(kMaxSheetCols));
      const CellValue value =
          cell.kind == XlsCellKind::Number ? CellValue::number(cell.number) : CellValue::text(cell.text);
      // Empty values are not set, so such cells stay blank.
      if (!value.isEmpty()) book.setValue(sheet, cell.row, cell.col, value);
    }
  }
  book.setSheet(1);
  book.setAutoRecalc(autoRecalc);
  book.setModified(false);
}

void ReadXlsFile(Workbook& book, const QString& path, const XlsReaderProcess& process) {
  QProcess reader;
  reader.setProgram(process.program.isEmpty() ? ReaderProgram() : process.program);
  reader.setArguments({path});
  const rlim_t memoryLimit = rlim_t(process.memoryLimit);
  // The modifier runs in the child before the program starts, so the RLIMIT_AS cap binds only the
  // reader, never this process.
  reader.setChildProcessModifier([memoryLimit] {
    const rlimit memory{memoryLimit, memoryLimit};
    setrlimit(RLIMIT_AS, &memory);
  });
  reader.start(QIODevice::ReadOnly);
  if (!reader.waitForStarted())
    Unreadable(path, QStringLiteral("its reader %1 cannot be started (%2)").arg(reader.program(), reader.errorString()));
  if (!reader.waitForFinished(process.timeLimitMs)) {
    // After kill, the wait collects the stopped process before the error is thrown.
    reader.kill();
    reader.waitForFinished();
    Unreadable(path, QStringLiteral("its reader did not finish within %1 ms").arg(process.timeLimitMs));
  }
  if (reader.exitStatus() == QProcess::CrashExit) Unreadable(path, QStringLiteral("the file is damaged (its reader stopped)"));
  // The helper reports its reason on standard error, so that text, trimmed, becomes the message.
  if (reader.exitCode() != 0) Unreadable(path, QString::fromUtf8(reader.readAllStandardError()).trimmed());
  ApplyXlsSheets(book, reader.readAllStandardOutput(), path);
}

}  // namespace kq
