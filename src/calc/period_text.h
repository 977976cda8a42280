#pragma once
// The written form of a period, one per kind: 2004 (annual), 2004-Q2 (quarterly),
// 2004-03 (monthly), 2004-03-X2 (ten-day period 1-3), 2004-W12 (weekly), 2004-03-05 (daily).

#include <QString>
#include <optional>

#include "calc/period_kind.h"

namespace kq {

struct PeriodTextParse {
  std::optional<CurrentPeriod> period;
  QString error;
};

PeriodTextParse ParsePeriodText(ReportKind kind, const QString& text);
QString FormatPeriodText(ReportKind kind, const CurrentPeriod& period);
// The form expected for a kind, for messages: "YYYY-MM" and so on.
QString PeriodTextPattern(ReportKind kind);

}  // namespace kq
