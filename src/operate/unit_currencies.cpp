/*
 * Reads and writes the group currency, each unit's own currency and the historical rates of a
 * report's items, all through RunKeptStatement. Each writer validates its input first and only
 * then runs its deletes and inserts inside InTransaction, so a validation failure writes nothing.
 * A unit's own currency row exists only where it differs from the group's. ReadUnitCurrencies
 * fills the gap with the group currency, and StoreGroupCurrency and StoreUnitCurrencies delete
 * rows that would equal it.
 */
#include "operate/unit_currencies.h"

#include <QRegularExpression>

#include "env/database.h"
#include "env/kept_statements.h"
#include "operate/currency_translation.h"
#include "operate/exchange_rates.h"
#include "operate/report_checks.h"

namespace kq {

namespace {

// Runs a statement for its effect only: the query is dropped and only a failure is passed on.
Result<> Run(QSqlDatabase db, const QString& sql, const QVariantList& values) {
  if (Result<KeptQuery> run = RunKeptStatement(db, sql, values, true); !run) return Failure(run.error());
  return {};
}

// Runs `write` in one transaction.
template <typename Write>
Result<> InTransaction(QSqlDatabase db, Write write) {
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  // A failing write returns its own error before commit is reached.
  if (Result<> written = write(); !written) return written;
  if (!transaction.commit()) return Failure(transaction.error().text());
  return {};
}

Result<> CheckItemKnown(QSqlDatabase db, const QString& report, const QString& item) {
  const Result<KeptQuery> run = RunKeptStatement(
      db, QStringLiteral("SELECT FITEM_SID FROM TBB_ITEM WHERE FHBB_NO = ? AND FITEM_SID = ?"), {report, item});
  if (!run) return Failure(run.error());
  // An empty result means the report has no such item.
  if (!(*run)->next()) return Failure(QStringLiteral("报表[ %1 ]没有项目“%2”").arg(report, item));
  return {};
}

}  // namespace

Result<QString> CheckedCurrency(const QString& text) {
  // Built once. The text is trimmed and upper-cased before matching, so " usd " gives "USD" while
  // "US" or "US1" fails.
  static const QRegularExpression code(QStringLiteral("^[A-Z]{3}$"));
  const QString upper = text.trimmed().toUpper();
  if (!code.match(upper).hasMatch()) return Failure(QStringLiteral("币种“%1”应为三个字母").arg(text.trimmed()));
  return upper;
}

Result<QString> ReadGroupCurrency(QSqlDatabase db) {
  // MAX yields one row even on an empty table; its null value becomes an empty string, so the
  // default is used.
  const Result<KeptQuery> run = RunKeptStatement(db, QStringLiteral("SELECT MAX(FJT_BZ) FROM TBB_JTBZ"), {});
  if (!run) return Failure(run.error());
  const QString stored = (*run)->next() ? (*run)->value(0).toString().trimmed() : QString();
  return stored.isEmpty() ? QString::fromLatin1(kDefaultGroupCurrency) : stored;
}

Result<> StoreGroupCurrency(QSqlDatabase db, const QString& currency) {
  const Result<QString> code = CheckedCurrency(currency);
  if (!code) return Failure(code.error());
  return InTransaction(db, [&]() -> Result<> {
    if (Result<> removed = Run(db, QStringLiteral("DELETE FROM TBB_JTBZ"), {}); !removed) return removed;
    if (Result<> added = Run(db, QStringLiteral("INSERT INTO TBB_JTBZ (FJT_BZ) VALUES (?)"), {*code}); !added)
      return added;
    // Units whose own row now equals the new group currency lose that row.
    return Run(db, QStringLiteral("DELETE FROM TBB_DWBZ WHERE FDW_BZ = ?"), {*code});
  });
}

Result<std::vector<UnitCurrency>> ReadUnitCurrencies(QSqlDatabase db) {
  const Result<QString> group = ReadGroupCurrency(db);
  if (!group) return Failure(group.error());
  const Result<KeptQuery> run = RunKeptStatement(
      db,
      QStringLiteral("SELECT D.FDW_NO, D.FDW_NAME, C.FDW_BZ FROM TBB_DW D LEFT JOIN TBB_DWBZ C ON C.FDW_NO = D.FDW_NO"
                     " ORDER BY D.FDW_NO"),
      {});
  if (!run) return Failure(run.error());
  std::vector<UnitCurrency> units;
  while ((*run)->next()) {
    const QString own = (*run)->value(2).toString().trimmed();
    // The LEFT JOIN gives an empty currency to units without a row; they report in the group's
    // currency and foreign is false.
    const QString currency = own.isEmpty() ? *group : own;
    units.push_back({(*run)->value(0).toString().trimmed(), (*run)->value(1).toString().trimmed(), currency,
                     currency != *group});
  }
  return units;
}

Result<> StoreUnitCurrency(QSqlDatabase db, const QString& unit, const QString& currency) {
  return StoreUnitCurrencies(db, {UnitCurrency{.unit = unit, .name = {}, .currency = currency}});
}

Result<> StoreUnitCurrencies(QSqlDatabase db, const std::vector<UnitCurrency>& units) {
  const Result<QString> group = ReadGroupCurrency(db);
  if (!group) return Failure(group.error());
  std::vector<std::pair<QString, QString>> checked;
  for (const UnitCurrency& unit : units) {
    const QString code = unit.unit.trimmed();
    // Every unit and currency is checked before the transaction starts; the first failure returns
    // with nothing written.
    if (Result<> known = CheckUnitKnown(db, code); !known) return known;
    const Result<QString> currency = CheckedCurrency(unit.currency);
    if (!currency) return Failure(QStringLiteral("单位[ %1 ]：%2").arg(code, currency.error()));
    checked.emplace_back(code, *currency);
  }
  return InTransaction(db, [&]() -> Result<> {
    // Each unit's row is deleted, and a new one is inserted only when the currency differs from
    // the group's. With group CNY, "cny" becomes CNY and only removes the unit's row. A unit
    // listed twice ends with its last entry.
    for (const auto& [code, currency] : checked) {
      if (Result<> removed = Run(db, QStringLiteral("DELETE FROM TBB_DWBZ WHERE FDW_NO = ?"), {code}); !removed)
        return removed;
      if (currency == *group) continue;
      if (Result<> added = Run(db, QStringLiteral("INSERT INTO TBB_DWBZ (FDW_NO, FDW_BZ) VALUES (?, ?)"), {code, currency});
          !added)
        return added;
    }
    return {};
  });
}

Result<std::vector<HistoricalRate>> ReadHistoricalRates(QSqlDatabase db, const QString& report) {
  const Result<KeptQuery> run = RunKeptStatement(
      db,
      QStringLiteral("SELECT FITEM_SID, FDW_NO, FLSHL_HL FROM TBB_LSHL WHERE FHBB_NO = ? ORDER BY FITEM_SID, FDW_NO"),
      {report.trimmed()});
  if (!run) return Failure(run.error());
  std::vector<HistoricalRate> rates;
  while ((*run)->next()) {
    const QString stored = (*run)->value(2).toString().trimmed();
    rates.push_back({(*run)->value(0).toString().trimmed(), (*run)->value(1).toString().trimmed(),
                     CanonicalRate(stored).valueOr(stored)});
  }
  return rates;
}

Result<> StoreHistoricalRate(QSqlDatabase db, const QString& report, const QString& item, const QString& unit,
                             const QString& rate) {
  const QString number = report.trimmed();
  const QString itemId = item.trimmed();
  const QString code = unit.trimmed();
  if (Result<> known = CheckUnitKnown(db, code); !known) return known;
  if (Result<> known = CheckItemKnown(db, number, itemId); !known) return known;
  QString canonical;
  // An empty rate skips the check and leaves canonical empty, which makes the transaction delete
  // only.
  if (!rate.trimmed().isEmpty()) {
    const Result<QString> checked = CanonicalRate(rate);
    if (!checked) return Failure(checked.error());
    canonical = *checked;
  }
  return InTransaction(db, [&]() -> Result<> {
    // Report, item and unit form the key; deleting before inserting keeps one row per key.
    const QVariantList key{number, itemId, code};
    if (Result<> removed =
            Run(db, QStringLiteral("DELETE FROM TBB_LSHL WHERE FHBB_NO = ? AND FITEM_SID = ? AND FDW_NO = ?"), key);
        !removed)
      return removed;
    if (canonical.isEmpty()) return {};
    return Run(db, QStringLiteral("INSERT INTO TBB_LSHL (FHBB_NO, FITEM_SID, FDW_NO, FLSHL_HL) VALUES (?, ?, ?, ?)"),
               key + QVariantList{canonical});
  });
}

}  // namespace kq
