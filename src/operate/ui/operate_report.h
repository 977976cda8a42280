#pragma once
// Opening a consolidated report for operation: report chooser, unit-and-period chooser,
// then the operation window, each modal.

#include <QString>

#include "calc/period_kind.h"
#include "operate/ui/unit_period_chooser.h"

namespace kq {

// The operated period from the chooser's answer: the parts the kind does not use become 0
// (an empty kind counts as monthly); a ten-day report's day is its part of the month, 1 to 3.
CurrentPeriod OperatedPeriodOf(const LoadAnswer& answer);

// The body of HBBB_OPERATE. An empty report number lets the user pick one first.
void OperateConsolidatedReport(const QString& reportNumber);

}  // namespace kq
