/*
 * Describes the equity roles and stores, in TBB_TZQY, which report item each role posts to.
 * EquityRoles is a static table that InfoOf indexes by the enum's value. ReadEquityRoles maps the
 * stored role texts back through EquityRoleFromText. SetEquityRole checks the item against the
 * report's mappings, then replaces the role's row inside one transaction.
 */
#include "vouchers/equity_roles.h"

#include <QSqlQuery>
#include <algorithm>

#include "env/database.h"
#include "operate/consolidation_queries.h"

namespace kq {

const std::vector<EquityRoleInfo>& EquityRoles() {
  static const std::vector<EquityRoleInfo> roles = {
      {EquityRole::Investment, "TZ", QStringLiteral("长期股权投资")},
      {EquityRole::PaidInCapital, "SB", QStringLiteral("实收资本")},
      {EquityRole::CapitalReserve, "ZB", QStringLiteral("资本公积")},
      {EquityRole::SurplusReserve, "YY", QStringLiteral("盈余公积")},
      {EquityRole::RetainedEarnings, "WF", QStringLiteral("未分配利润")},
      {EquityRole::Minority, "SS", QStringLiteral("少数股东权益")},
      {EquityRole::Difference, "CE", QStringLiteral("差额项目")},
  };
  return roles;
}

const std::vector<EquityRole>& EquityParts() {
  static const std::vector<EquityRole> parts = {EquityRole::PaidInCapital, EquityRole::CapitalReserve,
                                                EquityRole::SurplusReserve, EquityRole::RetainedEarnings};
  return parts;
}

// Indexing by the enum value relies on the table listing roles in enum order; at() throws for an
// index past its end.
const EquityRoleInfo& InfoOf(EquityRole role) { return EquityRoles().at(static_cast<size_t>(role)); }

std::optional<EquityRole> EquityRoleFromText(const QString& text) {
  for (const EquityRoleInfo& info : EquityRoles()) {
    // Codes match without regard to case and names only exactly: "tz" and "长期股权投资" both give
    // Investment.
    if (text.compare(QLatin1String(info.code), Qt::CaseInsensitive) == 0 || text == info.name) return info.role;
  }
  return std::nullopt;
}

Result<EquityRoleItems> ReadEquityRoles(QSqlDatabase db, const QString& report) {
  QSqlQuery query(db);
  if (Result<> read = OpenQuery(query, QStringLiteral("select FTZ_ROLE, FITEM_SID from TBB_TZQY where FHBB_NO=?"),
                                {report});
      !read)
    return Failure(read.error());
  EquityRoleItems items;
  while (query.next()) {
    // Rows whose role text matches no role are skipped; a role read twice keeps the last row's
    // item.
    if (const auto role = EquityRoleFromText(query.value(0).toString().trimmed()))
      items[*role] = query.value(1).toString().trimmed();
  }
  return items;
}

Result<> SetEquityRole(QSqlDatabase db, const QString& report, EquityRole role, const QString& item) {
  const QString cell = item.trimmed();
  if (!cell.isEmpty()) {
    const Result<std::vector<ItemMapping>> items = ReadConsolidationItems(db, report);
    if (!items) return Failure(items.error());
    // Ids are compared through CellIdKey, and only mappings with direction "1" or "2" count as
    // elimination items.
    const bool eliminates = std::any_of(items->begin(), items->end(), [&cell](const ItemMapping& mapping) {
      return CellIdKey(mapping.cell) == CellIdKey(cell) && (mapping.direction == u"1" || mapping.direction == u"2");
    });
    if (!eliminates)
      return Failure(QStringLiteral("[ %1 ]不是报表[ %2 ]的抵销项目").arg(cell, report));
  }
  // Delete and insert run in one transaction so a role never ends up with two rows; each failure
  // returns before commit.
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  QSqlQuery query(db);
  const QString code = QLatin1String(InfoOf(role).code);
  // Deleting first also makes an empty item simply remove the role.
  if (Result<> removed =
          ExecQuery(query, QStringLiteral("delete from TBB_TZQY where FHBB_NO=? and FTZ_ROLE=?"), {report, code});
      !removed)
    return removed;
  if (!cell.isEmpty()) {
    if (Result<> added = ExecQuery(query, QStringLiteral("insert into TBB_TZQY (FHBB_NO, FTZ_ROLE, FITEM_SID) values (?, ?, ?)"),
                                   {report, code, cell});
        !added)
      return added;
  }
  if (!transaction.commit()) return Failure(transaction.error().text());
  return {};
}

}  // namespace kq
