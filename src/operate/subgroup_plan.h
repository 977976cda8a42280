#pragma once
// Consolidating units of one report that contain one another: the order a batch runs them
// in, and what a parent takes when its report takes sub-groups by their consolidated figures.
//
// A sub-group of a parent is a consolidating unit of the same report among the parent's
// summation members. Under SubgroupFigures::Consolidated the parent's sums are the base
// figures of its members outside its sub-groups plus each outermost sub-group's consolidated
// figures, and its eliminations are the vouchers of its elimination members outside the
// units a sub-group's own eliminations (and its sub-groups') already took.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include <QSqlDatabase>

#include "calc/period_kind.h"
#include "env/result.h"
#include "operate/amount.h"
#include "operate/unit_directory.h"

namespace kq {

// `units` so that every unit runs after the units of `units` among its members. Refused when
// membership runs in a circle among the report's units ("单位成员关系成环: A → B → A").
Result<QStringList> CloseOrder(const UnitDirectory& directory, const QStringList& reportUnits,
                               const QStringList& units);

// What a parent sums and eliminates instead of its whole membership.
struct ExplicitMembers {
  QStringList summedUnits;    // base figures (TBB_DATA) of these units
  QStringList voucherUnits;   // elimination vouchers (TBB_DXPZ) of these units
  QStringList subgroups;      // outermost sub-groups, whose consolidated figures are added
};

// A parent's members with its outermost sub-groups' consolidated figures, by sub-group and
// cell (CellIdKey).
struct SubgroupPlan {
  ExplicitMembers members;
  QHash<QString, QHash<QString, Amount>> figures;
  // The sub-groups' figures of a cell added up.
  Amount figure(const QString& cellKey) const;
};

// The plan of `unit` for a report marked SubgroupFigures::Consolidated, with the sub-groups'
// stored figures of the period (TBB_HDATA); std::nullopt for a unit without sub-groups.
// Refused on a circle, or when a sub-group has no stored figures for the period.
Result<std::optional<SubgroupPlan>> StoredSubgroupPlan(QSqlDatabase db, const QString& report, const QString& unit,
                                                       const PeriodKey& key);

// The stored consolidated figures (FHDATA_VALUE) of a unit, by cell; refused when it has none.
Result<QHash<QString, Amount>> ReadStoredSubgroupFigures(QSqlDatabase db, const QString& report, const QString& unit,
                                                   const PeriodKey& key);

// std::nullopt when the unit has no sub-group among `reportUnits`: its ordinary membership
// stands. Membership is assumed free of circles (CloseOrder).
std::optional<ExplicitMembers> SubgroupMembers(const UnitDirectory& directory, const QStringList& reportUnits,
                                               const QString& unit);

}  // namespace kq
