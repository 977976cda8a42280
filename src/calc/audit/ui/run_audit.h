#pragma once
// The "审核" command of the operation window: the check formulas of the operated
// consolidated report for its unit and period key, with the progress window, then the report
// window. A query error is shown as a warning.

#include <QString>
#include <functional>

#include "schema/period.h"

class QWidget;

namespace kq {

// What the report window adds for its caller: a notice above the report's lines, and what
// choosing a line does (true when the line was understood; lines above it are tried up to
// the blank line that starts its unit's part).
struct AuditReportOptions {
  QString notice;
  std::function<bool(const QString& line)> showLine;
};

// Returns whether every check formula passed.
bool RunAudit(QWidget* parent, const QString& report, const QString& unit, const PeriodKey& period,
              const AuditReportOptions& options = {});

}  // namespace kq
