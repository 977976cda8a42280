#pragma once
// A side of a check formula made ready to evaluate: coefficients unwrapped, JH calls written
// as DZJH calls of the audited unit and period, each DZJH call over a list of cells replaced
// by its sum and each whole row or column read for the comparison.

#include <QString>

#include "calc/audit/check_comparison.h"
#include "calc/audit/check_data.h"

namespace kq {

// The audited period as the run holds it: the audited report's kind letter, year P0, period
// number P1 and day or ten-day period P2.
struct AuditPeriodTexts {
  QString kindCode;
  QString p0;
  QString p1;
  QString p2;
};

// A call whose period token cannot be resolved stands as this error value, which fails the
// formula.
inline constexpr const char* kUnresolvedCall = "#VALUE!";

class SideExpander {
 public:
  SideExpander(const CheckData& data, const QString& unit, const AuditPeriodTexts& period)
      : data_(data), unit_(unit), period_(period) {}

  ExpandedSide Expand(const QString& side) const;

 private:
  QString PeriodKind(const QString& report) const;

  const CheckData& data_;
  QString unit_;
  AuditPeriodTexts period_;
};

}  // namespace kq
