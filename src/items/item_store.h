#pragma once
// Consolidation items (TBB_ITEM): a consolidated cell FITEM_SID receives the members' sum of
// the base cell FITEM_DID. Writes that change several rows run in one transaction. A failure
// holds the message to show (or the database's error).

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "env/result.h"

namespace kq {

struct ItemContext;

struct CellSpot {
  int row = 0;  // 0 when the cell has no record in TBB_HCELL / TBB_CELL
  int column = 0;
  QString address;  // FHCELL_QSM / FCELL_QSM
};

struct ConsolidationItem {
  QString report;      // FHBB_NO
  QString cellId;      // FITEM_SID
  QString baseCellId;  // FITEM_DID
  QString mode;        // FITEM_DXFS
  CellSpot cell;       // of FITEM_SID in the consolidated report
  CellSpot baseCell;   // of FITEM_DID in the base report
};

enum class ItemScope { All, Elimination };

// The items of the report in the order of their consolidated cells (row, then column).
Result<std::vector<ConsolidationItem>> ReadItems(QSqlDatabase db, const ItemContext& context, ItemScope scope);

// Replaces every item by one plain item per consolidated cell whose id is the id of a base
// cell of kind A-F.
Result<> DefaultItemSetup(QSqlDatabase db, const ItemContext& context);

// The base report's columns holding cells of kinds A, B, C, E or F, ascending.
Result<std::vector<int>> ItemColumns(QSqlDatabase db, const QString& baseReport);
QString ColumnLabel(int column);           // 1 -> "A列", 27 -> "AA列"
int ColumnFromLabel(const QString& label);  // "AA列" -> 27; 0 when not a label

// Replaces every item by the plain items of the default setup restricted to base cells of
// kinds B, C and F in the given columns. Refuses an empty column list with "请选择列号！".
inline constexpr const char* kNoColumnChosen = "请选择列号！";
Result<> ColumnItemSetup(QSqlDatabase db, const ItemContext& context, const std::vector<int>& columns);

// A new plain item. Refusals: no consolidated cell, a consolidated cell that has an item.
Result<> AddItem(QSqlDatabase db, const QString& report, const QString& cellId, const QString& baseCellId);

// Refused while elimination vouchers post to the item; an item without a cell id goes at once.
Result<> DeleteItem(QSqlDatabase db, const QString& report, const QString& cellId);
Result<> DeleteAllItems(QSqlDatabase db, const QString& report);

// Whether TBB_DXPZ holds a line of the report posting to the cell.
bool ItemHasVouchers(QSqlDatabase db, const QString& report, const QString& cellId);

}  // namespace kq
