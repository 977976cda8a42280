#pragma once
// What the operation window does to a report book before it is printed or previewed.

namespace kq {

class Workbook;

// Print titles of the face sheet that name no absolute rows or columns (no "$") become
// the first eight rows "$A$1:$IV$8". A page left at its defaults is fitted to the paper's
// width, so a report a little wider than the paper keeps its last column. Cells right of
// the report area (rows 1 to rowCount + 1, columns colCount + 1 to 256) are cleared, so
// scraps beside the report do not print.
void PrepareReportPrinting(Workbook& book, int rowCount, int colCount);

}  // namespace kq
