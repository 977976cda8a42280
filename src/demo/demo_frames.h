#pragma once
// Frame books of the demo reports: sheet 1 the face, sheet 2 the cell attribute records,
// sheet 3 the check formulas, and for a consolidated report "SHEET_BALANCE" with the
// balance formulas; the defined names every frame carries.

#include <QString>
#include <memory>
#include <vector>

#include "demo/demo_faces.h"
#include "sheet/cell_range.h"

namespace kq {
class Workbook;
}

namespace kq::demo {

struct CheckFormula {
  QString name;
  QString left;
  QString relation;
  QString right;
};

struct BalanceFormula {
  QString left;
  QString right;
};

// "报表种类" of a frame: "A" a consolidated report, "Q" a base report.
enum class FrameCategory { Consolidated, Base };

// The face with a new attribute record (and so a new cell id) for every cell, row by row,
// and the check formulas on sheet 3. A consolidated frame also gets "SHEET_BALANCE" as
// sheet 4, with no balance formulas yet.
std::unique_ptr<Workbook> BuildFrame(const ReportFace& face, FrameCategory category,
                                    const std::vector<CheckFormula>& checks);

// The cell id of a cell of the face (positions 1-8 of its record).
QString CellIdAt(const Workbook& frame, const CellPos& cell);

// "BLN(" id ")" of a line's value cell.
QString BalanceTerm(const Workbook& frame, const ReportFace& face, const QString& label);

// Writes the balance formulas to "SHEET_BALANCE" from row 1 and their count to "平衡公式".
void SetBalanceFormulas(Workbook& frame, const std::vector<BalanceFormula>& formulas);

// Marks a cell as a minority-interest item (position 114 of its record).
void MarkMinorityItem(Workbook& frame, const CellPos& cell);

}  // namespace kq::demo
