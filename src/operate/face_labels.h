#pragma once
// The name a reader gives a figure of the report face: the label written to its left on the
// same line ("货币资金"), as the balance check and other reports name items by their cells.

#include <QHash>
#include <QString>
#include <vector>

namespace kq {

class Workbook;
struct DataCell;

// For every data cell with an id: the nearest text to its left on the face that is not a
// number (row numbers are skipped), trimmed; cells without such a text are left out.
// Keyed by CellIdKey of the id.
QHash<QString, QString> FaceLabels(const Workbook& book, const std::vector<DataCell>& cells);

}  // namespace kq
