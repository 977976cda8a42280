#pragma once
// Inserts many rows of bound values into one table: all of them in one kept statement where
// the product takes the rows as one value, else several rows per statement where it takes
// multi-row VALUES. On a server every statement is a round trip.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "env/result.h"

namespace kq {

class RowInserter {
 public:
  RowInserter(QSqlDatabase db, const QString& table, const QStringList& columns);

  // Queues one row (one value per column); runs a statement when enough rows are queued for
  // a multi-row VALUES list. A failure holds the error text of that statement.
  Result<> add(const QVariantList& values);
  // Runs what is still queued.
  Result<> finish();

 private:
  Result<> flush(std::optional<QSqlQuery>& statement, qsizetype rows);

  QSqlDatabase db_;
  QStringList columns_;
  std::optional<QString> oneStatement_;  // every row at once (ReportDbDialect::insertRowsSql)
  QString head_;
  qsizetype rowsPerStatement_;
  QVariantList queued_;
  std::optional<QSqlQuery> full_;  // prepared once for a whole chunk of rows
};

}  // namespace kq
