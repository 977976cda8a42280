/*
 * Reads and writes the consolidation items of TBB_ITEM. Reads join each item to its consolidated
 * cell in TBB_HCELL and its base cell in TBB_CELL. Bulk setups run inside one transaction: they
 * delete all of a report's items and insert one item per consolidated cell whose id matches a base
 * cell id. Single-item writes first check for an existing item or for posted vouchers in TBB_DXPZ.
 * Report numbers and cell ids are trimmed before they reach a query.
 */
#include "items/item_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "env/database.h"
#include "items/item_context.h"
#include "items/item_messages.h"
#include "sheet/cell_range.h"

namespace kq {

namespace {

// The first placeholder is the base report number for the TBB_CELL join, and the second is the
// consolidated report. The trailing blank lets ReadItems append a filter and the ORDER BY.
const QString kItemSelect = QStringLiteral(
    "SELECT I.FHBB_NO, I.FITEM_SID, I.FITEM_DID, I.FITEM_DXFS, H.FHCELL_RNO, H.FHCELL_CNO, H.FHCELL_QSM, "
    "C.FCELL_RNO, C.FCELL_CNO, C.FCELL_QSM FROM TBB_ITEM I "
    "LEFT JOIN TBB_HCELL H ON H.FHBB_NO = I.FHBB_NO AND H.FHCELL_ID = I.FITEM_SID "
    "LEFT JOIN TBB_CELL C ON C.FBB_NO = ? AND C.FCELL_ID = I.FITEM_DID WHERE I.FHBB_NO = ? ");

const QString kDeleteItems = QStringLiteral("DELETE FROM TBB_ITEM WHERE FHBB_NO = ?");
// Ends in "AND " so ReplaceItems can append its condition. The bound values are the consolidated
// report, the base report, then the condition's own values. Each inserted item pairs a
// consolidated cell with the base cell of the same id, with mode '0'.
const QString kInsertMatching = QStringLiteral(
    "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) "
    "SELECT FHBB_NO, FHCELL_ID, FCELL_ID, '0' FROM TBB_HCELL, TBB_CELL "
    "WHERE FHBB_NO = ? AND FBB_NO = ? AND FHCELL_ID = FCELL_ID AND ");

CellSpot SpotOf(const QSqlQuery& query, int first) {
  // A null row means the LEFT JOIN found no cell record, so the spot stays at row 0, column 0 with
  // an empty address. Index 4 reads the consolidated cell and index 7 the base cell.
  if (query.value(first).isNull()) return {};
  return {query.value(first).toInt(), query.value(first + 1).toInt(), query.value(first + 2).toString().trimmed()};
}

// Deletes the report's items and inserts the matching ones, or changes nothing.
Result<> ReplaceItems(QSqlDatabase db, const ItemContext& context, const QString& condition,
                      const QVariantList& conditionValues) {
  // Every early return below comes before the commit, so a failed insert never commits the delete.
  Transaction transaction(db);
  if (!transaction.begun()) return Failure(transaction.error().text());
  QSqlQuery query(db);
  if (Result<> deleted = ExecQuery(query, kDeleteItems, {context.report}); !deleted) return deleted;
  QVariantList values{context.report, context.baseReport};
  values += conditionValues;
  if (Result<> inserted = ExecQuery(query, kInsertMatching + condition, values); !inserted) return inserted;
  if (!transaction.commit()) return Failure(db.lastError().text());
  return {};
}

bool HasItem(QSqlDatabase db, const QString& report, const QString& cellId) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = QStringLiteral("SELECT COUNT(*) FROM TBB_ITEM WHERE FHBB_NO = ? AND FITEM_SID = ?");
  // A failed query counts as no item.
  return OpenQuery(query, sql, {report.trimmed(), cellId}).ok() && query.next() && query.value(0).toInt() > 0;
}

}  // namespace

Result<std::vector<ConsolidationItem>> ReadItems(QSqlDatabase db, const ItemContext& context, ItemScope scope) {
  QString sql = kItemSelect;
  // Plain items have mode '0'; any other mode marks an elimination item.
  if (scope == ItemScope::Elimination) sql += QStringLiteral("AND I.FITEM_DXFS <> '0' ");
  // Items whose consolidated cell has no record sort as row 0, column 0, so they come first. Ties
  // are broken by the cell id.
  sql += QStringLiteral("ORDER BY COALESCE(H.FHCELL_RNO, 0), COALESCE(H.FHCELL_CNO, 0), I.FITEM_SID");
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (Result<> opened = OpenQuery(query, sql, {context.baseReport, context.report}); !opened)
    return Failure(opened.error());
  std::vector<ConsolidationItem> items;
  while (query.next()) {
    items.push_back({query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                     query.value(2).toString().trimmed(), query.value(3).toString().trimmed(), SpotOf(query, 4),
                     SpotOf(query, 7)});
  }
  return items;
}

Result<> DefaultItemSetup(QSqlDatabase db, const ItemContext& context) {
  // The condition is ANDed onto the matching insert, which limits it to base cells of these kinds.
  return ReplaceItems(db, context, QStringLiteral("FCELL_KIND IN ('A', 'B', 'C', 'D', 'E', 'F')"), {});
}

Result<std::vector<int>> ItemColumns(QSqlDatabase db, const QString& baseReport) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // Kind D is left out here, unlike in DefaultItemSetup.
  const QString sql = QStringLiteral(
      "SELECT DISTINCT FCELL_CNO FROM TBB_CELL WHERE FBB_NO = ? AND FCELL_KIND IN ('A', 'B', 'C', 'E', 'F') "
      "ORDER BY FCELL_CNO");
  if (Result<> opened = OpenQuery(query, sql, {baseReport.trimmed()}); !opened) return Failure(opened.error());
  std::vector<int> columns;
  while (query.next()) columns.push_back(query.value(0).toInt());
  return columns;
}

QString ColumnLabel(int column) { return ColumnName(column) + QStringLiteral("列"); }

int ColumnFromLabel(const QString& label) {
  // Example: "AA列" drops 列 to leave "AA", then 0*26+1 = 1 and 1*26+1 = 27. Only uppercase A-Z
  // count, so "aa列" gives 0.
  if (!label.endsWith(QStringLiteral("列"))) return 0;
  const QString letters = label.chopped(1);
  if (letters.isEmpty()) return 0;
  int column = 0;
  for (const QChar letter : letters) {
    if (letter < u'A' || letter > u'Z') return 0;
    column = column * 26 + (letter.unicode() - u'A' + 1);
  }
  return column;
}

Result<> ColumnItemSetup(QSqlDatabase db, const ItemContext& context, const std::vector<int>& columns) {
  if (columns.empty()) return Failure(QString::fromUtf8(kNoColumnChosen));
  QStringList marks;
  QVariantList values;
  // One placeholder per column: columns {2, 5} give "FCELL_CNO IN (?,?)" bound to 2 and 5.
  for (const int column : columns) {
    marks << QStringLiteral("?");
    values << column;
  }
  return ReplaceItems(db, context,
                      QStringLiteral("FCELL_KIND IN ('B', 'C', 'F') AND FCELL_CNO IN (") + marks.join(u',') + u')',
                      values);
}

Result<> AddItem(QSqlDatabase db, const QString& report, const QString& cellId, const QString& baseCellId) {
  const QString id = cellId.trimmed();
  if (id.isEmpty()) return Failure(QString::fromUtf8(kItemCellMissing));
  // The base cell id is not checked; only the consolidated cell must be given and free.
  if (HasItem(db, report, id)) return Failure(QString::fromUtf8(kItemCellTaken));
  QSqlQuery query(db);
  const QString insert =
      QStringLiteral("INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES (?, ?, ?, '0')");
  Result<> inserted = ExecQuery(query, insert, {report.trimmed(), id, baseCellId.trimmed()});
  // Another user may have taken the cell since the check: the key refused it.
  if (!inserted && HasItem(db, report, id)) return Failure(QString::fromUtf8(kItemCellTaken));
  return inserted;
}

bool ItemHasVouchers(QSqlDatabase db, const QString& report, const QString& cellId) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = QStringLiteral("SELECT COUNT(*) FROM TBB_DXPZ WHERE FHBB_NO = ? AND FITEM_SID = ?");
  // An unreadable voucher table counts as holding lines: nothing is deleted on a doubt.
  if (!OpenQuery(query, sql, {report.trimmed(), cellId.trimmed()}).ok() || !query.next()) return true;
  return query.value(0).toInt() > 0;
}

Result<> DeleteItem(QSqlDatabase db, const QString& report, const QString& cellId) {
  const QString id = cellId.trimmed();
  // A blank id skips the voucher check, and the delete then targets rows whose FITEM_SID is the
  // empty text.
  if (!id.isEmpty() && ItemHasVouchers(db, report, id)) return Failure(QString::fromUtf8(kItemHasVouchers));
  QSqlQuery query(db);
  return ExecQuery(query, QStringLiteral("DELETE FROM TBB_ITEM WHERE FHBB_NO = ? AND FITEM_SID = ?"),
                   {report.trimmed(), id});
}

Result<> DeleteAllItems(QSqlDatabase db, const QString& report) {
  QSqlQuery query(db);
  // A single statement, so no transaction is opened.
  return ExecQuery(query, kDeleteItems, {report.trimmed()});
}

}  // namespace kq
