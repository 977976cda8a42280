#pragma once
// What a consolidation run reads from the report database: the report's items and cell
// positions, the member units' sums of the base report and the elimination totals. Each is
// one statement per run; every value is bound.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

#include "calc/period_kind.h"
#include "env/bound_sql.h"
#include "env/result.h"
#include "operate/amount.h"
#include "sheet/cell_range.h"

namespace kq {

// A TBB_ITEM row: the consolidated cell, the base cell summed into it, the elimination mode.
struct ItemMapping {
  QString cell;       // FITEM_SID
  QString baseCell;   // FITEM_DID
  QString direction;  // FITEM_DXFS
};

// Ordered by FITEM_SID; empty when the report has none.
Result<std::vector<ItemMapping>> ReadConsolidationItems(QSqlDatabase db, const QString& report);

// Cell ids are compared without regard to case or padding.
QString CellIdKey(const QString& cellId);

// FHCELL_RNO and FHCELL_CNO of every cell of the report, by CellIdKey.
QHash<QString, CellPos> ReadCellPositions(QSqlDatabase db, const QString& report);

// Condition on the period fields of a data table for the operated period: the year for an
// annual report, the month field too for monthly, quarterly and weekly reports, the day
// field too for ten-day and daily reports.
BoundSql PeriodCondition(ReportKind kind, const PeriodKey& key, const QString& yearColumn, const QString& monthColumn,
                         const QString& dayColumn);

struct MemberSum {
  QString baseCell;  // FCELL_ID
  Amount sum = 0;
};

// The sums over the member units of `unit` (by its tag) of the base report's cells that the
// report's items name, for the period key; cells whose sum is 0 are left out. Sets `error`
// when the statement fails.
std::vector<MemberSum> ReadMemberSums(QSqlDatabase db, const QString& report, const QString& baseReport,
                                      const QString& unit, const PeriodKey& key, QString& error);

// The same sums over the units listed, whatever their tags.
std::vector<MemberSum> ReadMemberSumsOfUnits(QSqlDatabase db, const QString& report, const QString& baseReport,
                                             const QStringList& units, const PeriodKey& key, QString& error);

// A condition "column IN (?, ...)" over a slice of codes: lists are bound in slices that
// every database takes.
inline constexpr int kUnitListSlice = 500;
BoundSql UnitListCondition(const QString& column, const QStringList& units);

// Debit and credit totals of the vouchers of every item of the report for the units of
// `unit` and the operated period, read in one grouped statement.
class EliminationTotals {
 public:
  static EliminationTotals Read(QSqlDatabase db, const QString& report, const QString& unit, ReportKind kind,
                                const PeriodKey& key);
  // The same for the vouchers of the units listed, whatever their tags (none: no totals).
  static EliminationTotals ReadForUnits(QSqlDatabase db, const QString& report, const QStringList& units,
                                        ReportKind kind, const PeriodKey& key);
  // Direction "1" debits, "2" credits; 0 when nothing matched.
  Amount EliminationTotal(const QString& item, const QString& direction) const;

 private:
  QHash<QString, Amount> debits_;
  QHash<QString, Amount> credits_;
};

// The consolidated figure of an item: "1" adds debits and subtracts credits, "2" the reverse,
// any other mode keeps the summed value.
Amount EliminatedValue(const QString& direction, Amount summed, Amount debit, Amount credit);

}  // namespace kq
