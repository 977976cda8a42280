/*
 * Reads and changes the elimination mode FITEM_DXFS of a report's items in TBB_ITEM, with cell
 * positions from TBB_HCELL. The text helpers map mode codes to the two labels and back, and treat
 * every code other than kItemAddDebit as add-credit. PromoteItem checks through
 * CheckEliminationCandidate that the item exists and is plain before setting its mode. DemoteItem
 * refuses items with vouchers and resets the mode to '0'.
 */
#include "items/elimination_store.h"

#include <QSqlQuery>
#include <QVariant>
#include <optional>

#include "env/database.h"
#include "items/item_messages.h"
#include "items/item_store.h"
#include "schema/tables.h"

namespace kq {

namespace {

const QString kAddDebitText = QStringLiteral("加借减贷");
const QString kAddCreditText = QStringLiteral("加贷减借");

// FITEM_DXFS of the report's item on the cell; absent without an item.
std::optional<QString> ItemMode(QSqlDatabase db, const QString& report, const QString& cellId) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = QStringLiteral("SELECT FITEM_DXFS FROM TBB_ITEM WHERE FHBB_NO = ? AND FITEM_SID = ?");
  // A failed query and a missing row both give no value, so callers see either as no item.
  if (!OpenQuery(query, sql, {report.trimmed(), cellId.trimmed()}).ok() || !query.next()) return std::nullopt;
  return query.value(0).toString().trimmed();
}

}  // namespace

QString ModeGridText(const QString& mode) {
  // Any mode that is not kItemAddDebit, a plain one included, shows as kAddCreditText padded with
  // two blanks.
  return mode == QLatin1String(kItemAddDebit) ? kAddDebitText : QStringLiteral("  ") + kAddCreditText;
}

QString ModeBoxText(const QString& mode) {
  return mode == QLatin1String(kItemAddDebit) ? kAddDebitText : kAddCreditText;
}

QString ModeFromText(const QString& text) {
  // Only the exact kAddDebitText maps to debit; any other text gives credit.
  return QString::fromLatin1(text == kAddDebitText ? kItemAddDebit : kItemAddCredit);
}

QString ToggledMode(const QString& mode) {
  return QString::fromLatin1(mode == QLatin1String(kItemAddDebit) ? kItemAddCredit : kItemAddDebit);
}

Result<> CheckEliminationCandidate(QSqlDatabase db, const QString& report, const QString& cellId) {
  const std::optional<QString> mode = ItemMode(db, report, cellId);
  if (!mode) return Failure(QString::fromUtf8(kChoiceNoItem));
  if (*mode != QLatin1String(kItemPlain)) return Failure(QString::fromUtf8(kChoiceAlreadyElimination));
  return {};
}

Result<> PromoteItem(QSqlDatabase db, const QString& report, const QString& cellId, const QString& mode) {
  // An empty id is refused before any query runs.
  if (cellId.trimmed().isEmpty()) return Failure(QString::fromUtf8(kEliminationCellMissing));
  if (Result<> candidate = CheckEliminationCandidate(db, report, cellId); !candidate) return candidate;
  // One statement changes the mode in place: the item never disappears on the way.
  QSqlQuery query(db);
  // The FITEM_DXFS = '0' condition repeats the plainness test inside the statement, so an item
  // changed since the check above is left alone.
  return ExecQuery(query,
                   QStringLiteral("UPDATE TBB_ITEM SET FITEM_DXFS = ? WHERE FHBB_NO = ? AND FITEM_SID = ? AND "
                                  "FITEM_DXFS = '0'"),
                   {mode, report.trimmed(), cellId.trimmed()});
}

Result<> SetEliminationMode(QSqlDatabase db, const QString& report, const QString& cellId, const QString& mode) {
  QSqlQuery query(db);
  // Only items whose mode is not '0' are touched; a plain item stays plain.
  return ExecQuery(query,
                   QStringLiteral("UPDATE TBB_ITEM SET FITEM_DXFS = ? WHERE FHBB_NO = ? AND FITEM_SID = ? AND "
                                  "FITEM_DXFS <> '0'"),
                   {mode, report.trimmed(), cellId.trimmed()});
}

CellPlace FindHCellPosition(QSqlDatabase db, const QString& report, const QString& cellId) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = QStringLiteral("SELECT FHCELL_RNO, FHCELL_CNO FROM TBB_HCELL WHERE FHBB_NO = ? AND FHCELL_ID = ?");
  if (!OpenQuery(query, sql, {report.trimmed(), cellId.trimmed()}).ok() || !query.next()) return {};
  return {query.value(0).toInt(), query.value(1).toInt()};
}

bool InheritModeDownColumn(QSqlDatabase db, const QString& report, const QString& cellId, const QString& mode) {
  const CellPlace place = FindHCellPosition(db, report, cellId);
  // A failed lookup or a missing row leaves a default place, and row 0 here means the cell was not
  // found.
  if (place.row == 0) return false;
  QSqlQuery query(db);
  // Copies the mode to the non-plain items strictly below the cell in its column; the cell itself
  // is excluded. The update's result is not read, so true only means the cell was found.
  static_cast<void>(
      ExecQuery(query,
                QStringLiteral("UPDATE TBB_ITEM SET FITEM_DXFS = ? WHERE FHBB_NO = ? AND FITEM_DXFS <> '0' AND FITEM_SID IN "
                               "(SELECT FHCELL_ID FROM TBB_HCELL WHERE FHBB_NO = ? AND FHCELL_CNO = ? AND FHCELL_RNO > ?)"),
                {mode, report.trimmed(), report.trimmed(), place.column, place.row}));
  return true;
}

Result<> DemoteItem(QSqlDatabase db, const QString& report, const QString& cellId) {
  const QString id = cellId.trimmed();
  // With an empty id the voucher check is skipped and the update still runs.
  if (!id.isEmpty() && ItemHasVouchers(db, report, id)) return Failure(QString::fromUtf8(kEliminationHasVouchers));
  QSqlQuery query(db);
  return ExecQuery(query, QStringLiteral("UPDATE TBB_ITEM SET FITEM_DXFS = '0' WHERE FHBB_NO = ? AND FITEM_SID = ?"),
                   {report.trimmed(), id});
}

Result<> SetAllItemModes(QSqlDatabase db, const QString& report, const QString& mode) {
  QSqlQuery query(db);
  // Sets every item of the report, plain ones included.
  return ExecQuery(query, QStringLiteral("UPDATE TBB_ITEM SET FITEM_DXFS = ? WHERE FHBB_NO = ?"),
                   {mode, report.trimmed()});
}

Result<std::vector<CellPlace>> EliminationCellPlaces(QSqlDatabase db, const QString& report) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = QStringLiteral(
      "SELECT FHCELL_RNO, FHCELL_CNO FROM TBB_ITEM A, TBB_HCELL B WHERE A.FHBB_NO = ? AND A.FHBB_NO = B.FHBB_NO "
      "AND A.FITEM_SID = B.FHCELL_ID AND A.FITEM_DXFS <> '0'");
  // A query error becomes the failure text. There is no ORDER BY, so the places come in the
  // database's order.
  if (QString error = OpenQuery(query, sql, {report.trimmed()}).error(); !error.isEmpty()) return Failure(std::move(error));
  std::vector<CellPlace> places;
  while (query.next()) places.push_back({query.value(0).toInt(), query.value(1).toInt()});
  return places;
}

}  // namespace kq
