#pragma once
// Column widths taken from what the cells show: the widest formatted text of a column, so
// that no figure turns into "####" and no label is cut. Widths are estimated from the
// characters (a Chinese character a full em, any other one a little over half of it), which
// needs no font machinery and so works on the command line as in the windows.

#include <QString>

namespace kq {

class Workbook;

// Twips the text needs on one line in a font of `points`, the cell's inner margins included.
int TextWidthTwips(const QString& text, double points);

// Widens (never narrows) every column from `firstCol` to `lastCol` so that the cells of rows
// `firstRow`..`lastRow` fit: each cell's formatted text in its own font. Cells centred across
// a selection and wrapped cells are left out: they do not ask for one column's width.
void FitColumnsToContent(Workbook& book, int sheet, int firstRow, int lastRow, int firstCol, int lastCol);

}  // namespace kq
