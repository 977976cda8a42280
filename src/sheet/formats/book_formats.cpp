/*
 * Picks a reader or writer for a book file. BookFormatForPath maps a file name's suffix to a
 * format for writing, while ReadBook ignores the name and goes by the file's first eight bytes.
 * Native files are read straight into the book. Excel files go through ReadExcelInto, which fills
 * a separate Workbook and copies it over through a native image. ReadBook and WriteBook turn
 * thrown errors into a false return and a message.
 */
#include "sheet/formats/book_formats.h"

#include "sheet/book_image.h"
#include "sheet/workbook.h"
#include "sheet/formats/html_writer.h"
#include "sheet/formats/xls_reader.h"
#include "sheet/formats/xlsx_reader.h"
#include "sheet/formats/xlsx_writer.h"
#include "sheet/native_file.h"
#include "sheet/text_file.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace kq {
namespace {

enum class FileKind { Native, Zip, Compound, Unknown };

// A file shorter than a signature fails every comparison and is reported as Unknown, not as an
// error; only a file that cannot be opened throws.
FileKind SniffFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw BookImageError(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
  const QByteArray head = file.read(8);
  if (head.startsWith("KQVTS")) return FileKind::Native;
  if (head.startsWith("PK\x03\x04")) return FileKind::Zip;
  if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return FileKind::Compound;
  return FileKind::Unknown;
}

// Excel files are read into a book of their own, taken over only once the whole file was read.
void ReadExcelInto(Workbook& book, const QString& path, FileKind kind) {
  // A failure in either Excel reader throws out of here with `book` untouched, because only
  // `fresh` has been written to.
  Workbook fresh;
  switch (kind) {
    case FileKind::Zip: ReadXlsxFile(fresh, path); break;
    case FileKind::Compound: ReadXlsFile(fresh, path); break;
    case FileKind::Native:
    case FileKind::Unknown: throw BookImageError(QStringLiteral("%1 is not a workbook this program reads").arg(path));
  }
  // Writing `fresh` to a native image and reading that image back is how the finished book reaches
  // `book`, in one all-or-nothing step.
  ReadNativeImage(book, WriteNativeImage(fresh));
}

}  // namespace

// Only the last suffix counts and case is ignored: "Sales.2024.XLSX" gives "xlsx", so Excel.
std::optional<BookFormat> BookFormatForPath(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("vts")) return BookFormat::Native;
  if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls")) return BookFormat::Excel;
  if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) return BookFormat::Html;
  if (suffix == QLatin1String("txt") || suffix == QLatin1String("tsv")) return BookFormat::Text;
  return std::nullopt;
}

bool ReadBook(const QString& path, Workbook& book, QString* error) {
  try {
    // A native file is decoded once, into the book itself: its reading is all or nothing.
    if (const FileKind kind = SniffFile(path); kind == FileKind::Native) ReadNativeFile(book, path);
    else ReadExcelInto(book, path, kind);
    // The name and the unmodified state are set only after a successful read, so a failed read
    // leaves them as they were.
    book.setFileName(path);
    book.setModified(false);
    return true;
  } catch (const BookImageError& failure) {
    if (error) *error = failure.text();
  } catch (const std::exception& failure) {
    // Other standard exceptions carry no path, so it is prefixed here; BookImageError texts
    // already name the file.
    if (error) *error = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(failure.what()));
  }
  return false;
}

// Only BookImageError is turned into a false return; any other exception from a writer reaches the
// caller.
bool WriteBook(const Workbook& book, const QString& path, BookFormat format, QString* error) {
  try {
    switch (format) {
      case BookFormat::Native: WriteNativeFile(book, path); break;
      case BookFormat::Excel: WriteXlsxFile(book, path); break;
      case BookFormat::Html: WriteHtmlFile(book, path); break;
      case BookFormat::Text: WriteTextFile(book, path); break;
    }
    return true;
  } catch (const BookImageError& failure) {
    if (error) *error = failure.text();
  }
  return false;
}

}  // namespace kq
