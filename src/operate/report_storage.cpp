/*
 * Reads and writes a report's stored figures in TBB_HDATA and the work rows of a consolidation run
 * in TBB_HDATA2. Amounts are bound as the text of AmountToText, and missing amounts or texts as
 * null strings. ReplaceStoredFigures and ReplaceWorkRows delete and then insert through a
 * RowInserter inside their own Transaction, and commit only after every step has succeeded.
 * ReplaceStoredFigures first takes a named lock through LockStoredRows. DeleteConsolidatedRows and
 * InsertSummedRows run on the connection as it stands.
 */
#include "operate/report_storage.h"

#include <QSqlError>
#include <QSqlQuery>

#include "env/database.h"
#include "env/kept_statements.h"
#include "env/row_inserter.h"
#include "operate/consolidation_queries.h"

namespace kq {

namespace {

QVariant AmountBinding(Amount amount) { return AmountToText(amount); }
// ExecQuery's text for a failed statement.
QString ExecQueryFailure(const QString& sql) { return QStringLiteral("执行语句失败！") + sql; }
// A null QVariant that still carries the QString type, so the bound column is NULL.
QVariant NullAmount() { return QVariant(QMetaType::fromType<QString>()); }
QVariant OptionalText(const std::optional<QString>& text) {
  return text ? QVariant(*text) : QVariant(QMetaType::fromType<QString>());
}

// The year alone, then "-MM" and "-DD" only for parts above zero: month 3 with day 0 gives the
// year followed by "-03".
QString PeriodKeyText(const PeriodKey& key) {
  QString text = QString::number(key.year);
  if (key.month > 0) text += QStringLiteral("-%1").arg(key.month, 2, 10, QLatin1Char('0'));
  if (key.day > 0) text += QStringLiteral("-%1").arg(key.day, 2, 10, QLatin1Char('0'));
  return text;
}

}  // namespace

Result<> LockStoredRows(Transaction& transaction, const QString& report, const QString& unit, const PeriodKey& key) {
  // Table, report, unit and the three period parts joined by "|", so only saves of the same
  // report, unit and period contend for one key.
  const QString lockKey =
      QStringLiteral("TBB_HDATA|%1|%2|%3|%4|%5").arg(report, unit).arg(key.year).arg(key.month).arg(key.day);
  // A lock timeout gets a message naming the report, unit and period; any other failure, including
  // a transaction that never began, gets the transaction's error text.
  if (transaction.begun() && transaction.lockKey(lockKey)) return {};
  if (!IsLockTimeout(transaction.error())) return Failure(transaction.error().text());
  return Failure(LockTimeoutMessage(QStringLiteral("报表[ %1 ]单位[ %2 ]期间[ %3 ]的数据")
                                        .arg(report, unit, PeriodKeyText(key))));
}

std::vector<StoredFigure> ReadStoredFigures(QSqlDatabase db, const QString& report, const QString& unit,
                                            const PeriodKey& key, QString& error) {
  std::vector<StoredFigure> figures;
  const Result<KeptQuery> run = RunKeptStatement(
      db,
      QStringLiteral(
          "SELECT TBB_HDATA.FHDATA_EXPRE, TBB_HDATA.FHDATA_TEXT, TBB_HDATA.FHDATA_VALUE, TBB_HCELL.FHCELL_RNO,"
          " TBB_HCELL.FHCELL_CNO FROM TBB_HDATA LEFT OUTER JOIN TBB_HCELL ON (TBB_HDATA.FHBB_NO = TBB_HCELL.FHBB_NO)"
          " AND (TBB_HDATA.FHCELL_ID = TBB_HCELL.FHCELL_ID) WHERE TBB_HDATA.FHDW_NO = ? AND TBB_HDATA.FHBB_NO = ?"
          " AND TBB_HDATA.FHDATA_YEAR = ? AND TBB_HDATA.FHDATA_MON = ? AND TBB_HDATA.FHDATA_DAY = ?"),
      {unit, report, key.year, key.month, key.day});
  // The run's error text is handed back in every case; on failure the empty vector is returned.
  error = run.error();
  if (!run) return figures;
  QSqlQuery& query = **run;
  while (query.next()) {
    // The outer join gives a null row or column when the cell id is not in TBB_HCELL; such a
    // figure has no place on the sheet and is skipped.
    if (query.value(3).isNull() || query.value(4).isNull()) continue;
    StoredFigure figure;
    figure.formula = query.value(0).toString();
    figure.text = query.value(1).toString();
    figure.value = AmountFromVariant(query.value(2));
    // Rows with no formula, no text and no stored value are dropped.
    if (figure.formula.isEmpty() && figure.text.isEmpty() && !figure.value) continue;
    // Positions are read as numbers and rounded to the nearest whole cell.
    figure.row = qRound(query.value(3).toDouble());
    figure.col = qRound(query.value(4).toDouble());
    figures.push_back(figure);
  }
  return figures;
}

QString DeleteConsolidatedRows(QSqlDatabase db, const QString& report, const QString& unit, ReportKind kind,
                               const PeriodKey& key) {
  // The period clause and its bound values come from PeriodCondition for the report's kind, unlike
  // the exact year, month and day match of ReplaceStoredFigures.
  const BoundSql period =
      PeriodCondition(kind, key, QStringLiteral("FHDATA_YEAR"), QStringLiteral("FHDATA_MON"), QStringLiteral("FHDATA_DAY"));
  const QString sql = QStringLiteral("DELETE FROM TBB_HDATA WHERE FHBB_NO = ? AND FHDW_NO = ? AND ") + period.sql;
  // On failure the caller gets the generic message with the SQL text, not the database's error.
  return RunKeptStatement(db, sql, QVariantList{report, unit} + period.values, true) ? QString()
                                                                                     : ExecQueryFailure(sql);
}

QString InsertSummedRows(QSqlDatabase db, const QString& report, const QString& unit, const PeriodKey& key,
                         const std::vector<SummedRow>& rows) {
  // Of the amount columns, only FHDATA_HVALUE is written here.
  RowInserter insert(db, QStringLiteral("TBB_HDATA"),
                     {"FHBB_NO", "FHCELL_ID", "FHDW_NO", "FHDATA_HVALUE", "FHDATA_YEAR", "FHDATA_MON", "FHDATA_DAY"});
  for (const SummedRow& row : rows) {
    const QString error = insert.add({report, row.cellId, unit, AmountBinding(row.summed), key.year, key.month, key.day}).error();
    // The loop returns at the first row the inserter refuses; otherwise the result of finish
    // decides.
    if (!error.isEmpty()) return error;
  }
  return insert.finish().error();
}

QString ReplaceWorkRows(QSqlDatabase db, const QString& report, const QString& unit, int year, int month, int day,
                        const std::vector<WorkRow>& rows) {
  Transaction transaction(db);
  if (!transaction.begun()) return transaction.error().text();
  QSqlQuery clear(db);
  // The whole work table is emptied, not just this report and unit, so it holds only the last
  // run's rows.
  if (const QString error = ExecQuery(clear, QStringLiteral("DELETE FROM TBB_HDATA2")).error(); !error.isEmpty()) return error;
  RowInserter insert(db, QStringLiteral("TBB_HDATA2"),
                     {"FHBB_NO", "FHCELL_ID", "FHDW_NO", "FHDATA_YEAR", "FHDATA_MON", "FHDATA_DAY", "FHDATA_JVALUE",
                      "FHDATA_DVALUE", "FHDATA_HVALUE", "FHCELL_RNO", "FHCELL_CNO"});
  for (const WorkRow& row : rows) {
    const QString error = insert.add({report, row.cellId, unit, year, month, day, AmountBinding(row.debit),
                                      AmountBinding(row.credit), AmountBinding(row.summed), row.row, row.col}).error();
    if (!error.isEmpty()) return error;
  }
  if (const QString error = insert.finish().error(); !error.isEmpty()) return error;
  // A failed commit is reported with the connection's last error.
  return transaction.commit() ? QString() : db.lastError().text();
}

QHash<QString, WorkRow> ReadWorkRows(QSqlDatabase db, const QString& report, const QString& unit) {
  QHash<QString, WorkRow> rows;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // High precision makes numeric columns arrive as strings, so AmountFromVariant gets exact
  // decimals.
  query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  // A statement that cannot run gives an empty hash, the same as a table with no rows.
  if (!OpenOrExec(query,
                  QStringLiteral("SELECT FHCELL_ID, FHDATA_JVALUE, FHDATA_DVALUE, FHDATA_HVALUE, FHCELL_RNO, FHCELL_CNO"
                                 " FROM TBB_HDATA2 WHERE FHBB_NO = ? AND FHDW_NO = ?"),
                  QueryMode::Open, {report, unit})
           .ok())
    return rows;
  while (query.next()) {
    WorkRow row;
    // Ids are trimmed and keyed by CellIdKey so they match item cell lookups; a repeated id
    // replaces the earlier row.
    row.cellId = query.value(0).toString().trimmed();
    // Null amounts read as 0.
    row.debit = AmountFromVariant(query.value(1)).value_or(0);
    row.credit = AmountFromVariant(query.value(2)).value_or(0);
    row.summed = AmountFromVariant(query.value(3)).value_or(0);
    row.row = qRound(query.value(4).toDouble());
    row.col = qRound(query.value(5).toDouble());
    rows.insert(CellIdKey(row.cellId), row);
  }
  return rows;
}

Result<> ReplaceStoredFigures(QSqlDatabase db, const QString& report, const QString& unit, const PeriodKey& key,
                              const std::vector<SavedFigure>& figures) {
  Transaction transaction(db);
  // The lock is taken inside the same transaction before anything is deleted, so no two saves of
  // one period interleave their delete and insert.
  if (Result<> locked = LockStoredRows(transaction, report, unit, key); !locked) return locked;
  const QString remove = QStringLiteral(
      "DELETE FROM TBB_HDATA WHERE FHBB_NO = ? AND FHDW_NO = ? AND FHDATA_YEAR = ? AND FHDATA_MON = ? AND"
      " FHDATA_DAY = ?");
  if (Result<KeptQuery> removed = RunKeptStatement(db, remove, {report, unit, key.year, key.month, key.day}, true);
      !removed)
    return Failure(removed.error());
  RowInserter insert(db, QStringLiteral("TBB_HDATA"),
                     {"FHBB_NO", "FHCELL_ID", "FHDW_NO", "FHDATA_YEAR", "FHDATA_MON", "FHDATA_DAY", "FHDATA_VALUE",
                      "FHDATA_TEXT", "FHDATA_EXPRE", "FHDATA_JVALUE", "FHDATA_DVALUE", "FHDATA_HVALUE"});
  for (const SavedFigure& figure : figures) {
    Result<> added = insert.add(
        {report, figure.cellId, unit, key.year, key.month, key.day, AmountBinding(figure.value),
         OptionalText(figure.text), OptionalText(figure.formula),
         figure.work ? AmountBinding(figure.work->debit) : NullAmount(),
         figure.work ? AmountBinding(figure.work->credit) : NullAmount(),
         figure.work ? AmountBinding(figure.work->summed) : NullAmount()});
    if (!added) return added;
  }
  if (Result<> finished = insert.finish(); !finished) return finished;
  // Nothing of the delete or the inserts counts as saved until this commit succeeds.
  if (!transaction.commit()) return Failure(transaction.error().text());
  return {};
}

}  // namespace kq
