/*
 * Caches prepared queries per connection, keyed by their macro-translated text, in a Statements
 * object held as a driver property. RunKeptStatement() prepares a text on its first use, then
 * binds and runs the cached query and returns a KeptQuery over it. Each text has one query object,
 * so the rows of one run must be read before that text runs again.
 */
#include "env/kept_statements.h"

#include <QSqlDriver>
#include <QSqlError>
#include <map>
#include <memory>

#include "env/database.h"
#include "env/macros.h"

namespace kq {
namespace {

// The statements of one connection, held by its driver (a property), so that they go when the
// connection is removed.
struct Statements {
  const void* session = nullptr;  // the driver's handle they were prepared on
  std::map<QString, std::unique_ptr<QSqlQuery>> bySql;
};

constexpr char kProperty[] = "kqKeptStatements";

const void* SessionOf(const QSqlDriver& driver) {
  const QVariant handle = driver.handle();
  // The handle holds the driver's native connection pointer; a different pointer means a different
  // session. It is null when there is no valid handle.
  return handle.isValid() ? *static_cast<const void* const*>(handle.constData()) : nullptr;
}

Statements& StatementsOf(QSqlDriver& driver) {
  auto statements = driver.property(kProperty).value<std::shared_ptr<Statements>>();
  if (!statements) {
    statements = std::make_shared<Statements>();
    driver.setProperty(kProperty, QVariant::fromValue(statements));
  }
  // Reopened: the server no longer knows the old statements.
  if (statements->session != SessionOf(driver)) {
    statements->bySql.clear();
    statements->session = SessionOf(driver);
  }
  return *statements;
}

}  // namespace

Result<KeptQuery> RunKeptStatement(QSqlDatabase db, const QString& sql, const QVariantList& values, bool execute) {
  QSqlDriver* driver = db.driver();
  if (driver == nullptr || !driver->isOpen()) {
    QSqlQuery query(db);
    // A closed connection has nothing to keep: a one-off query yields OpenOrExec's failure text.
    return Failure(OpenOrExec(query, sql, execute ? QueryMode::Execute : QueryMode::Open, values).error());
  }
  const QString translated = TranslateMacros(sql);
  std::map<QString, std::unique_ptr<QSqlQuery>>& kept = StatementsOf(*driver).bySql;
  auto found = kept.find(translated);
  if (found == kept.end()) {
    auto query = std::make_unique<QSqlQuery>(db);
    query->setForwardOnly(true);
    query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A statement that fails to prepare is not kept, so the next call prepares it again.
    if (!query->prepare(translated))
      return Failure(StatementErrorText(*query, translated, execute, query->lastError().text()));
    found = kept.emplace(translated, std::move(query)).first;
  }
  QSqlQuery& query = *found->second;
  for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
  if (!query.exec()) {
    const QString message = query.lastError().text();
    // finish() releases the failed run's results so the kept statement can run again.
    query.finish();
    return Failure(StatementErrorText(query, translated, execute, message));
  }
  return KeptQuery(query);
}

}  // namespace kq
