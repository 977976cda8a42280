#pragma once
// Statements prepared once per connection and kept while the connection lives. On a server,
// preparing and releasing a statement are round trips of their own: a statement that every
// consolidation run sends is prepared on its first use only.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include "env/result.h"

namespace kq {

// A kept statement that has run: its rows are read through it, and released when it goes.
class KeptQuery {
 public:
  explicit KeptQuery(QSqlQuery& query) : query_(&query) {}
  KeptQuery(KeptQuery&& other) noexcept : query_(std::exchange(other.query_, nullptr)) {}
  KeptQuery& operator=(KeptQuery&&) = delete;
  ~KeptQuery() {
    if (query_ != nullptr) query_->finish();
  }
  QSqlQuery& operator*() const { return *query_; }
  QSqlQuery* operator->() const { return query_; }

 private:
  QSqlQuery* query_;
};

// Runs the kept statement `sql` (macros translated) of `db` with `values` bound in order;
// forward only, decimals as exact texts. The failure's message is OpenOrExec's.
Result<KeptQuery> RunKeptStatement(QSqlDatabase db, const QString& sql, const QVariantList& values,
                                   bool execute = false);

}  // namespace kq
