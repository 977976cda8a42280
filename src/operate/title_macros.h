#pragma once
// Title macros of label cells (YYYY, MM, DW ...) and the period texts of the operation window.

#include <QString>

#include "calc/period_kind.h"

namespace kq {

// The period as the unit-and-period chooser hands it over: the parts the kind does not use
// are 0; the part of the month is "上旬", "中旬", "下旬" or "0".
struct ChosenPeriod {
  int year = 0;
  int quarter = 0;
  int month = 0;
  int week = 0;
  int day = 0;
  QString partOfMonth = QStringLiteral("0");
};

ChosenPeriod ChosenPeriodOf(ReportKind kind, const CurrentPeriod& period);

// Runs of the capital letters A-Z equal to YYYY, YY, JJ, MM, XX, ZZ, DD or DW are replaced by
// the year, quarter, two-digit month, part of the month, week, day (the month's last day when
// the day is 0) or the unit name; everything else stays.
QString ApplyTitleMacros(const QString& text, const ChosenPeriod& period, const QString& unitName);

// "2004年3月", "2004年2季度", "2004年5月中旬" ...
QString PeriodStatusText(ReportKind kind, const ChosenPeriod& period);
// "当前单位: " name "  当前报表时间: " period.
QString OperationStatusText(ReportKind kind, const ChosenPeriod& period, const QString& unitName);
// "操作合并报表 [" number " " name "]".
QString OperationCaption(const QString& report, const QString& reportName);

}  // namespace kq
