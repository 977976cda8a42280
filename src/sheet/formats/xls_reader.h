#pragma once
// Reads a legacy Excel workbook (BIFF ".xls", Excel 5/95 and 97-2003): every sheet's
// name and its values (numbers and texts; dates and times as the texts Excel shows for
// them). Formulas, formats and sizes are not carried by this format's reader.
//
// libfreexl reads out of bounds on some damaged files, so the file is read by the program
// kqxlsread beside this module, with a time and a memory limit; a file that makes it fail,
// crash or run over is reported as unreadable.

#include <QByteArray>
#include <QString>

namespace kq {

class Workbook;

// The reading process: its program and the time and address space it may take.
struct XlsReaderProcess {
  QString program;  // empty: kqxlsread beside the binary holding this code
  int timeLimitMs = 30'000;
  qint64 memoryLimit = qint64(1) << 30;
};

// Fills `book`, which must be freshly made (one empty sheet). Throws BookImageError when
// the file is not a readable workbook, or its reader fails, stops or runs over a limit.
void ReadXlsFile(Workbook& book, const QString& path, const XlsReaderProcess& process = {});

// Fills a fresh `book` from what kqxlsread wrote; throws BookImageError when the bytes are
// not well formed or name cells beyond the sheet.
void ApplyXlsSheets(Workbook& book, const QByteArray& bytes, const QString& path);

}  // namespace kq
