#include "env/row_inserter.h"

#include <QSqlError>

#include "env/report_db_dialect.h"

namespace kq {

RowInserter::RowInserter(QSqlDatabase db, const QString& table, const QStringList& columns)
    : db_(db),
      head_(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")))),
      columns_(columns.size()),
      rowsPerStatement_(ReportDbDialect::Of(db).rowsPerInsert()) {}

Result<> RowInserter::add(const QVariantList& values) {
  Q_ASSERT(values.size() == columns_);
  queued_ += values;
  if (queued_.size() < columns_ * rowsPerStatement_) return {};
  return flush(full_, rowsPerStatement_);
}

Result<> RowInserter::finish() {
  if (queued_.isEmpty()) return {};
  std::optional<QSqlQuery> rest;
  return flush(rest, queued_.size() / columns_);
}

Result<> RowInserter::flush(std::optional<QSqlQuery>& statement, qsizetype rows) {
  if (!statement) {
    const QString tuple = QStringLiteral("(?") + QStringLiteral(", ?").repeated(columns_ - 1) + u')';
    QStringList tuples;
    for (qsizetype i = 0; i < rows; ++i) tuples << tuple;
    statement.emplace(db_);
    if (!statement->prepare(head_ + tuples.join(QStringLiteral(", ")))) {
      Failure failure(statement->lastError().text());
      statement.reset();
      return failure;
    }
  }
  for (qsizetype i = 0; i < queued_.size(); ++i) statement->bindValue(int(i), queued_[i]);
  queued_.clear();
  if (!statement->exec()) return Failure(statement->lastError().text());
  return {};
}

}  // namespace kq
