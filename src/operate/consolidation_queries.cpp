/*
 * Reads what a consolidation run needs from the report database and combines it.
 * ReadConsolidationItems gives the item mappings. ReadMemberSums and ReadMemberSumsOfUnits sum the
 * base report's item cells over member units. EliminationTotals gathers per-item debit and credit
 * voucher sums, and EliminatedValue applies those totals to a summed figure. Every cell id used as
 * a key passes through CellIdKey, so " b5" and "B5" meet. The unit-list variants bind long lists
 * in kUnitListSlice slices and merge what each slice returns.
 */
#include "operate/consolidation_queries.h"

#include <QSqlQuery>

#include "env/database.h"
#include "env/kept_statements.h"
#include "schema/tables.h"
#include "schema/units.h"

namespace kq {
namespace {

// Rows of (item, direction, amount) from TBB_DXPZ added to the debit or credit totals.
void AddVoucherTotals(QSqlQuery& query, QHash<QString, Amount>& debits, QHash<QString, Amount>& credits) {
  // A NULL or unreadable sum counts as 0. Any direction other than the debit code lands in
  // credits; the statements already restrict FPZ_FX to '1' and '2'.
  while (query.next()) {
    const Amount sum = AmountFromVariant(query.value(2)).value_or(0);
    const bool debit = query.value(1).toString().trimmed() == QLatin1String(kVoucherDebit);
    (debit ? debits : credits)[CellIdKey(query.value(0).toString())] += sum;
  }
}

}  // namespace

// Example: " b5 " becomes "B5".
QString CellIdKey(const QString& cellId) { return cellId.trimmed().toUpper(); }

Result<std::vector<ItemMapping>> ReadConsolidationItems(QSqlDatabase db, const QString& report) {
  const Result<KeptQuery> run = RunKeptStatement(
      db, QStringLiteral("SELECT FITEM_SID, FITEM_DID, FITEM_DXFS FROM TBB_ITEM WHERE FHBB_NO = ? ORDER BY FITEM_SID"),
      {report});
  // A failing statement is passed on as a failure, while a report with no items gives an empty
  // vector.
  if (!run) return Failure(run.error());
  QSqlQuery& query = **run;
  std::vector<ItemMapping> items;
  while (query.next()) {
    items.push_back({query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                     query.value(2).toString().trimmed()});
  }
  return items;
}

// A failing statement gives an empty map rather than an error, so callers cannot tell it from a
// report without cells.
QHash<QString, CellPos> ReadCellPositions(QSqlDatabase db, const QString& report) {
  QHash<QString, CellPos> positions;
  const Result<KeptQuery> run = RunKeptStatement(
      db, QStringLiteral("SELECT FHCELL_ID, FHCELL_RNO, FHCELL_CNO FROM TBB_HCELL WHERE FHBB_NO = ?"), {report});
  if (!run) return positions;
  QSqlQuery& query = **run;
  while (query.next()) {
    const QString key = CellIdKey(query.value(0).toString());
    // Where a cell id repeats after CellIdKey, the first row read keeps its position.
    if (positions.contains(key)) continue;
    // Row and column numbers are read as doubles and rounded, so 4.0 and 3.9999 both become 4.
    positions.insert(key, {qRound(query.value(1).toDouble()), qRound(query.value(2).toDouble())});
  }
  return positions;
}

// Placeholders are added in the same order as their values, year first. An annual report binds one
// value. A monthly report binds two: "Y = ? AND M = ?". Ten-day and daily reports bind three.
BoundSql PeriodCondition(ReportKind kind, const PeriodKey& key, const QString& yearColumn, const QString& monthColumn,
                         const QString& dayColumn) {
  BoundSql condition{yearColumn + QStringLiteral(" = ?"), {key.year}};
  if (kind == ReportKind::Annual) return condition;
  condition.sql += QStringLiteral(" AND ") + monthColumn + QStringLiteral(" = ?");
  condition.values << key.month;
  if (kind != ReportKind::TenDay && kind != ReportKind::Daily) return condition;
  condition.sql += QStringLiteral(" AND ") + dayColumn + QStringLiteral(" = ?");
  condition.values << key.day;
  return condition;
}

std::vector<MemberSum> ReadMemberSums(QSqlDatabase db, const QString& report, const QString& baseReport,
                                      const QString& unit, const PeriodKey& key, QString& error) {
  std::vector<MemberSum> sums;
  const std::optional<BoundSql> members = MemberUnitCondition(QStringLiteral("FDW_NO"), unit, UnitTag(db, unit),
                                                              MemberPurpose::Summation, ReportDbDialect::Of(db));
  // With no member condition the result is empty and `error` is left untouched.
  if (!members) return sums;
  // The values follow the placeholders in order: FBB_NO, FHBB_NO, year, month, day, then the
  // member condition substituted at %1.
  QVariantList values{baseReport, report, key.year, key.month, key.day};
  values += members->values;
  const Result<KeptQuery> run =
      RunKeptStatement(db,
                       QStringLiteral("SELECT FCELL_ID, SUM(FDATA_VALUE) FROM TBB_DATA WHERE FBB_NO = ?"
                                      " AND FCELL_ID IN (SELECT FITEM_DID FROM TBB_ITEM WHERE FHBB_NO = ?)"
                                      " AND FDATA_YEAR = ? AND FDATA_MON = ? AND FDATA_DAY = ?"
                                      " AND %1 GROUP BY FCELL_ID")
                           .arg(members->sql),
                       values);
  error = run.error();
  if (!run) return sums;
  // Zero rows add nothing and zero sums are dropped here: no per-row test of the value.
  QSqlQuery& query = **run;
  while (query.next()) {
    const Amount sum = AmountFromVariant(query.value(1)).value_or(0);
    if (sum != 0) sums.push_back({query.value(0).toString().trimmed(), sum});
  }
  return sums;
}

EliminationTotals EliminationTotals::Read(QSqlDatabase db, const QString& report, const QString& unit, ReportKind kind,
                                          const PeriodKey& key) {
  EliminationTotals totals;
  // Elimination purpose: the units whose vouchers count may differ from the units summed.
  const std::optional<BoundSql> members = MemberUnitCondition(QStringLiteral("FDW_NO"), unit, UnitTag(db, unit),
                                                              MemberPurpose::Elimination, ReportDbDialect::Of(db));
  // No member condition, or a failed statement at 161, yields empty totals, so every
  // EliminationTotal then reads 0.
  if (!members) return totals;
  const BoundSql period = PeriodCondition(kind, key, QStringLiteral("FPZ_YEAR"), QStringLiteral("FPZ_MON"),
                                          QStringLiteral("FPZ_DAY"));
  // The order matches the statement: FHBB_NO, then the member condition at %1, then the period at
  // %2.
  QVariantList values{report};
  values += members->values;
  values += period.values;
  const Result<KeptQuery> run =
      RunKeptStatement(db,
                       QStringLiteral("SELECT FITEM_SID, FPZ_FX, SUM(FPZ_AMT) FROM TBB_DXPZ WHERE FHBB_NO = ? AND %1"
                                      " AND %2 AND FPZ_FX IN ('1', '2') GROUP BY FITEM_SID, FPZ_FX")
                           .arg(members->sql, period.sql),
                       values);
  if (!run) return totals;
  AddVoucherTotals(**run, totals.debits_, totals.credits_);
  return totals;
}

Amount EliminationTotals::EliminationTotal(const QString& item, const QString& direction) const {
  // Any direction other than the debit code reads the credit totals.
  const QHash<QString, Amount>& totals = direction == QLatin1String(kVoucherDebit) ? debits_ : credits_;
  return totals.value(CellIdKey(item), 0);
}

// Example: summed 100, debit 30, credit 10 gives 120 for mode "1" and 80 for mode "2".
Amount EliminatedValue(const QString& direction, Amount summed, Amount debit, Amount credit) {
  if (direction == QLatin1String(kItemAddDebit)) return summed + debit - credit;
  if (direction == QLatin1String(kItemAddCredit)) return summed - debit + credit;
  return summed;
}

// A slice of three codes gives "FDW_NO IN (?, ?, ?)" with three bound values. The loops below call
// it only with non-empty slices.
BoundSql UnitListCondition(const QString& column, const QStringList& units) {
  BoundSql condition{column + QStringLiteral(" IN ("), {}};
  for (qsizetype i = 0; i < units.size(); ++i) {
    condition.sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    condition.values << units[i];
  }
  condition.sql += u')';
  return condition;
}

std::vector<MemberSum> ReadMemberSumsOfUnits(QSqlDatabase db, const QString& report, const QString& baseReport,
                                             const QStringList& units, const PeriodKey& key, QString& error) {
  // One cell can come back from several slices, so its sums are merged here. `order` keeps the
  // cell's first appearance across slices.
  QHash<QString, Amount> totals;
  QStringList order;
  // Example: 1200 units are read in three statements, covering units 0–499, 500–999 and 1000–1199.
  for (qsizetype from = 0; from < units.size(); from += kUnitListSlice) {
    const BoundSql members = UnitListCondition(QStringLiteral("FDW_NO"), units.mid(from, kUnitListSlice));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // High precision hands numeric sums over without a double conversion, so AmountFromVariant
    // sees the exact value.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const Result<> run = OpenOrExec(
        query,
        QStringLiteral("SELECT FCELL_ID, SUM(FDATA_VALUE) FROM TBB_DATA WHERE FBB_NO = ?"
                       " AND FCELL_ID IN (SELECT FITEM_DID FROM TBB_ITEM WHERE FHBB_NO = ?)"
                       " AND FDATA_YEAR = ? AND FDATA_MON = ? AND FDATA_DAY = ?"
                       " AND %1 GROUP BY FCELL_ID")
            .arg(members.sql),
        QueryMode::Open, QVariantList{baseReport, report, key.year, key.month, key.day} + members.values);
    error = run.error();
    // A failing slice discards the sums of earlier slices and returns nothing, with `error` set.
    if (!run) return {};
    while (query.next()) {
      const QString cell = query.value(0).toString().trimmed();
      if (!totals.contains(cell)) order << cell;
      totals[cell] += AmountFromVariant(query.value(1)).value_or(0);
    }
  }
  std::vector<MemberSum> sums;
  // Zero sums are dropped only after merging, so +5 in one slice and −5 in another cancel out and
  // leave the cell out.
  for (const QString& cell : order) {
    if (totals.value(cell) != 0) sums.push_back({cell, totals.value(cell)});
  }
  return sums;
}

EliminationTotals EliminationTotals::ReadForUnits(QSqlDatabase db, const QString& report, const QStringList& units,
                                                  ReportKind kind, const PeriodKey& key) {
  EliminationTotals totals;
  const BoundSql period = PeriodCondition(kind, key, QStringLiteral("FPZ_YEAR"), QStringLiteral("FPZ_MON"),
                                          QStringLiteral("FPZ_DAY"));
  // An empty unit list runs no statement and gives empty totals.
  for (qsizetype from = 0; from < units.size(); from += kUnitListSlice) {
    const BoundSql members = UnitListCondition(QStringLiteral("FDW_NO"), units.mid(from, kUnitListSlice));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A failing slice returns the totals of the slices already read, without reporting an error.
    if (!OpenOrExec(query,
                    QStringLiteral("SELECT FITEM_SID, FPZ_FX, SUM(FPZ_AMT) FROM TBB_DXPZ WHERE FHBB_NO = ? AND %1"
                                   " AND %2 AND FPZ_FX IN ('1', '2') GROUP BY FITEM_SID, FPZ_FX")
                        .arg(members.sql, period.sql),
                    QueryMode::Open, QVariantList{report} + members.values + period.values)
             .ok())
      return totals;
    // Totals accumulate with +=, so an item found in several slices adds up across them.
    AddVoucherTotals(query, totals.debits_, totals.credits_);
  }
  return totals;
}

}  // namespace kq
