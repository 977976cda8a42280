#pragma once
// The closing and average rates of foreign currencies per period (TBB_HL): read for a
// period, stored, and taken from a sheet of four columns 币种, 期间, 期末汇率, 平均汇率.

#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "calc/period_kind.h"
#include "env/result.h"

namespace kq {

class Workbook;

struct ExchangeRate {
  QString currency;  // three capital letters
  ReportKind kind = ReportKind::Monthly;
  CurrentPeriod period;
  QString closing;  // canonical decimal texts, six decimals at most
  QString average;
};

// A rate as a positive decimal of at most six decimals and twelve integer digits, written
// without exponent or trailing zeros; fails with why not.
Result<QString> CanonicalRate(const QString& text);

// A period in any kind's written form ("2004", "2004-Q1", "2004-03", "2004-03-X2", "2004-W12",
// "2004-03-05"), with the kind it names.
Result<std::pair<ReportKind, CurrentPeriod>> ParseAnyPeriod(const QString& text);

// One rate checked: the currency three letters (taken in capitals), both rates canonical.
Result<ExchangeRate> CheckedRate(const QString& currency, ReportKind kind, const CurrentPeriod& period,
                                 const QString& closing, const QString& average);

// The rates of the first sheet, one per row below the title row. Every row is checked; the
// failure names the first bad row, and then no rate is returned.
Result<std::vector<ExchangeRate>> RatesFromSheet(const Workbook& book);

// Each rate replaces the stored one of its currency and period, all in one transaction.
Result<> StoreExchangeRates(QSqlDatabase db, const std::vector<ExchangeRate>& rates);

// The period's stored rates replaced by `rates` (all of that period), in one transaction.
Result<> ReplacePeriodRates(QSqlDatabase db, ReportKind kind, const CurrentPeriod& period,
                            const std::vector<ExchangeRate>& rates);

// The stored rates of a period, by currency.
Result<std::vector<ExchangeRate>> ReadExchangeRates(QSqlDatabase db, ReportKind kind, const CurrentPeriod& period);

}  // namespace kq
