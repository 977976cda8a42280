/*
 * Loads and saves the worksheet book as one native image in the report's TBB_HDBF row.
 */
#include "worksheet/worksheet_store.h"

#include <QSqlQuery>

#include "env/database.h"
#include "sheet/book_image.h"
#include "sheet/workbook.h"
#include "sheet/native_file.h"
#include "worksheet/consolidation_worksheet.h"

namespace kq {

// A query error, a missing row, empty bytes or a BookImageError each return the default place,
// which means sheet 1, to be built.
WorksheetPlace LoadWorksheetBook(QSqlDatabase db, const ConsolidationWorksheet& worksheet, Workbook& book) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!OpenOrExec(query, QStringLiteral("SELECT FHBB_DGDATA FROM TBB_HDBF WHERE FHBB_NO = ?"), QueryMode::Open,
                  {worksheet.report()})
           .ok() ||
      !query.next())
    return {};
  const QByteArray stored = query.value(0).toByteArray();
  if (stored.isEmpty()) return {};
  try {
    ReadNativeImage(book, stored);
  } catch (const BookImageError&) {
    return {};
  }
  // findSheet gives 0 when no sheet has the name, and then the worksheet goes into a new sheet
  // after the last.
  if (const int sheet = book.findSheet(worksheet.sheetName()); sheet != 0) return {sheet, false};
  return {book.NumSheets() + 1, true};
}

Result<> SaveWorksheetBook(QSqlDatabase db, const QString& report, const Workbook& book) {
  QSqlQuery query(db);
  if (Result<> saved = OpenOrExec(query, QStringLiteral("UPDATE TBB_HDBF SET FHBB_DGDATA = ? WHERE FHBB_NO = ?"),
                                  QueryMode::Execute, {WriteNativeImage(book), report});
      !saved)
    return saved;
  // An update that touches no row means the report has no TBB_HDBF row, and it is reported as a
  // failure rather than a success.
  if (query.numRowsAffected() == 0) return Failure(QStringLiteral("报表[ ") + report + QStringLiteral(" ]不存在."));
  return {};
}

}  // namespace kq
