#pragma once
// The period of a consolidation worksheet: the key of the stored rows it shows, taken from a
// date by the period kind of the report's base report, the period's text and the name of the
// worksheet's sheet.

#include <QDate>
#include <QString>

#include "calc/period_kind.h"

namespace kq {

// Year, month part and day part for a date: the quarter, the week ((days since 1 January
// + 7) div 7) or the ten-day period (1, 2, 3) where the kind uses one.
PeriodKey WorksheetPeriodKey(ReportKind kind, const QDate& date);

// The first date of an operated period, so that WorksheetPeriodKey gives the period back.
QDate WorksheetDate(ReportKind kind, const CurrentPeriod& period);

// "2005年 3月" (monthly), "2005年 1季" (quarterly): the month and day parts that are not 0,
// each followed by the first character of the kind's name.
QString WorksheetPeriodText(ReportKind kind, const PeriodKey& key);

// Report + "_" + unit + "_" + year, month part and day part: "0001_11_200530".
QString WorksheetSheetName(const QString& report, const QString& unit, const PeriodKey& key);

}  // namespace kq
