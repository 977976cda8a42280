/*
 * Runs the read-only look-ups of the elimination cell chooser, each keyed by a report number.
 * FirstValue opens a forward-only query and returns the first column of its first row, and
 * FirstText trims that to text. The public functions wrap these two or loop over rows themselves.
 * Query errors come back as Failure carrying OpenOrExec's error text, while a missing row is an
 * empty optional rather than an error.
 */
#include "vouchers/elimination_cells.h"

#include <QSqlQuery>

#include "env/database.h"

namespace kq {
namespace {

// The first value of the statement's first row; std::nullopt without a row.
Result<std::optional<QVariant>> FirstValue(QSqlDatabase db, const QString& sql, const QVariantList& values) {
  QSqlQuery query(db);
  // Rows are read once in order, so a forward-only cursor is enough.
  query.setForwardOnly(true);
  if (const QString error = OpenOrExec(query, sql, QueryMode::Open, values).error(); !error.isEmpty()) return Failure(error);
  // No row is not a failure: the Result is engaged and holds an empty optional.
  if (!query.next()) return std::optional<QVariant>();
  return std::optional<QVariant>(query.value(0));
}

Result<std::optional<QString>> FirstText(QSqlDatabase db, const QString& sql, const QVariantList& values) {
  Result<std::optional<QVariant>> value = FirstValue(db, sql, values);
  if (!value) return Failure(value.error());
  // An empty optional passes through unchanged, so callers can tell no row apart from an empty
  // text.
  if (!*value) return std::optional<QString>();
  return std::optional<QString>((*value)->toString().trimmed());
}

}  // namespace

Result<std::optional<QByteArray>> ReadReportFrame(QSqlDatabase db, const QString& report) {
  Result<std::optional<QVariant>> frame =
      FirstValue(db, QStringLiteral("select FHBB_FRAME from TBB_HDBF where FHBB_NO=?"), {report});
  if (!frame) return Failure(frame.error());
  if (!*frame) return std::optional<QByteArray>();
  return std::optional<QByteArray>((*frame)->toByteArray());
}

Result<int> CountEliminationItems(QSqlDatabase db, const QString& report) {
  Result<std::optional<QVariant>> count =
      FirstValue(db, QStringLiteral("select count(*) from TBB_ITEM where FHBB_NO=? and FITEM_DXFS<>'0'"), {report});
  if (!count) return Failure(count.error());
  // A count(*) without grouping returns one row, so the 0 is only a fallback.
  return *count ? (*count)->toInt() : 0;
}

Result<std::vector<CellPos>> EliminationCellPositions(QSqlDatabase db, const QString& report) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // Joins the report's cells to its items through FHCELL_ID = FITEM_SID, keeping items whose
  // FITEM_DXFS is not '0'. Each match becomes a CellPos of (FHCELL_RNO, FHCELL_CNO), in the order
  // the database returns them.
  const QString sql = QStringLiteral(
      "select C.FHCELL_RNO, C.FHCELL_CNO from TBB_HCELL C, TBB_ITEM I where C.FHBB_NO=I.FHBB_NO and "
      "C.FHCELL_ID=I.FITEM_SID and I.FHBB_NO=? and I.FITEM_DXFS<>'0'");
  if (const QString error = OpenOrExec(query, sql, QueryMode::Open, {report}).error(); !error.isEmpty()) return Failure(error);
  std::vector<CellPos> cells;
  while (query.next()) cells.push_back({query.value(0).toInt(), query.value(1).toInt()});
  return cells;
}

Result<std::optional<QString>> CellIdAt(QSqlDatabase db, const QString& report, int row, int column) {
  // The id comes back trimmed through FirstText.
  return FirstText(
      db, QStringLiteral("select FHCELL_ID from TBB_HCELL where FHBB_NO=? and FHCELL_RNO=? and FHCELL_CNO=?"),
      {report, row, column});
}

Result<std::optional<QString>> EliminationModeOf(QSqlDatabase db, const QString& report, const QString& item) {
  return FirstText(db, QStringLiteral("select FITEM_DXFS from TBB_ITEM where FHBB_NO=? and FITEM_SID=?"),
                   {report, item});
}

}  // namespace kq
