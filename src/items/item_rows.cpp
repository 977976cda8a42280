/*
 * Turns consolidation items into the rows the dialogs and the items command show. DescribeItem
 * works on an item already read: addresses come from the joined cell tables, and descriptions are
 * looked up in the consolidated and base frames. ReadItemRows reads the items, then describes each
 * one in the order ReadItems returns.
 */
#include "items/item_rows.h"

#include "define/formula_services.h"
#include "items/item_context.h"

namespace kq {

namespace {

QString Describe(const QString& id, const CellSpot& spot, const Workbook& frame) {
  // An item without this id has nothing to describe, so the frame is not consulted.
  if (id.isEmpty()) return {};
  return DescribeCell(frame, spot.row, spot.column, ServiceSet::Dialogs);
}

}  // namespace

ItemRow DescribeItem(const ConsolidationItem& item, const ItemContext& context, const Workbook& frame,
                     const Workbook& baseFrame) {
  ItemRow row{item, {}, {}, {}, {}, {}};
  // The base report number comes from the context, not the item, so every row of one call shows
  // the same base report.
  if (!item.report.isEmpty()) row.baseReport = context.baseReport;
  if (!item.cellId.isEmpty()) row.cellName = item.cell.address;
  row.cellItem = Describe(item.cellId, item.cell, frame);
  if (!item.baseCellId.isEmpty()) row.baseCellName = item.baseCell.address;
  row.baseCellItem = Describe(item.baseCellId, item.baseCell, baseFrame);
  return row;
}

Result<std::vector<ItemRow>> ReadItemRows(QSqlDatabase db, const ItemContext& context, ItemScope scope,
                                          const Workbook& frame, const Workbook& baseFrame) {
  const Result<std::vector<ConsolidationItem>> items = ReadItems(db, context, scope);
  // A read failure is passed on unchanged, and no row is built.
  if (!items) return Failure(items.error());
  std::vector<ItemRow> rows;
  for (const ConsolidationItem& item : *items)
    rows.push_back(DescribeItem(item, context, frame, baseFrame));
  return rows;
}

}  // namespace kq
