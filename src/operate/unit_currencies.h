#pragma once
// Who reports in which currency, and the historical rates of a consolidated report: the group's
// currency (TBB_JTBZ), each unit's own (TBB_DWBZ, kept only where it differs from the group's)
// and the rate of a unit's item kept at its historical value (TBB_LSHL).

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "env/result.h"

namespace kq {

// Three letters, taken in capitals; fails naming the text.
Result<QString> CheckedCurrency(const QString& text);

// The group's currency: the stored one, or CNY.
Result<QString> ReadGroupCurrency(QSqlDatabase db);

// Replaces the group's currency. Units then reporting in it lose their own row.
Result<> StoreGroupCurrency(QSqlDatabase db, const QString& currency);

struct UnitCurrency {
  QString unit;      // FDW_NO
  QString name;      // FDW_NAME
  QString currency;  // the unit's own, or the group's
  bool foreign = false;
};

// Every unit of TBB_DW, in code order.
Result<std::vector<UnitCurrency>> ReadUnitCurrencies(QSqlDatabase db);

// Sets a known unit's currency; the group's currency removes the unit's own row.
Result<> StoreUnitCurrency(QSqlDatabase db, const QString& unit, const QString& currency);
// The same for several units (UnitCurrency::unit and ::currency), all or none: every unit and
// currency is checked before anything is written.
Result<> StoreUnitCurrencies(QSqlDatabase db, const std::vector<UnitCurrency>& units);

struct HistoricalRate {
  QString item;  // FITEM_SID
  QString unit;  // FDW_NO
  QString rate;  // canonical decimal text
};

// The report's historical rates, by item and unit.
Result<std::vector<HistoricalRate>> ReadHistoricalRates(QSqlDatabase db, const QString& report);

// Sets the historical rate of a known unit for one of the report's consolidation items; an
// empty rate removes it. The rate is stored exactly as its canonical decimal text.
Result<> StoreHistoricalRate(QSqlDatabase db, const QString& report, const QString& item, const QString& unit,
                             const QString& rate);

}  // namespace kq
