#include "env/row_inserter.h"

#include <QSqlError>

#include "env/report_db_dialect.h"

namespace kq {

RowInserter::RowInserter(QSqlDatabase db, const QString& table, const QStringList& columns)
    : db_(db),
      head_(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")))),
      columns_(columns.size()),
      rowsPerStatement_(ReportDbDialect::Of(db).rowsPerInsert()) {}

QString RowInserter::add(const QVariantList& values) {
  Q_ASSERT(values.size() == columns_);
  queued_ += values;
  if (queued_.size() < columns_ * rowsPerStatement_) return {};
  return flush(full_, rowsPerStatement_);
}

QString RowInserter::finish() {
  if (queued_.isEmpty()) return {};
  std::optional<QSqlQuery> rest;
  return flush(rest, queued_.size() / columns_);
}

QString RowInserter::flush(std::optional<QSqlQuery>& statement, qsizetype rows) {
  if (!statement) {
    const QString tuple = QStringLiteral("(?") + QStringLiteral(", ?").repeated(columns_ - 1) + u')';
    QStringList tuples;
    for (qsizetype i = 0; i < rows; ++i) tuples << tuple;
    statement.emplace(db_);
    if (!statement->prepare(head_ + tuples.join(QStringLiteral(", ")))) {
      const QString error = statement->lastError().text();
      statement.reset();
      return error;
    }
  }
  for (qsizetype i = 0; i < queued_.size(); ++i) statement->bindValue(int(i), queued_[i]);
  queued_.clear();
  return statement->exec() ? QString() : statement->lastError().text();
}

}  // namespace kq
