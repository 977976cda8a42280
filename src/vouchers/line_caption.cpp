/*
 * Builds the caption of a voucher line's item. cellOf looks up the cell's row, column and stored
 * address. loadFrame reads and decodes the report's frame into the one Workbook held. caption
 * joins the address with DescribeCell's text. frameReport_ names the report whose frame is held
 * and is set only after a decode succeeds, so repeated captions of one report query and decode its
 * frame once.
 */
#include "vouchers/line_caption.h"

#include <QSqlQuery>
#include <exception>

#include "define/formula_services.h"
#include "env/database.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq {

LineCaptions::LineCaptions(QSqlDatabase db) : db_(std::move(db)), frame_(std::make_unique<Workbook>()) {}

LineCaptions::~LineCaptions() = default;

ItemCell LineCaptions::cellOf(const QString& report, const QString& item) const {
  QSqlQuery query(db_);
  if (!OpenQuery(query,
                 QStringLiteral("select FHCELL_RNO,FHCELL_CNO,FHCELL_QSM from TBB_HCELL where FHBB_NO=? and FHCELL_ID=?"),
                 {report, item}) ||
      !query.next())
    return {};
  return {query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString().trimmed()};
}

bool LineCaptions::loadFrame(const QString& report) {
  // frameReport_ starts empty, so an empty report counts as loaded; caption never asks for one.
  if (report == frameReport_) return true;
  QSqlQuery query(db_);
  if (!OpenQuery(query, QStringLiteral("select FHBB_FRAME from TBB_HDBF where FHBB_NO=?"), {report}).ok() ||
      !query.next()) {
    return false;
  }
  // A decode that throws is reported as false, and frameReport_ keeps naming the earlier report.
  try {
    LoadFrameFromBytes(*frame_, query.value(0).toByteArray());
  } catch (const std::exception&) {
    return false;
  }
  frameReport_ = report;
  return true;
}

QString LineCaptions::caption(const QString& report, const QString& item) {
  // With an empty report or item the query is skipped and the cell stays at zeros, which leads to
  // kUnknownItem.
  const ItemCell cell = report.isEmpty() || item.isEmpty() ? ItemCell{} : cellOf(report, item);
  QString description = kUnknownItem;
  if (!report.isEmpty() && cell.row > 0 && cell.column > 0 && loadFrame(report)) {
    description = DescribeCell(*frame_, cell.row, cell.column, ServiceSet::Dialogs);
    if (description.isEmpty()) description = kUnknownItem;
  }
  // E.g. address C11 and headings give "C11=[heading][heading]". A cell whose description fails
  // still shows its address, as "C11=[未知项]".
  if (!report.isEmpty() && !item.isEmpty() && !cell.address.isEmpty()) return cell.address + u'=' + description;
  return description;
}

}  // namespace kq
