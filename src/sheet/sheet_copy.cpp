/*
 * Round-trips the book through its native image and deletes the sheets after, then before, the
 * chosen one, so its index stays valid for the second call. It then drops every defined name and
 * makes the kept sheet, now sheet 1, current.
 */
#include "sheet/sheet_copy.h"

#include "sheet/native_file.h"
#include "sheet/workbook.h"

namespace kq {

std::unique_ptr<Workbook> CopyOfSheet(const Workbook& book, int sheet, const QString& name) {
  auto copy = std::make_unique<Workbook>();
  ReadNativeImage(*copy, WriteNativeImage(book));
  if (sheet < copy->NumSheets()) copy->deleteSheets(sheet + 1, copy->NumSheets() - sheet);
  if (sheet > 1) copy->deleteSheets(1, sheet - 1);
  for (const QString& defined : copy->definedNames()) copy->deleteDefinedName(defined);
  if (!name.isEmpty()) copy->setSheetName(1, name);
  copy->setSheet(1);
  return copy;
}

}  // namespace kq
