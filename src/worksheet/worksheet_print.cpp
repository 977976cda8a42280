/*
 * Prepares a printable one-sheet copy of a worksheet. Print titles and the page fit are written
 * into the book's own sheet. A native image round trip then copies the whole book, and every other
 * sheet is deleted from the copy.
 */
#include "worksheet/worksheet_print.h"

#include "sheet/workbook.h"
#include "sheet/native_file.h"
#include "sheet/page_fit.h"

namespace kq {

std::unique_ptr<Workbook> WorksheetPrintBook(Workbook& book, int sheet) {
  Worksheet& worksheet = book.worksheet(sheet);
  PrintSettings settings = worksheet.printSettings();
  if (settings.printTitles.isEmpty()) settings.printTitles = QString::fromLatin1(kWorksheetPrintTitles);
  FitToPageWidthByDefault(settings.page);
  worksheet.setPrintSettings(settings);
  auto printed = std::make_unique<Workbook>();
  ReadNativeImage(*printed, WriteNativeImage(book));
  // The sheets after the chosen one are deleted first, so its index stays valid for deleting those
  // before it. For example, with sheet 2 of 4, sheets 3-4 go first, then sheet 1, leaving it as
  // sheet 1.
  if (sheet < printed->NumSheets()) printed->deleteSheets(sheet + 1, printed->NumSheets() - sheet);
  if (sheet > 1) printed->deleteSheets(1, sheet - 1);
  printed->setSheet(1);
  return printed;
}

}  // namespace kq
