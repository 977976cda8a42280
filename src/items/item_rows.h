#pragma once
// Items as the dialogs and the items command show them: addresses from the cell tables,
// descriptions from the headings of the frames.

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "items/item_store.h"

namespace kq {

class Workbook;
struct ItemContext;

struct ItemRow {
  ConsolidationItem item;
  QString cellName;      // address of FITEM_SID
  QString cellItem;      // its description in the consolidated frame
  QString baseReport;    // shown when the row has a report
  QString baseCellName;  // address of FITEM_DID
  QString baseCellItem;  // its description in the base frame
};

// A cell id left empty describes nothing; an id without a cell record is "[不存在的报表单元]".
ItemRow DescribeItem(const ConsolidationItem& item, const ItemContext& context, const Workbook& frame,
                     const Workbook& baseFrame);

Result<std::vector<ItemRow>> ReadItemRows(QSqlDatabase db, const ItemContext& context, ItemScope scope,
                                  const Workbook& frame, const Workbook& baseFrame);

}  // namespace kq
