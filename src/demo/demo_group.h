#pragma once
// The demo group on the report database: the units, the monthly base balance sheet and
// income statement with a year of figures for every member, and the consolidated balance
// sheet of the parent with its items, elimination items, check and balance formulas,
// minority-interest mark and a month of balanced elimination vouchers for every month.

#include <QSqlDatabase>
#include <QString>

#include "env/result.h"

namespace kq::demo {

inline constexpr int kDemoYear = 2025;
inline const QString kDemoBalanceSheet = QStringLiteral("0001");
inline const QString kDemoIncomeStatement = QStringLiteral("0002");
inline const QString kDemoConsolidatedReport = QStringLiteral("H001");

struct DemoSummary {
  int units = 0;
  int reports = 0;
  int dataRows = 0;
  int items = 0;
  int vouchers = 0;
  int voucherLines = 0;
};

// Replaces every demo row (running it again gives the same database, not a second copy),
// all in one transaction. The report tables must exist.
Result<> CreateDemoGroup(QSqlDatabase db, DemoSummary& summary);

}  // namespace kq::demo
