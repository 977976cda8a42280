#pragma once
// The worksheet book of a consolidated report, kept whole in TBB_HDBF.FHBB_DGDATA in the
// spreadsheet's own format: one sheet per parent unit and period, found by its name.

#include <QSqlDatabase>
#include <QString>

#include "env/result.h"

namespace kq {

class ConsolidationWorksheet;
class Workbook;

// Which sheet of the book shows the worksheet, and whether it still has to be built.
struct WorksheetPlace {
  int sheet = 1;
  bool build = true;
};

// Loads the stored book into `book` and finds the worksheet's sheet. Without a stored book
// (no row, an empty value, or bytes that do not read) the worksheet is built into sheet 1 of
// `book` as it is; without a sheet of its name it is built into a new sheet after the last.
WorksheetPlace LoadWorksheetBook(QSqlDatabase db, const ConsolidationWorksheet& worksheet, Workbook& book);

// Writes the whole book into the report's row; the row is left as it was on failure.
Result<> SaveWorksheetBook(QSqlDatabase db, const QString& report, const Workbook& book);

}  // namespace kq
