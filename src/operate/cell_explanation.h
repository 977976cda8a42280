#pragma once
// How the consolidated figure of one cell came about in a run: each member's figure of the
// item's base cell, the sub-groups taken by their consolidated figures, each elimination line
// with its voucher, the calculation formula and the result — the pieces the consolidation
// worksheet shows in the cell's row. Built as lines of data; the command line prints them.

#include <QString>
#include <vector>

#include "env/result.h"
#include "operate/amount.h"

namespace kq {

class ReportOperation;

enum class ExplanationPart {
  Member,       // a member unit's base figure
  Subgroup,     // a sub-group's consolidated figure
  Summed,       // the total of the members (and sub-groups), translated when members report in
                // another currency (unitName "折算后")
  Elimination,  // a voucher line of the item
  Formula,      // the cell's calculation formula
  Result,       // the figure the report shows
};

struct ExplanationLine {
  ExplanationPart part = ExplanationPart::Member;
  QString unit;       // member, sub-group or voucher line's unit
  QString unitName;
  QString voucher;    // voucher number and line, "12-1"
  QString direction;  // voucher line: "1" debit, "2" credit
  Amount amount = 0;
  QString text;       // the formula; the result as shown
};

struct CellExplanation {
  QString cellId;
  QString address;   // "B5"
  QString baseCell;  // the item's base cell; empty when the cell is no item
  QString mode;      // the item's elimination mode (FITEM_DXFS)
  std::vector<ExplanationLine> lines;
};

// The cell (an address such as "B5", or a cell id) after a run of `operation`. Refused for a
// cell outside the report's data cells, or when the database refuses.
Result<CellExplanation> ExplainCell(const ReportOperation& operation, const QString& cell);

}  // namespace kq
