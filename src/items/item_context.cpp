/*
 * Reads the header data of a consolidated report and loads a stored frame blob into a workbook,
 * the two steps that come before any item dialog or command. Both trim the report number. Neither
 * throws: a failure is an absent context, or a FrameLoad value saying why the frame was not
 * loaded.
 */
#include "items/item_context.h"

#include <QSqlQuery>
#include <QVariant>
#include <exception>

#include "env/database.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"
#include "sheet/worksheet.h"

namespace kq {

std::optional<ItemContext> ReadItemContext(QSqlDatabase db, const QString& report) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = QStringLiteral(
      "SELECT H.FHBB_NO, H.FHBB_NAME, H.FBB_NO, B.FBB_NAME FROM TBB_HDBF H LEFT JOIN TBB_DBF B ON "
      "B.FBB_NO = H.FBB_NO WHERE H.FHBB_NO = ?");
  // A failed query and an unknown report both give nullopt. Because of the LEFT JOIN, a base
  // report with no record still returns the row, with an empty base name.
  if (!OpenQuery(query, sql, {report.trimmed()}).ok() || !query.next()) return std::nullopt;
  return ItemContext{query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                     query.value(2).toString().trimmed(), query.value(3).toString().trimmed()};
}

FrameLoad LoadStoredFrame(QSqlDatabase db, Workbook& book, const QString& report, ReportSide side) {
  const QString number = report.trimmed();
  if (number.isEmpty()) return FrameLoad::NoNumber;
  const QString sql = side == ReportSide::Base
                          ? QStringLiteral("SELECT FBB_FRAME, FBB_RCOU, FBB_CCOU FROM TBB_DBF WHERE FBB_NO = ?")
                          : QStringLiteral("SELECT FHBB_FRAME, FHBB_RCOU, FHBB_CCOU FROM TBB_HDBF WHERE FHBB_NO = ?");
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // A failed query and a report with no row both give Missing.
  if (!OpenQuery(query, sql, {number}).ok() || !query.next()) return FrameLoad::Missing;
  try {
    LoadFrameFromBytes(book, query.value(0).toByteArray());
  } catch (const std::exception&) {
    // Any exception from decoding the blob becomes Damaged instead of reaching the caller.
    return FrameLoad::Damaged;
  }
  // Only positive stored counts replace the report area of sheet 1; a zero or null count keeps
  // what the blob set.
  if (const int rows = query.value(1).toInt(); rows > 0) book.worksheet(1).setMaxRow(rows);
  if (const int columns = query.value(2).toInt(); columns > 0) book.worksheet(1).setMaxCol(columns);
  return FrameLoad::Loaded;
}

}  // namespace kq
