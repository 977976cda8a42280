#pragma once
// How a consolidated report translates members that report in another currency: a rule per
// consolidation item (TBB_ZSGZ), the rule of items without one and the item receiving the
// translation difference (TBB_ZSBB).

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "env/result.h"

namespace kq {

// Translation rules (TBB_ZSGZ.FZS_GZ, TBB_ZSBB.FZS_MRGZ).
inline constexpr const char* kRuleClosing = "Q";
inline constexpr const char* kRuleAverage = "P";
inline constexpr const char* kRuleHistorical = "L";
inline constexpr const char* kRuleNone = "N";

struct TranslationSetup {
  QString defaultRule;
  QString differenceItem;  // FITEM_SID; empty: none
  QHash<QString, QString> itemRules;  // FITEM_SID -> rule, for the items with a rule of their own
};

// The stored set-up. Without a stored default rule, the one the base report's name suggests:
// average for an income statement (利润表, 损益表), closing otherwise.
Result<TranslationSetup> ReadTranslationSetup(QSqlDatabase db, const QString& report);

// A consolidation item of the report (TBB_ITEM), in FITEM_SID order.
struct RuleItem {
  QString item;      // FITEM_SID
  QString baseCell;  // FITEM_DID
};
Result<std::vector<RuleItem>> ReadRuleItems(QSqlDatabase db, const QString& report);

// Replaces the report's stored set-up, in one transaction.
Result<> StoreTranslationSetup(QSqlDatabase db, const QString& report, const TranslationSetup& setup);

}  // namespace kq
