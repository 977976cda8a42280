/*
 * Loads a stored report frame into a Workbook by report number. LoadReportFrame chooses the base
 * or consolidated table by side, shows any refusal as an information box and returns false.
 * ReadBaseReportFrame reads only the base table, returns failures as Result text and also gives
 * the report's name. Both load the frame bytes first and only then set the report area from the
 * stored counts.
 */
#include "define/report_frame.h"

#include <QSqlQuery>
#include <QVariant>
#include <exception>

#include "env/database.h"
#include "env/messages.h"
#include "schema/frame_book.h"
#include "sheet/book_image.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

// Returning false lets callers write return Refuse(...) in one step.
bool Refuse(const QString& text) {
  ShowInfo(QStringLiteral("提示:"), text);
  return false;
}

}  // namespace

bool LoadReportFrame(Workbook& book, const QString& report, ReportSide side) {
  // The trimmed number is used both for the empty check and as the bound key.
  const QString number = report.trimmed();
  if (number.isEmpty()) return Refuse(QStringLiteral("报表编号为空."));
  const QString sql = side == ReportSide::Base
                          ? QStringLiteral("SELECT FBB_FRAME, FBB_RCOU, FBB_CCOU FROM TBB_DBF WHERE FBB_NO = ?")
                          : QStringLiteral("SELECT FHBB_FRAME, FHBB_RCOU, FHBB_CCOU FROM TBB_HDBF WHERE FHBB_NO = ?");
  QSqlQuery query(ReportDatabase());
  query.setForwardOnly(true);
  // A failed query and a missing row give the same "不存在" message.
  if (!OpenQuery(query, sql, {number}).ok() || !query.next())
    return Refuse(QStringLiteral("报表[ %1 ]不存在.").arg(number));
  try {
    LoadFrameFromBytes(book, query.value(0).toByteArray());
  } catch (const std::exception&) {
    return Refuse(QStringLiteral("报表[ %1 ]已损坏.").arg(number));
  }
  // toInt gives 0 for null or non-numeric values, so zero or negative counts leave the area that
  // came with the frame.
  if (const int rows = query.value(1).toInt(); rows > 0) book.worksheet(1).setMaxRow(rows);
  if (const int columns = query.value(2).toInt(); columns > 0) book.worksheet(1).setMaxCol(columns);
  return true;
}

Result<QString> ReadBaseReportFrame(QSqlDatabase db, const QString& report, Workbook& book) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = QStringLiteral("SELECT FBB_NAME, FBB_FRAME, FBB_RCOU, FBB_CCOU FROM TBB_DBF WHERE FBB_NO=?");
  // Unlike LoadReportFrame, the report number is bound exactly as given, without trimming.
  if (QString error = OpenQuery(query, sql, {report}).error(); !error.isEmpty()) return Failure(std::move(error));
  if (!query.next()) return Failure(QStringLiteral("报表[ %1 ]不存在.").arg(report));
  try {
    LoadFrameFromBytes(book, query.value(1).toByteArray());
  } catch (const BookImageError&) {
    return Failure(QStringLiteral("报表[ %1 ]已损坏.").arg(report));
  }
  if (const int rows = query.value(2).toInt(); rows > 0) book.worksheet(kFaceSheet).setMaxRow(rows);
  if (const int columns = query.value(3).toInt(); columns > 0) book.worksheet(kFaceSheet).setMaxCol(columns);
  // Column 0 is FBB_NAME, returned trimmed as the success value.
  return query.value(0).toString().trimmed();
}

}  // namespace kq
