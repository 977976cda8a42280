#pragma once
// The items of a consolidated report that the investment-against-equity elimination posts to
// (TBB_TZQY): one item per role, chosen by the report's author.

#include <QSqlDatabase>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "env/result.h"

namespace kq {

enum class EquityRole { Investment, PaidInCapital, CapitalReserve, SurplusReserve, RetainedEarnings, Minority, Difference };

struct EquityRoleInfo {
  EquityRole role;
  const char* code;  // FTZ_ROLE
  QString name;      // as the dialog and the command line show it
};

// Every role, in the order the dialog lists them.
const std::vector<EquityRoleInfo>& EquityRoles();
// The four roles whose figures make a subsidiary's equity.
const std::vector<EquityRole>& EquityParts();
const EquityRoleInfo& InfoOf(EquityRole role);
// A role by its code or its name; std::nullopt for neither.
std::optional<EquityRole> EquityRoleFromText(const QString& text);

using EquityRoleItems = std::map<EquityRole, QString>;  // role -> FITEM_SID

Result<EquityRoleItems> ReadEquityRoles(QSqlDatabase db, const QString& report);
// Sets the role's item; an empty item removes the role. The item must be an elimination item
// (mode "1" or "2") of the report.
Result<> SetEquityRole(QSqlDatabase db, const QString& report, EquityRole role, const QString& item);

}  // namespace kq
