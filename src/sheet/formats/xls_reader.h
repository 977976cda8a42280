#pragma once
// Reads a legacy Excel workbook (BIFF ".xls", Excel 5/95 and 97-2003): every sheet's
// name and its values (numbers and texts; dates and times as the texts Excel shows for
// them). Formulas, formats and sizes are not carried by this format's reader.

#include <QString>

namespace kq {

class Workbook;

// Fills `book`, which must be freshly made (one empty sheet). Throws BookImageError when
// the file is not a readable workbook.
void ReadXlsFile(Workbook& book, const QString& path);

}  // namespace kq
