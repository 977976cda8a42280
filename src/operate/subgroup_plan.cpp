/*
 * Orders a report's consolidating units so that sub-groups close before their parents, and builds
 * what a parent sums and eliminates when it takes sub-groups by their stored consolidated figures.
 * SubgroupsOf finds a unit's summation members that are also report units. OrderSearch walks those
 * links depth first to build the order and find circles. Cover gathers everything a sub-group's
 * figures already hold, so SubgroupMembers can leave it out of the parent's own lists.
 * StoredSubgroupPlan runs the circle check before SubgroupMembers, because Cover recurses without
 * a guard, and then reads each outermost sub-group's stored figures.
 */
#include "operate/subgroup_plan.h"

#include <QSet>
#include <QSqlQuery>

#include "env/database.h"
#include "operate/consolidation_queries.h"
#include "operate/report_definition.h"
#include "operate/report_units.h"

namespace kq {
namespace {

// The report's units among a unit's summation members (the unit itself included when a group
// lists itself, which CloseOrder refuses as a circle).
QStringList SubgroupsOf(const UnitDirectory& directory, const QStringList& reportUnits, const QString& unit) {
  QStringList found;
  for (const QString& member : directory.members(unit, MemberPurpose::Summation)) {
    // The directory's spelling of the member is kept; matching against the report units ignores
    // case.
    if (reportUnits.contains(member, Qt::CaseInsensitive)) found << member;
  }
  return found;
}

// What a sub-group's consolidated figures already hold: its units for the sums, the units of
// its vouchers for the eliminations, its own sub-groups' included.
struct Covered {
  QSet<QString> summed;
  QSet<QString> vouchers;
};

void Cover(const UnitDirectory& directory, const QStringList& reportUnits, const QString& subgroup, Covered& covered) {
  // Recursive: the sub-group and its summation members go to `summed`, its elimination members to
  // `vouchers`, and then the same is done for its inner sub-groups. There is no visited check, so
  // membership must be free of circles.
  covered.summed.insert(subgroup);
  for (const QString& member : directory.members(subgroup, MemberPurpose::Summation)) covered.summed.insert(member);
  for (const QString& member : directory.members(subgroup, MemberPurpose::Elimination)) covered.vouchers.insert(member);
  for (const QString& inner : SubgroupsOf(directory, reportUnits, subgroup)) Cover(directory, reportUnits, inner, covered);
}

class OrderSearch {
 public:
  OrderSearch(const UnitDirectory& directory, const QStringList& reportUnits)
      : directory_(directory), reportUnits_(reportUnits) {}

  // Post-order: members first. False (and circle() set) on a circle.
  bool Visit(const QString& unit) {
    // A unit already finished returns at once, so a sub-group shared by several parents is visited
    // once and appears once in the order.
    if (done_.contains(unit)) return true;
    if (const qsizetype at = path_.indexOf(unit); at >= 0) {
      // A unit still on the current path closes a circle: the path from its first occurrence plus
      // the unit again. With path A, B, reaching A gives A → B → A.
      circle_ = path_.mid(at) << unit;
      return false;
    }
    path_ << unit;
    for (const QString& member : SubgroupsOf(directory_, reportUnits_, unit)) {
      if (!Visit(member)) return false;
    }
    // The unit is appended only after all its sub-groups are finished, so members come before
    // parents in order_.
    path_.removeLast();
    done_.insert(unit);
    order_ << unit;
    return true;
  }
  const QStringList& order() const { return order_; }
  const QStringList& circle() const { return circle_; }

 private:
  const UnitDirectory& directory_;
  const QStringList& reportUnits_;
  // Units entered but not yet finished, in the order of descent.
  QStringList path_;
  // Units already appended to order_.
  QSet<QString> done_;
  QStringList order_;
  QStringList circle_;
};

}  // namespace

Result<QStringList> CloseOrder(const UnitDirectory& directory, const QStringList& reportUnits,
                               const QStringList& units) {
  OrderSearch search(directory, reportUnits);
  // Every report unit is visited, not only `units`, so a circle anywhere among the report's units
  // refuses the whole order.
  for (const QString& unit : reportUnits) {
    if (!search.Visit(unit))
      return Failure(QStringLiteral("单位成员关系成环: ") + search.circle().join(QStringLiteral(" → ")));
  }
  QStringList ordered;
  // Filtering the full order keeps its members-first sequence; entries of `units` that the search
  // never reached are dropped.
  for (const QString& unit : search.order()) {
    if (units.contains(unit, Qt::CaseInsensitive)) ordered << unit;
  }
  return ordered;
}

std::optional<ExplicitMembers> SubgroupMembers(const UnitDirectory& directory, const QStringList& reportUnits,
                                               const QString& unit) {
  const QStringList subgroups = SubgroupsOf(directory, reportUnits, unit);
  if (subgroups.isEmpty()) return std::nullopt;
  // Outermost: no other sub-group of the parent holds it.
  ExplicitMembers members;
  Covered covered;
  for (const QString& subgroup : subgroups) {
    // A sub-group held by another sub-group of the same parent is inner and skipped, because its
    // figures arrive inside the outer one's. Example: parent P has sub-groups S and T, and T is a
    // summation member of S; T is inner, so only S goes to members.subgroups.
    bool inner = false;
    for (const QString& other : subgroups) {
      if (other == subgroup) continue;
      Covered otherCovered;
      Cover(directory, reportUnits, other, otherCovered);
      if (otherCovered.summed.contains(subgroup)) inner = true;
    }
    if (inner) continue;
    members.subgroups << subgroup;
    Cover(directory, reportUnits, subgroup, covered);
  }
  // Summation members outside the outermost sub-groups keep their base figures. Elimination
  // members whose vouchers a sub-group already took are left out.
  for (const QString& member : directory.members(unit, MemberPurpose::Summation)) {
    if (!covered.summed.contains(member)) members.summedUnits << member;
  }
  for (const QString& member : directory.members(unit, MemberPurpose::Elimination)) {
    if (!covered.vouchers.contains(member)) members.voucherUnits << member;
  }
  return members;
}

Amount SubgroupPlan::figure(const QString& cellKey) const {
  // Adds the cell's figure from each sub-group; a sub-group without the cell counts as 0.
  Amount sum = 0;
  for (const QHash<QString, Amount>& subgroup : figures) sum += subgroup.value(cellKey, 0);
  return sum;
}

Result<QHash<QString, Amount>> ReadStoredSubgroupFigures(QSqlDatabase db, const QString& report, const QString& unit,
                                                   const PeriodKey& key) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // High precision hands numeric values over as exact text rather than as doubles, before
  // AmountFromVariant converts them.
  query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (Result<> read = OpenOrExec(query,
                                 QStringLiteral("SELECT FHCELL_ID, FHDATA_VALUE FROM TBB_HDATA WHERE FHBB_NO = ? AND"
                                                " FHDW_NO = ? AND FHDATA_YEAR = ? AND FHDATA_MON = ? AND FHDATA_DAY = ?"),
                                 QueryMode::Open, {report, unit, key.year, key.month, key.day});
      !read)
    return Failure(read.error());
  QHash<QString, Amount> figures;
  bool any = false;
  while (query.next()) {
    // A row whose value does not convert is skipped but still counts as present. The refusal
    // therefore comes only when the sub-group has no row at all for the period.
    any = true;
    if (const std::optional<Amount> value = AmountFromVariant(query.value(1)))
      figures.insert(CellIdKey(query.value(0).toString()), *value);
  }
  if (!any) return Failure(QStringLiteral("下级合并单位[ %1 ]本期尚无合并数, 请先合并并保存该单位.").arg(unit));
  return figures;
}

Result<std::optional<SubgroupPlan>> StoredSubgroupPlan(QSqlDatabase db, const QString& report, const QString& unit,
                                                       const PeriodKey& key) {
  const std::optional<ReportDefinition> definition = ReadReportDefinition(db, report);
  // A report without a definition, like a unit without sub-groups, gives no plan rather than an
  // error, so the unit's ordinary membership stands.
  if (!definition) return std::optional<SubgroupPlan>();
  const Result<QStringList> units = ReportUnits(db, *definition);
  if (!units) return Failure(units.error());
  const Result<UnitDirectory> directory = UnitDirectory::Read(db);
  if (!directory) return Failure(directory.error());
  // Only the circle check is wanted here; the order itself is dropped.
  if (Result<QStringList> order = CloseOrder(*directory, *units, *units); !order) return Failure(order.error());
  std::optional<ExplicitMembers> members = SubgroupMembers(*directory, *units, unit);
  if (!members) return std::optional<SubgroupPlan>();
  SubgroupPlan plan{*std::move(members), {}};
  for (const QString& subgroup : plan.members.subgroups) {
    const Result<QHash<QString, Amount>> figures = ReadStoredSubgroupFigures(db, report, subgroup, key);
    // A single sub-group without stored figures for the period refuses the whole plan.
    if (!figures) return Failure(figures.error());
    plan.figures.insert(subgroup, *figures);
  }
  return std::optional<SubgroupPlan>(std::move(plan));
}

}  // namespace kq
