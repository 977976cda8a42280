#pragma once
// Reads an Excel workbook (Office Open XML, ".xlsx"): sheets with their names, values,
// formulas (shared formulas included), cell formats, column widths, row heights, hidden
// rows and columns, frozen panes, page set-up, print titles and areas, and defined names.

#include <QString>

namespace kq {

class Workbook;

// Fills `book`, which must be freshly made (one empty sheet). Throws BookImageError when
// the file is not a readable workbook; `book` is then in an unspecified state.
void ReadXlsxFile(Workbook& book, const QString& path);

}  // namespace kq
