#pragma once
// The intercompany schedule (TBB_NBWL): what each unit reports it holds against another unit
// of the group, per schedule item (内部应收, 内部应付, 内部销售, 内部采购, ...), and the reciprocal
// item pairs a consolidated report's author defines for reconciling and eliminating them
// (TBB_NBDY).

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "env/result.h"
#include "operate/amount.h"
#include "schema/period.h"

namespace kq {

struct IntercompanyBalance {
  PeriodKey key;
  QString unit;          // FDW_NO
  QString counterparty;  // FDW_DNO
  QString item;          // FNB_ITEM
  Amount amount = 0;     // FNB_AMT
};

// Writes the balances in one transaction; a balance of the same key (period, unit,
// counterparty, item) is replaced. Every unit and counterparty must be in TBB_DW.
Result<> StoreIntercompanyBalances(QSqlDatabase db, const std::vector<IntercompanyBalance>& balances);

// The balances of the period key between units of `units` (both sides).
Result<std::vector<IntercompanyBalance>> ReadIntercompanyBalances(QSqlDatabase db, const PeriodKey& key,
                                                                   const QStringList& units);

// A reciprocal pair: `item` of a unit against `counterItem` of its counterparty, matched when
// they differ by at most `tolerance`. The elimination of a matched pair posts the first side's
// amount to `itemCell` of the first unit in `itemDirection` and to `counterCell` of the
// counterparty on the other side.
struct ReciprocalPair {
  QString item;         // FNB_ITEM
  QString counterItem;  // FNB_DITEM
  Amount tolerance = 0; // FNB_TOL
  QString itemCell;     // FITEM_LSID
  QString itemDirection;  // FPZ_LFX: "1" debit, "2" credit
  QString counterCell;  // FITEM_RSID
};

// Ordered by item.
Result<std::vector<ReciprocalPair>> ReadReciprocalPairs(QSqlDatabase db, const QString& report);
// Adds or replaces the pair of the same item; the cells must be elimination items of the report.
Result<> SaveReciprocalPair(QSqlDatabase db, const QString& report, const ReciprocalPair& pair);
Result<> DeleteReciprocalPair(QSqlDatabase db, const QString& report, const QString& item);

}  // namespace kq
