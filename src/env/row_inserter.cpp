/*
 * Sends queued rows to one table in one of two ways. Where the dialect gives a single statement,
 * every row waits until finish() and goes as one bound value. Otherwise add() runs a statement
 * each time a full chunk of rowsPerStatement_ rows is queued, and finish() runs one sized to the
 * rows left over. The chunk statement is kept in full_ and reused. Call finish() last, or the rows
 * still queued are never inserted.
 */
#include "env/row_inserter.h"

#include <QSqlError>

#include "env/kept_statements.h"
#include "env/report_db_dialect.h"

namespace kq {

RowInserter::RowInserter(QSqlDatabase db, const QString& table, const QStringList& columns)
    : db_(db),
      columns_(columns),
      oneStatement_(ReportDbDialect::Of(db).insertRowsSql(table, columns)),
      head_(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")))),
      rowsPerStatement_(ReportDbDialect::Of(db).rowsPerInsert()) {}

Result<> RowInserter::add(const QVariantList& values) {
  Q_ASSERT(values.size() == columns_.size());
  queued_ += values;
  // With a single statement nothing runs here. Otherwise, with 3 columns and 2 rows per statement,
  // the second row brings queued_ to 6 values and triggers a flush; with 1 row per statement every
  // add runs one.
  if (oneStatement_ || queued_.size() < columns_.size() * rowsPerStatement_) return {};
  return flush(full_, rowsPerStatement_);
}

Result<> RowInserter::finish() {
  if (queued_.isEmpty()) return {};
  if (oneStatement_) {
    const QString rows = ReportDbDialect::Of(db_).insertRowsValue(columns_, queued_);
    queued_.clear();
    if (Result<KeptQuery> inserted = RunKeptStatement(db_, *oneStatement_, {rows}, true); !inserted)
      return Failure(inserted.error());
    return {};
  }
  // This statement is sized to the remainder and never kept: 3 leftover values of 3 columns make
  // one row.
  std::optional<QSqlQuery> rest;
  return flush(rest, queued_.size() / columns_.size());
}

Result<> RowInserter::flush(std::optional<QSqlQuery>& statement, qsizetype rows) {
  if (!statement) {
    // For 3 columns this is "(?, ?, ?)", repeated once per row after head_.
    const QString tuple = QStringLiteral("(?") + QStringLiteral(", ?").repeated(columns_.size() - 1) + u')';
    QStringList tuples;
    for (qsizetype i = 0; i < rows; ++i) tuples << tuple;
    statement.emplace(db_);
    if (!statement->prepare(head_ + tuples.join(QStringLiteral(", ")))) {
      Failure failure(statement->lastError().text());
      // A statement that failed to prepare is not kept, so the next call prepares it again.
      statement.reset();
      return failure;
    }
  }
  for (qsizetype i = 0; i < queued_.size(); ++i) statement->bindValue(int(i), queued_[i]);
  // The queue is emptied before exec, so a failed statement's rows are not sent again.
  queued_.clear();
  if (!statement->exec()) return Failure(statement->lastError().text());
  return {};
}

}  // namespace kq
