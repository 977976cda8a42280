/*
 * Writes an edited definition back to the database and checks whether one is stored.
 * SaveDefinition first updates the report's TBB_HDBF row with sheet 1's extent and the serialized
 * frame. It then deletes the report's TBB_HCELL rows and inserts one row per cell of that extent
 * whose attribute record yields an id. It calls `progress` after each row, and commits only when
 * every step succeeded. DefinitionStored counts the report's TBB_HDBF rows.
 */
#include "define/definition_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "calc/cell_attribute.h"
#include "env/database.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

Failure ErrorOf(const QSqlQuery& query) { return Failure(query.lastError().text()); }

}  // namespace

Result<> SaveDefinition(QSqlDatabase db, const QString& number, const Workbook& book, const SaveProgress& progress) {
  // The face's MaxRow and MaxCol become the stored row and column counts and also bound the cell
  // loop, so the two always agree.
  const Worksheet& face = book.worksheet(1);
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  QSqlQuery query(db);
  const Result<> updated =
      ExecQuery(query, u"UPDATE TBB_HDBF SET FHBB_RCOU=?, FHBB_CCOU=?, FHBB_FRAME=? WHERE FHBB_NO=?"_s,
                {face.MaxRow(), face.MaxCol(), SaveFrameToBytes(book), number});
  if (!updated) return updated;
  // No matching row means the report has no definition. Returning here leaves the transaction
  // uncommitted.
  if (query.numRowsAffected() != 1) return Failure(u"报表[ "_s + number + u" ]不存在.   "_s);
  // All old cell rows go before any insert, so cells no longer carrying an id leave no row behind
  // and re-inserted ids do not collide.
  if (Result<> cleared = ExecQuery(query, u"DELETE FROM TBB_HCELL WHERE FHBB_NO=?"_s, {number}); !cleared)
    return cleared;

  QSqlQuery insert(db);
  // Prepared once and rebound for each cell.
  if (!insert.prepare(u"INSERT INTO TBB_HCELL(FHCELL_ID,FHBB_NO,FHCELL_RNO,FHCELL_CNO,FHCELL_QSM,FHCELL_NAME,"
                      "FHCELL_SBM,FHCELL_KIND,FCELL_NFMT) VALUES(?,?,?,?,?,?,?,?,?)"_s))
    return ErrorOf(insert);
  for (int row = 1; row <= face.MaxRow(); ++row) {
    for (int column = 1; column <= face.MaxCol(); ++column) {
      const QString record = CellAttributeAt(book, row, column);
      const QString id = CellIdOf(record);
      if (id.isEmpty()) continue;
      // The kind is the record's ninth character (index 8). A record of eight characters or fewer
      // stores a single space.
      const QString kind = record.size() >= 9 ? record.mid(8, 1) : u" "_s;
      const QVariantList values{id,
                                number,
                                row,
                                column,
                                CellAddressOf(record),
                                CellNameOf(record),
                                CellCodeOf(record),
                                kind,
                                book.format(1, row, column).numberFormat};
      // Values bind by position, in the order of the INSERT's column list.
      for (int i = 0; i < values.size(); ++i) insert.bindValue(i, values[i]);
      if (!insert.exec()) return ErrorOf(insert);
    }
    // Reported for every row, including rows where no cell had an id.
    if (progress) progress(row, face.MaxRow());
  }
  if (!transaction.commit()) return Failure(db.lastError().text());
  return {};
}

Result<bool> DefinitionStored(QSqlDatabase db, const QString& number) {
  QSqlQuery query(db);
  const QString sql = u"SELECT COUNT(*) FROM TBB_HDBF WHERE FHBB_NO = ?"_s;
  if (QString error = OpenOrExec(query, sql, QueryMode::Open, {number}).error(); !error.isEmpty()) return Failure(std::move(error));
  // A successful query that returns no row counts as not stored.
  return query.next() && query.value(0).toInt() > 0;
}

}  // namespace kq
