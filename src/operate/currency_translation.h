#pragma once
// Members that report in another currency than the group's: their figures are translated
// into the group's currency before they are summed. Balance-sheet items go at the closing
// rate, income items at the period's average rate, capital and reserves at historical rates;
// the difference this leaves in each translated balance sheet goes to one designated item.
// Nothing here runs when every member reports in the group's currency.

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "calc/period_kind.h"
#include "env/result.h"
#include "operate/consolidation_queries.h"
#include "schema/translation_rules.h"

namespace kq {

inline constexpr const char* kDefaultGroupCurrency = "CNY";

// A member unit reporting in a foreign currency, with the rates of the operated period as
// the database keeps them (decimal texts, group currency per unit of `currency`).
struct ForeignMember {
  QString unit;
  QString currency;
  QString closingRate;
  QString averageRate;
};

// The members of `unit` (summation membership) whose currency is not the group's, in code
// order; empty when there are none. Fails, naming the currency and the period, when a
// member's currency has no closing or no average rate for the period.
Result<std::vector<ForeignMember>> ReadForeignMembers(QSqlDatabase db, const QString& unit, ReportKind kind,
                                                      const PeriodKey& key);

// The member sums of ReadMemberSums with the foreign members' figures translated: one
// statement over the foreign members' rows joins the rates and returns, per base cell, what
// the translation adds to the untranslated sum, and the translation difference. Every cell
// the translation touches is rounded to the cent once, after all members are added up; the
// difference is added, unrounded, to the designated item's base cell before that rounding.
// Fails, naming the unit and the item, when a historical rate is missing.
Result<std::vector<MemberSum>> TranslateMemberSums(QSqlDatabase db, const QString& report, const QString& baseReport,
                                                   const QString& unit, ReportKind kind, const PeriodKey& key,
                                                   const std::vector<ItemMapping>& items,
                                                   const std::vector<MemberSum>& sums);

// Each foreign member's figures of the base cells the items name, translated and rounded to
// the cent on their own (the worksheet's member columns), by TranslatedFigureKey.
Result<QHash<QString, Amount>> ReadTranslatedMemberFigures(QSqlDatabase db, const QString& report,
                                                           const QString& baseReport, const QString& unit,
                                                           ReportKind kind, const PeriodKey& key);
QString TranslatedFigureKey(const QString& unit, const QString& baseCell);

}  // namespace kq
