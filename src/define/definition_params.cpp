/*
 * Reads one consolidated report's row of TBB_HDBF into DefinitionParams and builds the editor's
 * caption from those parameters. The text columns are trimmed, and the base report's name and the
 * unit's name are looked up from the trimmed codes.
 */
#include "define/definition_params.h"

#include <QSqlQuery>
#include <QVariant>

#include "define/formula_services.h"
#include "env/database.h"

namespace kq {

using namespace Qt::StringLiterals;

std::optional<DefinitionParams> ReadDefinitionParams(QSqlDatabase db, const QString& number) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // The SELECT's column order fixes the indexes read below: 0 is FHBB_NO through 7, which is
  // FHBB_KINDS.
  const QString error = OpenQuery(query,
                                  u"SELECT FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, "
                                  "FHBB_KINDS FROM TBB_HDBF WHERE FHBB_NO=?"_s,
                                  {number}).error();
  // A failed query and a missing row both give std::nullopt, so the caller cannot tell them apart.
  if (!error.isEmpty() || !query.next()) return std::nullopt;
  DefinitionParams params;
  params.number = query.value(0).toString().trimmed();
  params.baseReport = query.value(1).toString().trimmed();
  params.name = query.value(2).toString().trimmed();
  params.unit = query.value(3).toString().trimmed();
  params.timeKind = query.value(4).toString().trimmed();
  params.rowCount = query.value(5).toInt();
  params.columnCount = query.value(6).toInt();
  params.kinds = query.value(7).toString().trimmed();
  // Looked up only after trimming, so the codes passed carry no padding.
  params.baseReportName = ReportName(params.baseReport);
  params.unitName = UnitName(params.unit);
  return params;
}

QString DefinitionCaption(const DefinitionParams& params) {
  return u" 合并报表定义 [ "_s + params.number + u"  "_s + params.name + u"     "_s + params.unit + u"单位  "_s +
         params.unitName + u" ] "_s;
}

}  // namespace kq
