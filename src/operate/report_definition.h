#pragma once
// The row of a consolidated report in TBB_HDBF, as the operation reads it.

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "calc/period_kind.h"

namespace kq {

struct ReportDefinition {
  QString number;      // FHBB_NO
  QString name;        // FHBB_NAME
  QString baseReport;  // FBB_NO
  QString unit;        // FHDW_NO, the consolidating unit
  QString kindCode;    // FHBB_DKIND as stored
  ReportKind kind = ReportKind::Daily;  // an empty or unknown kind is daily
  int rowCount = 0;    // FHBB_RCOU, FHBB_CCOU, fractions cut off
  int colCount = 0;
  QByteArray frame;    // FHBB_FRAME
};

// std::nullopt when the report has no row (or the query failed).
std::optional<ReportDefinition> ReadReportDefinition(QSqlDatabase db, const QString& report);

// Row and column counts a sheet can hold: at least one of each, within the sheet's limits.
// Anything else (a negative, missing or absurd count) is a damaged definition, which no run
// may act on.
bool HasUsableArea(const ReportDefinition& definition);
// The message for a definition that cannot be used.
QString DamagedReportMessage(const QString& report);

// FDW_NAME of a unit; empty when unknown.
QString ReadUnitName(QSqlDatabase db, const QString& unit);

}  // namespace kq
