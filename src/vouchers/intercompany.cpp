/*
 * Keeps the intercompany schedule in TBB_NBWL and each report's reciprocal item pairs in TBB_NBDY.
 * Every write checks its input first: units against TBB_DW, or the pair's fields and cells against
 * the report's consolidation items. It then deletes the row of the same key and inserts the new
 * one inside one Transaction, which is how a replace is done. Any failing step returns at once,
 * before commit. Reads trim the text columns and read an unreadable amount as 0.
 */
#include "vouchers/intercompany.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

#include "env/database.h"
#include "operate/consolidation_queries.h"

namespace kq {
namespace {

// Loads every unit code, trimmed, into a set, then tests both sides of each balance. The first
// unknown code ends the check and is named in the message. An empty list passes.
Result<> CheckUnitsExist(QSqlDatabase db, const std::vector<IntercompanyBalance>& balances) {
  QSqlQuery query(db);
  if (Result<> read = OpenQuery(query, QStringLiteral("select FDW_NO from TBB_DW")); !read) return read;
  QSet<QString> known;
  while (query.next()) known.insert(query.value(0).toString().trimmed());
  for (const IntercompanyBalance& balance : balances) {
    for (const QString& unit : {balance.unit, balance.counterparty}) {
      if (!known.contains(unit)) return Failure(QStringLiteral("单位[ %1 ]不存在.").arg(unit));
    }
  }
  return {};
}

// Ids are compared through CellIdKey on both sides, so two spellings that CellIdKey maps to the
// same key count as the same cell. An item only counts when its direction is "1" or "2".
bool IsEliminationItem(const std::vector<ItemMapping>& items, const QString& cell) {
  return std::any_of(items.begin(), items.end(), [&cell](const ItemMapping& item) {
    return CellIdKey(item.cell) == CellIdKey(cell) && (item.direction == u"1" || item.direction == u"2");
  });
}

}  // namespace

Result<> StoreIntercompanyBalances(QSqlDatabase db, const std::vector<IntercompanyBalance>& balances) {
  // The unit check runs before the transaction opens, so an unknown unit leaves the table
  // untouched.
  if (Result<> known = CheckUnitsExist(db, balances); !known) return known;
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  QSqlQuery query(db);
  for (const IntercompanyBalance& b : balances) {
    const QVariantList key{b.key.year, b.key.month, b.key.day, b.unit, b.counterparty, b.item};
    // Deleting the key before inserting makes a stored balance of the same period, unit,
    // counterparty and item be replaced. Two input balances with the same key therefore leave only
    // the later one.
    if (Result<> removed = ExecQuery(query,
                                     QStringLiteral("delete from TBB_NBWL where FNB_YEAR=? and FNB_MON=? and FNB_DAY=?"
                                                    " and FDW_NO=? and FDW_DNO=? and FNB_ITEM=?"),
                                     key);
        !removed)
      return removed;
    // The key list is reused, with the amount appended as text from AmountToText, so the insert's
    // values match its seven columns.
    if (Result<> added = ExecQuery(query,
                                   QStringLiteral("insert into TBB_NBWL (FNB_YEAR, FNB_MON, FNB_DAY, FDW_NO, FDW_DNO,"
                                                  " FNB_ITEM, FNB_AMT) values (?, ?, ?, ?, ?, ?, ?)"),
                                   key + QVariantList{AmountToText(b.amount)});
        !added)
      return added;
  }
  // Nothing is committed until every balance has been deleted and inserted.
  if (!transaction.commit()) return Failure(transaction.error().text());
  return {};
}

Result<std::vector<IntercompanyBalance>> ReadIntercompanyBalances(QSqlDatabase db, const PeriodKey& key,
                                                                   const QStringList& units) {
  QSqlQuery query(db);
  if (Result<> read = OpenQuery(query,
                                QStringLiteral("select FDW_NO, FDW_DNO, FNB_ITEM, FNB_AMT from TBB_NBWL where FNB_YEAR=?"
                                               " and FNB_MON=? and FNB_DAY=? order by FDW_NO, FDW_DNO, FNB_ITEM"),
                                {key.year, key.month, key.day});
      !read)
    return Failure(read.error());
  // The query returns every balance of the period; the units filter is applied row by row below.
  std::vector<IntercompanyBalance> balances;
  while (query.next()) {
    // An amount that AmountFromVariant cannot read becomes 0 rather than failing the read.
    IntercompanyBalance balance{key, query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                                query.value(2).toString().trimmed(), AmountFromVariant(query.value(3)).value_or(0)};
    // Both sides must be in `units`, so an empty list gives no balances.
    if (units.contains(balance.unit) && units.contains(balance.counterparty)) balances.push_back(std::move(balance));
  }
  return balances;
}

Result<std::vector<ReciprocalPair>> ReadReciprocalPairs(QSqlDatabase db, const QString& report) {
  QSqlQuery query(db);
  if (Result<> read = OpenQuery(query,
                                QStringLiteral("select FNB_ITEM, FNB_DITEM, FNB_TOL, FITEM_LSID, FPZ_LFX, FITEM_RSID"
                                               " from TBB_NBDY where FHBB_NO=? order by FNB_ITEM"),
                                {report});
      !read)
    return Failure(read.error());
  std::vector<ReciprocalPair> pairs;
  while (query.next()) {
    pairs.push_back({query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                     AmountFromVariant(query.value(2)).value_or(0), query.value(3).toString().trimmed(),
                     query.value(4).toString().trimmed(), query.value(5).toString().trimmed()});
  }
  return pairs;
}

Result<> SaveReciprocalPair(QSqlDatabase db, const QString& report, const ReciprocalPair& pair) {
  // Refused before any database work: an empty side, or the same item on both sides.
  if (pair.item.isEmpty() || pair.counterItem.isEmpty() || pair.item == pair.counterItem)
    return Failure(QStringLiteral("对应的两个往来项目不能为空，也不能相同"));
  if (pair.tolerance < 0) return Failure(QStringLiteral("容差不能为负数"));
  if (pair.itemDirection != u"1" && pair.itemDirection != u"2")
    return Failure(QStringLiteral("抵销方向应为借或贷"));
  // The cells are checked against the report's consolidation items, read fresh on each save.
  const Result<std::vector<ItemMapping>> items = ReadConsolidationItems(db, report);
  if (!items) return Failure(items.error());
  for (const QString& cell : {pair.itemCell, pair.counterCell}) {
    if (!IsEliminationItem(*items, cell))
      return Failure(QStringLiteral("[ %1 ]不是报表[ %2 ]的抵销项目").arg(cell, report));
  }
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  QSqlQuery query(db);
  // The key is only report and item, so saving a pair whose item already exists replaces its
  // counter item, tolerance, cells and direction.
  if (Result<> removed =
          ExecQuery(query, QStringLiteral("delete from TBB_NBDY where FHBB_NO=? and FNB_ITEM=?"), {report, pair.item});
      !removed)
    return removed;
  if (Result<> added = ExecQuery(query,
                                 QStringLiteral("insert into TBB_NBDY (FHBB_NO, FNB_ITEM, FNB_DITEM, FNB_TOL, FITEM_LSID,"
                                                " FPZ_LFX, FITEM_RSID) values (?, ?, ?, ?, ?, ?, ?)"),
                                 {report, pair.item, pair.counterItem, AmountToText(pair.tolerance), pair.itemCell,
                                  pair.itemDirection, pair.counterCell});
      !added)
    return added;
  if (!transaction.commit()) return Failure(transaction.error().text());
  return {};
}

Result<> DeleteReciprocalPair(QSqlDatabase db, const QString& report, const QString& item) {
  QSqlQuery query(db);
  return ExecQuery(query, QStringLiteral("delete from TBB_NBDY where FHBB_NO=? and FNB_ITEM=?"), {report, item});
}

}  // namespace kq
