#pragma once
// The "审核" command of the operation window: the check formulas of the operated
// consolidated report for its unit and period key, with the progress window, then the report
// window. A query error is shown as a warning.

#include <QString>

#include "schema/period.h"

class QWidget;

namespace kq {

// Returns whether every check formula passed.
bool RunAudit(QWidget* parent, const QString& report, const QString& unit, const PeriodKey& period);

}  // namespace kq
