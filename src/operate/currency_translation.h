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

namespace kq {

// Translation rules (TBB_ZSGZ.FZS_GZ, TBB_ZSBB.FZS_MRGZ).
inline constexpr const char* kRuleClosing = "Q";
inline constexpr const char* kRuleAverage = "P";
inline constexpr const char* kRuleHistorical = "L";
inline constexpr const char* kRuleNone = "N";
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

// A consolidated report's translation set-up: the rule of items without a rule of their own
// and the item that receives the translation difference (empty: none).
struct TranslationSetup {
  QString defaultRule;
  QString differenceItem;
};

// The stored set-up, or, without one, the rule the base report's name suggests: average for
// an income statement (利润表, 损益表), closing otherwise; no difference item.
Result<TranslationSetup> ReadTranslationSetup(QSqlDatabase db, const QString& report);

// The rule each item of the report keeps in TBB_ZSGZ, by item cell id (CellIdKey).
Result<QHash<QString, QString>> ReadItemRules(QSqlDatabase db, const QString& report);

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

}  // namespace kq
