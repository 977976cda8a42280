#pragma once
// Period tokens: the period part of a report reference ("QNTQ", "BN03", "[200403]", ...)
// turned into the year, month field and day field of the rows to read. The result depends on
// the kind of the operated report and on the kind of the report read.

#include <QString>
#include <optional>

#include "calc/period_kind.h"
#include "calc/period_kind_lookup.h"
#include "calc/period_part.h"

namespace kq {

struct OperatedPeriod {
  ReportKind kind = ReportKind::Monthly;
  CurrentPeriod period;
};

// Either a selection or the error text that makes the reference fail.
struct PeriodResolution {
  std::optional<PeriodSelection> selection;
  QString error;

  bool ok() const { return selection.has_value(); }
};

// Both kinds known. An empty token means the operated period.
PeriodResolution ResolvePeriodBetween(const OperatedPeriod& current, ReportKind source, const QString& token);

// The source kind is looked up for `sourceReport`; a report without a row counts as daily.
PeriodResolution ResolvePeriod(const QString& sourceReport, const QString& token, const OperatedPeriod& current,
                               const ReportKindLookup& lookup = ReportKindsIn(ReportTable::Consolidated));

// The audit holds its period as texts: year, the kind's period number (month, quarter or week)
// and the day or ten-day period ("0" when the kind has none). A source report without a row
// counts as monthly.
struct AuditPeriod {
  ReportKind kind = ReportKind::Monthly;
  QString year;
  QString period;
  QString day;
};
PeriodResolution ResolveAuditPeriod(const QString& sourceReport, const QString& token, const AuditPeriod& current,
                                    const ReportKindLookup& lookup);

}  // namespace kq
