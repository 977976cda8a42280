#include "operate/report_print_setup.h"

#include "schema/frame_book.h"
#include "sheet/page_fit.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

void PrepareReportPrinting(Workbook& book, int rowCount, int colCount) {
  constexpr int kLastPrintedColumn = 256;
  Worksheet& face = book.worksheet(kFaceSheet);
  PrintSettings print = face.printSettings();
  if (!print.printTitles.contains(u'$')) print.printTitles = QStringLiteral("$A$1:$IV$8");
  FitToPageWidthByDefault(print.page);
  if (print != face.printSettings()) face.setPrintSettings(print);
  // Nothing used right of the report leaves the book untouched (and unmarked as changed).
  if (colCount < kLastPrintedColumn && face.LastCol() > colCount)
    book.clearRange(kFaceSheet, {1, colCount + 1, rowCount + 1, kLastPrintedColumn}, ClearMode::Contents);
}

}  // namespace kq
