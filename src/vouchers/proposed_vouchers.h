#pragma once
// Elimination vouchers proposed from the group's data (holding ratios, intercompany schedule):
// built in memory, shown to the accountant, and written only when they are saved.

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <vector>

#include "calc/period_kind.h"
#include "env/result.h"
#include "vouchers/voucher_line.h"
#include "vouchers/voucher_store.h"

namespace kq {

struct ProposedLine {
  LineEntry entry;
  QString explanation;  // how the amount was computed
};

struct ProposedVoucher {
  QDate date;
  QString description;  // FPZ_DESC of every line
  std::vector<ProposedLine> lines;
};

// Rounded to the cent, halves away from zero.
Amount RoundToCent(Amount amount);
// amount × numerator / denominator rounded to the cent, halves away from zero, without overflow.
Amount ScaledToCent(Amount amount, qint64 numerator, qint64 denominator);

// Adds a line; a negative amount is posted positive on the other side, a zero amount is left
// out (a stored voucher line is never 0).
void AddProposedLine(ProposedVoucher& voucher, const QString& direction, const QString& report, const QString& item,
                     const QString& unit, Amount amount, const QString& explanation);

VoucherTotals TotalsOf(const ProposedVoucher& voucher);

// The last day of the operated period: the date proposals carry, so their period parts are
// the operated period's.
QDate PeriodEndDate(ReportKind kind, const CurrentPeriod& period);

// Writes the voucher as a new numbered voucher in one transaction; its number.
Result<QString> SaveProposedVoucher(QSqlDatabase db, const ProposedVoucher& voucher);

}  // namespace kq
