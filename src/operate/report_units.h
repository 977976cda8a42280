#pragma once
// The consolidating units a consolidated report is defined for, and how its batch close takes
// a sub-group. A report belongs to the unit of its TBB_HDBF row and to the units listed for it
// in TBB_HBDW; TBB_HBFS marks the reports whose parents take a sub-group by its consolidated
// figures. Databases made before these tables get them when they are first read.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "env/result.h"
#include "operate/report_definition.h"

namespace kq {

// FHDW_NO of the report's row first, then the listed units in code order, each once.
Result<QStringList> ReportUnits(QSqlDatabase db, const ReportDefinition& report);

// The code of `units` equal to `unit` without regard to case or padding; empty when none is.
QString MatchingUnit(const QStringList& units, const QString& unit);

enum class SubgroupFigures {
  Members,       // a parent sums the base figures of its members, a sub-group's members included
  Consolidated,  // a parent takes a sub-group by the sub-group's consolidated figures
};

Result<SubgroupFigures> ReadSubgroupMark(QSqlDatabase db, const QString& report);
Result<> StoreSubgroupMark(QSqlDatabase db, const QString& report, SubgroupFigures figures);

}  // namespace kq
