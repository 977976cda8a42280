#pragma once
// Cell names of the frame being defined: positions 42-73 of the attribute records, unique
// over the report area.

#include <QString>

namespace kq {

class Workbook;

inline constexpr int kCellNameLength = 32;

// The trimmed name of the face cell ("" without a record or for a short one).
QString CellNameAt(const Workbook& book, int row, int column);

// Whether another cell of the report area has the trimmed `name`. An empty name is never taken.
bool CellNameTaken(const Workbook& book, int row, int column, const QString& name);

// Positions 42-73 of the cell's record become `name` padded to 32 characters; a short record
// is padded first, a cell without one gets a new record.
void WriteCellName(Workbook& book, int row, int column, const QString& name);

}  // namespace kq
