#pragma once
// The formula text the other-report dialog hands back for the cells picked on a report's
// frame: plain addresses and sums for the report itself, CHOOSE(它表数据,...) pseudo-calls
// for another report, unit or period, CHOOSE(列运算,...) for a column operation.

#include <QList>
#include <QString>

#include "sheet/cell_range.h"

namespace kq {

class Workbook;

struct ReferenceTarget {
  QString report;        // the chosen report number
  QString unit;          // empty: the unit operated
  QString token;         // period token
  bool itself = false;   // the report being defined, this unit, this period: plain addresses
  bool sameReport = false;  // the report being defined, but another unit or period
  bool columnOperation = false;
};

struct ReferenceFormula {
  QString text;
  QString error;  // the refusal shown to the user; text is then empty
};

// The chooser's answer seen from the formula of a report derived from `baseReport`: the base
// report for this unit (no unit, or the unit "11") and this period ("TQ") is the report itself.
ReferenceTarget ReferenceTargetOf(const QString& baseReport, const QString& report, const QString& unit,
                                  const QString& token, bool columnOperation = false);

// `frame` is the chosen report's frame (sheet 1 face with its report area, sheet 2 records);
// `ranges` the selected rectangles in order.
ReferenceFormula ComposeReferenceFormula(const Workbook& frame, const QList<CellRange>& ranges,
                                         const ReferenceTarget& target);

}  // namespace kq
