#pragma once
// A period written in the period text syntax, or a range "FROM..TO" of such periods.

#include <QString>
#include <vector>

#include "calc/period_kind.h"

namespace kq {

struct PeriodRangeParse {
  std::vector<CurrentPeriod> periods;  // in order; empty on error
  QString error;
};

PeriodRangeParse ParsePeriodRange(ReportKind kind, const QString& text);

// The period after `period` of a report of `kind`.
CurrentPeriod NextPeriod(ReportKind kind, const CurrentPeriod& period);

}  // namespace kq
