#pragma once
// The start parameters of one run of the definition editor: the consolidated report's row of
// TBB_HDBF with the names that go with it.

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kq {

struct DefinitionParams {
  QString number;          // FHBB_NO
  QString baseReport;      // FBB_NO
  QString baseReportName;  // from TBB_DBF
  QString name;            // FHBB_NAME
  QString unit;            // FHDW_NO
  QString unitName;        // from TBB_DW
  QString timeKind;        // FHBB_DKIND
  int rowCount = 0;        // FHBB_RCOU
  int columnCount = 0;     // FHBB_CCOU
  QString kinds;           // FHBB_KINDS
};

// The stored definition of `number`; std::nullopt when TBB_HDBF has no row for it.
std::optional<DefinitionParams> ReadDefinitionParams(QSqlDatabase db, const QString& number);

// " 合并报表定义 [ <number>  <name>     <unit>单位  <unit name> ] "
QString DefinitionCaption(const DefinitionParams& params);

}  // namespace kq
