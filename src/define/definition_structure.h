#pragma once
// Rows and columns inserted into or deleted from the frame being defined: the face, the
// attribute records and the per-unit formula sheets move together; new cells get new ids,
// moved records their new addresses, and formulas lose their references to deleted cells.

#include <QString>
#include <optional>
#include <vector>

#include "define/formula_services.h"

namespace kq {

class Workbook;

// The face, the attribute records and the per-unit fetch formula sheets: they share one grid
// and move together.
std::vector<int> MovingSheets(const Workbook& book);
// Positions 10-41 of the records from row (column) `from` on name their cells again.
void RewriteAddresses(Workbook& book, DeletedBand band, int from);

// Why `count` rows (columns) cannot be inserted: the frame would pass 999 rows (99 columns).
std::optional<QString> InsertRefusal(const Workbook& book, DeletedBand band, int count);
void InsertBand(Workbook& book, DeletedBand band, int at, int count);

struct StructureRefusal {
  QString text;
  bool warning = false;  // a warning box rather than an information box
};
// Why rows (columns) first..last cannot be deleted: the whole report area, or fewer than
// 8 rows (3 columns) left.
std::optional<StructureRefusal> DeleteRefusal(const Workbook& book, DeletedBand band, int first, int last);
// The question asked before the deletion: it warns of the references when the frame has
// formula, input or fetch cells.
QString DeleteQuestion(const Workbook& book, DeletedBand band);
// References to the band are stripped from every formula, then the band goes.
void DeleteBand(Workbook& book, DeletedBand band, int first, int last);

}  // namespace kq
