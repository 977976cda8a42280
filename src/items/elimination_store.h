#pragma once
// Elimination items: consolidation items with a mode in FITEM_DXFS, "1" 加借减贷 (debits add,
// credits subtract) or "2" 加贷减借. Functions return an empty text on success, otherwise the
// message to show (or the database's error).

#include <QSqlDatabase>
#include <QString>

#include <vector>

#include "define/formula_services.h"
#include "env/result.h"

namespace kq {

// "加借减贷" for "1", "  加贷减借" (grid) / "加贷减借" (mode box) for any other mode.
QString ModeGridText(const QString& mode);
QString ModeBoxText(const QString& mode);
// "1" for "加借减贷", "2" for any other text.
QString ModeFromText(const QString& text);
// "1" becomes "2", anything else "1".
QString ToggledMode(const QString& mode);

// The refusal of the chooser for a cell that is to become an elimination item: it must be a
// plain consolidation item of the report.
Result<> CheckEliminationCandidate(QSqlDatabase db, const QString& report, const QString& cellId);

// A plain item becomes an elimination item with `mode`, its corresponding cell kept.
Result<> PromoteItem(QSqlDatabase db, const QString& report, const QString& cellId, const QString& mode);

// The mode of one elimination item.
Result<> SetEliminationMode(QSqlDatabase db, const QString& report, const QString& cellId, const QString& mode);

// The elimination items lower in the same column of the consolidated report take `mode`.
// False (nothing done) when the cell has no record in TBB_HCELL.
bool InheritModeDownColumn(QSqlDatabase db, const QString& report, const QString& cellId, const QString& mode);

// The elimination item becomes a plain item again; refused while vouchers post to it.
Result<> DemoteItem(QSqlDatabase db, const QString& report, const QString& cellId);

// Every item of the report takes `mode`: "1" makes them all elimination items, "0" plain ones.
Result<> SetAllItemModes(QSqlDatabase db, const QString& report, const QString& mode);

// Row and column of a consolidated cell; 0, 0 when it has no record.
CellPlace FindHCellPosition(QSqlDatabase db, const QString& report, const QString& cellId);

// Row and column of the consolidated cell of every elimination item of the report.
Result<std::vector<CellPlace>> EliminationCellPlaces(QSqlDatabase db, const QString& report);

}  // namespace kq
