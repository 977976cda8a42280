#pragma once
// Member units of a consolidating unit: by code prefix for a "D" unit, by TBB_DWFZ for a
// "Z" group. Unit codes are always bound values; % and _ in a code are plain characters.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

#include "env/bound_sql.h"
#include "env/report_db_dialect.h"

namespace kq {

enum class MemberPurpose {
  Summation,    // a "D" unit's members exclude the unit itself; any other tag is a group
  Elimination,  // a "D" unit's members include the unit itself; only "Z" is a group
};

// Condition on `column` (a unit code column) selecting the members of `unitCode` with tag
// `tag`; std::nullopt when the tag gives no members for the purpose.
std::optional<BoundSql> MemberUnitCondition(const QString& column, const QString& unitCode, const QString& tag,
                                            MemberPurpose purpose, const ReportDbDialect& dialect);

// FDW_TAG of a unit (trimmed); empty when the unit is unknown or the query fails.
QString UnitTag(QSqlDatabase db, const QString& unitCode);

// The member codes known to TBB_DW ("D" units) or listed in TBB_DWFZ (groups), in code order.
QStringList MemberUnits(QSqlDatabase db, const QString& unitCode, MemberPurpose purpose);

}  // namespace kq
