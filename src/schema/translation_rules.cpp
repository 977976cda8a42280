/*
 * Reads and stores a consolidated report's translation set-up: the default rule and difference
 * item from TBB_ZSBB, the per-item rules from TBB_ZSGZ and the report's consolidation items from
 * TBB_ITEM. Reading falls back to a rule guessed from the base report's name when no default is
 * stored. Storing deletes the report's rows in both tables and writes them again inside one
 * Transaction, so each table's rows are replaced as a whole.
 */
#include "schema/translation_rules.h"

#include <QSqlError>
#include <QSqlQuery>

#include "env/database.h"
#include "env/kept_statements.h"

namespace kq {

namespace {

// Finds the base report's name through TBB_HDBF and TBB_DBF. A failed query, or a report with no
// base row, gets the closing rule.
QString GuessedRule(QSqlDatabase db, const QString& report) {
  const Result<KeptQuery> run = RunKeptStatement(
      db, QStringLiteral("SELECT D.FBB_NAME FROM TBB_HDBF H JOIN TBB_DBF D ON D.FBB_NO = H.FBB_NO WHERE H.FHBB_NO = ?"),
      {report});
  if (!run || !(*run)->next()) return QString::fromLatin1(kRuleClosing);
  const QString name = (*run)->value(0).toString();
  const bool income = name.contains(QStringLiteral("利润")) || name.contains(QStringLiteral("损益"));
  return QString::fromLatin1(income ? kRuleAverage : kRuleClosing);
}

}  // namespace

Result<TranslationSetup> ReadTranslationSetup(QSqlDatabase db, const QString& report) {
  TranslationSetup setup;
  {
    const Result<KeptQuery> run =
        RunKeptStatement(db, QStringLiteral("SELECT FZS_MRGZ, FZS_CEITEM FROM TBB_ZSBB WHERE FHBB_NO = ?"), {report});
    if (!run) return Failure(run.error());
    // Only the first row is used. Without a row, the default rule and the difference item stay
    // empty, and an empty difference item means none.
    if ((*run)->next()) {
      setup.defaultRule = (*run)->value(0).toString().trimmed();
      setup.differenceItem = (*run)->value(1).toString().trimmed();
    }
  }
  {
    const Result<KeptQuery> run =
        RunKeptStatement(db, QStringLiteral("SELECT FITEM_SID, FZS_GZ FROM TBB_ZSGZ WHERE FHBB_NO = ?"), {report});
    if (!run) return Failure(run.error());
    // QHash::insert replaces an existing entry, so an item listed twice keeps the rule of the
    // later row.
    while ((*run)->next())
      setup.itemRules.insert((*run)->value(0).toString().trimmed(), (*run)->value(1).toString().trimmed());
  }
  // This covers both a missing TBB_ZSBB row and a blank stored rule.
  if (setup.defaultRule.isEmpty()) setup.defaultRule = GuessedRule(db, report);
  return setup;
}

Result<std::vector<RuleItem>> ReadRuleItems(QSqlDatabase db, const QString& report) {
  const Result<KeptQuery> run = RunKeptStatement(
      db, QStringLiteral("SELECT FITEM_SID, FITEM_DID FROM TBB_ITEM WHERE FHBB_NO = ? ORDER BY FITEM_SID"), {report});
  if (!run) return Failure(run.error());
  std::vector<RuleItem> items;
  while ((*run)->next())
    items.push_back({(*run)->value(0).toString().trimmed(), (*run)->value(1).toString().trimmed()});
  return items;
}

Result<> StoreTranslationSetup(QSqlDatabase db, const QString& report, const TranslationSetup& setup) {
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  QSqlQuery query(db);
  // One QSqlQuery is prepared again for each statement, with values bound by position. The first
  // failure returns before the commit is reached.
  const auto run = [&](const QString& sql, const QVariantList& values) -> Result<> {
    if (!query.prepare(sql)) return Failure(query.lastError().text());
    for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
    if (!query.exec()) return Failure(query.lastError().text());
    return {};
  };
  // Both tables are emptied for the report first, so items absent from itemRules lose any stored
  // rule. An empty defaultRule is stored as it is and is guessed again on the next read.
  if (Result<> done = run(QStringLiteral("DELETE FROM TBB_ZSGZ WHERE FHBB_NO = ?"), {report}); !done) return done;
  if (Result<> done = run(QStringLiteral("DELETE FROM TBB_ZSBB WHERE FHBB_NO = ?"), {report}); !done) return done;
  if (Result<> done = run(QStringLiteral("INSERT INTO TBB_ZSBB (FHBB_NO, FZS_MRGZ, FZS_CEITEM) VALUES (?, ?, ?)"),
                          {report, setup.defaultRule, setup.differenceItem});
      !done)
    return done;
  for (auto it = setup.itemRules.cbegin(); it != setup.itemRules.cend(); ++it) {
    if (Result<> done = run(QStringLiteral("INSERT INTO TBB_ZSGZ (FHBB_NO, FITEM_SID, FZS_GZ) VALUES (?, ?, ?)"),
                            {report, it.key(), it.value()});
        !done)
      return done;
  }
  query.finish();
  if (!transaction.commit()) return Failure(transaction.error().text());
  return {};
}

}  // namespace kq
