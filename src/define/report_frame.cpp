#include "define/report_frame.h"

#include <QSqlQuery>
#include <QVariant>
#include <exception>

#include "env/database.h"
#include "env/messages.h"
#include "sheet/workbook.h"
#include "sheet/frame_storage.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

bool Refuse(const QString& text) {
  ShowInfo(QStringLiteral("提示:"), text);
  return false;
}

}  // namespace

bool LoadReportFrame(Workbook& book, const QString& report, ReportSide side) {
  const QString number = report.trimmed();
  if (number.isEmpty()) return Refuse(QStringLiteral("报表编号为空."));
  const QString sql = side == ReportSide::Base
                          ? QStringLiteral("SELECT FBB_FRAME, FBB_RCOU, FBB_CCOU FROM TBB_DBF WHERE FBB_NO = ?")
                          : QStringLiteral("SELECT FHBB_FRAME, FHBB_RCOU, FHBB_CCOU FROM TBB_HDBF WHERE FHBB_NO = ?");
  QSqlQuery query(ReportDatabase());
  query.setForwardOnly(true);
  if (!OpenQuery(query, sql, {number}).isEmpty() || !query.next())
    return Refuse(QStringLiteral("报表[ %1 ]不存在.").arg(number));
  try {
    LoadFrameFromBytes(book, query.value(0).toByteArray());
  } catch (const std::exception&) {
    return Refuse(QStringLiteral("报表[ %1 ]已损坏.").arg(number));
  }
  if (const int rows = query.value(1).toInt(); rows > 0) book.worksheet(1).setMaxRow(rows);
  if (const int columns = query.value(2).toInt(); columns > 0) book.worksheet(1).setMaxCol(columns);
  return true;
}

}  // namespace kq
