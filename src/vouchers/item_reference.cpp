/*
 * Translates between the two names of a report item, the cell address and the cell id, by looking
 * up TBB_HCELL by report and row and column, or by report and id. A failed query or a missing row
 * gives the input text back trimmed, or an empty address.
 */
#include "vouchers/item_reference.h"

#include <QSqlQuery>

#include "env/database.h"
#include "sheet/cell_range.h"

namespace kq {

QString ItemIdOfText(QSqlDatabase db, const QString& report, const QString& text) {
  const QString trimmed = text.trimmed();
  const std::optional<CellPos> pos = ParseCellAddress(trimmed);
  // Text that is not an address, such as a cell id, is returned as it is, trimmed.
  if (!pos) return trimmed;
  QSqlQuery query(db);
  if (!OpenQuery(query, QStringLiteral("select FHCELL_ID from TBB_HCELL where FHBB_NO=? and FHCELL_RNO=? and FHCELL_CNO=?"),
                 {report, pos->row, pos->col})
           .ok() ||
      !query.next())
    return trimmed;
  return query.value(0).toString().trimmed();
}

QString ItemAddress(QSqlDatabase db, const QString& report, const QString& item) {
  QSqlQuery query(db);
  if (!OpenQuery(query, QStringLiteral("select FHCELL_RNO, FHCELL_CNO from TBB_HCELL where FHBB_NO=? and FHCELL_ID=?"),
                 {report, item})
           .ok() ||
      !query.next())
    return {};
  return CellAddress(query.value(0).toInt(), query.value(1).toInt());
}

}  // namespace kq
