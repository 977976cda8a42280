#pragma once
// Report period kinds and the period key they store their rows under.

#include <QString>
#include <optional>

#include "schema/period.h"

namespace kq {

// In the order of the kind index (0 to 5) used by lists and display names.
enum class ReportKind { Annual, Quarterly, Monthly, TenDay, Weekly, Daily };

// "N", "J", "Y", "X", "Z", "R"; std::nullopt for any other text (only the first character counts).
std::optional<ReportKind> ReportKindFromCode(const QString& code);
QString ReportKindCode(ReportKind kind);
QString ReportKindName(ReportKind kind);  // "年报" ... "日报"
inline int ReportKindIndex(ReportKind kind) { return static_cast<int>(kind); }

// The operated period: the parts a kind does not use are 0. For ten-day reports `day` is the
// ten-day period 1..3.
struct CurrentPeriod {
  int year = 0;
  int quarter = 0;
  int month = 0;
  int week = 0;
  int day = 0;

  friend bool operator==(const CurrentPeriod&, const CurrentPeriod&) = default;
};

PeriodKey KeyOfPeriod(ReportKind kind, const CurrentPeriod& period);
CurrentPeriod PeriodOfKey(ReportKind kind, const PeriodKey& key);

// True when every part the kind uses is in range (a daily period must be a real date).
bool IsValidPeriod(ReportKind kind, const CurrentPeriod& period);

}  // namespace kq
