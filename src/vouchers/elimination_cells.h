#pragma once
// The look-ups of the elimination cell chooser on a consolidated report: its frame, its
// elimination items, and the item of a cell of the frame.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "env/result.h"
#include "sheet/cell_range.h"

namespace kq {

// FHBB_FRAME as stored; std::nullopt when the report has no row.
Result<std::optional<QByteArray>> ReadReportFrame(QSqlDatabase db, const QString& report);
// The report's items that are eliminated (FITEM_DXFS other than '0').
Result<int> CountEliminationItems(QSqlDatabase db, const QString& report);
// Where the report's eliminated items sit on its face, for the chooser to mark them.
Result<std::vector<CellPos>> EliminationCellPositions(QSqlDatabase db, const QString& report);
// FHCELL_ID of the report's cell at (row, column); std::nullopt when the report's structure
// has no such cell.
Result<std::optional<QString>> CellIdAt(QSqlDatabase db, const QString& report, int row, int column);
// FITEM_DXFS of the report's item; std::nullopt when the report has no such item.
Result<std::optional<QString>> EliminationModeOf(QSqlDatabase db, const QString& report, const QString& item);

}  // namespace kq
