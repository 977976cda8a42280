/*
 * Checks a consolidated report number before its definition editor may open. An empty number, no
 * TBB_HDBF row, or a frame that fails to load each shows its own prompt and returns false.
 */
#include "entry/define_report.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "env/database.h"
#include "env/messages.h"
#include "sheet/book_image.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq::entry {

namespace {

// Loads the frame into a scratch book only to prove that it is readable.
bool FrameLoads(const QSqlRecord& definition) {
  // The scratch book is thrown away; all that matters is whether LoadFrameFromField throws
  // BookImageError.
  Workbook scratch;
  try {
    LoadFrameFromField(scratch, definition, QStringLiteral("FHBB_FRAME"));
    return true;
  } catch (const BookImageError&) {
    return false;
  }
}

}  // namespace

bool CheckReportDefinition(const QString& number) {
  if (number.isEmpty()) {
    ShowInfo(kPromptCaption, QStringLiteral("该报表不存在.   "));
    return false;
  }
  QSqlQuery query(ReportDatabase());
  if (!OpenQuery(query,
                 QStringLiteral("SELECT FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, "
                                "FHBB_KINDS, FHBB_FRAME FROM TBB_HDBF WHERE FHBB_NO=?"),
                 {number}))
    ShowInfo(kQueryFailedCaption, kQueryFailedMessage);
  // A failed query is shown but does not return here: the query is then inactive, so the not-found
  // prompt follows as a second message.
  if (!query.isActive() || !query.next()) {
    ShowInfo(kPromptCaption, QStringLiteral("报表[ ") + number + QStringLiteral(" ]不存在.   "));
    return false;
  }
  if (!FrameLoads(query.record())) {
    ShowInfo(kPromptCaption, QStringLiteral("报表[ ") + number + QStringLiteral(" ]已损坏.   "));
    return false;
  }
  return true;
}

}  // namespace kq::entry
