/*
 * Reads and changes minority-interest marks in the attribute records of a frame workbook. A mark
 * is one character at a fixed index of a record, and two pure string helpers set or clear it.
 * Storing marks looks up each cell id in TBB_HCELL to find its row and column, then rewrites that
 * cell's record in the workbook. Listing the marked cells visits every cell of sheet 1's report
 * area.
 */
#include "items/minority_marks.h"

#include <QSqlQuery>
#include <optional>

#include "calc/cell_attribute.h"
#include "define/formula_services.h"
#include "env/database.h"
#include "items/column_letters.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

// Zero-based index of the mark, which is the last character of a record kMarkedAttributeLength
// characters long.
constexpr int kMarkIndex = kMarkedAttributeLength - 1;

std::optional<CellPos> FindCell(QSqlDatabase db, const QString& report, const QString& id) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = QStringLiteral("SELECT FHCELL_RNO, FHCELL_CNO FROM TBB_HCELL WHERE FHCELL_ID=? AND FHBB_NO=?") +
                      u' ' + FilterSuffix(0);
  if (!OpenQuery(query, sql, {id.trimmed(), report.trimmed()}).ok() || !query.next()) return std::nullopt;
  const CellPos cell{query.value(0).toInt(), query.value(1).toInt()};
  // A position below row 1 or column 1 counts as not found.
  if (cell.row < 1 || cell.col < 1) return std::nullopt;
  return cell;
}

template <typename Change>
void Rewrite(QSqlDatabase db, const QString& report, Workbook& frame, const QString& id, Change change) {
  const std::optional<CellPos> cell = FindCell(db, report, id);
  if (!cell) return;
  const QString record = CellAttributeAt(frame, cell->row, cell->col);
  const QString changed = change(record);
  // An unchanged record is not written back, so cells already in the wanted state are left alone.
  if (changed != record) frame.setText(kAttributeSheet, cell->row, cell->col, changed);
}

}  // namespace

QString WithMinorityMark(const QString& record) {
  // A short record is padded: "abc" becomes "abc" plus blanks up to kMarkIndex characters, then
  // "1".
  return record.left(kMarkIndex).leftJustified(kMarkIndex) + u'1' + record.mid(kMarkedAttributeLength);
}

QString WithoutMinorityMark(const QString& record) {
  if (record.size() < kMarkedAttributeLength) return record;
  QString result = record;
  result[kMarkIndex] = u' ';
  return result;
}

std::vector<MinorityCell> MarkedMinorityCells(const Workbook& frame) {
  std::vector<MinorityCell> cells;
  // A book with fewer sheets than kAttributeSheet has no attribute records to scan.
  if (frame.NumSheets() < kAttributeSheet) return cells;
  const Worksheet& face = frame.worksheet(1);
  for (int row = 1; row <= face.MaxRow(); ++row) {
    for (int col = 1; col <= face.MaxCol(); ++col) {
      const QString record = CellAttributeAt(frame, row, col);
      if (!HasMinorityMark(record)) continue;
      cells.push_back({CellIdOf(record), ColumnLetters(col) + QString::number(row) + u'=' +
                                             DescribeCell(frame, row, col, ServiceSet::Dialogs)});
    }
  }
  return cells;
}

void StoreMinorityMarks(QSqlDatabase db, const QString& report, Workbook& frame, const QStringList& ids,
                        const QStringList& markedBefore) {
  for (const QString& id : ids) Rewrite(db, report, frame, id, WithMinorityMark);
  // An id that is both listed and marked before is skipped here, so it stays marked.
  for (const QString& id : markedBefore) {
    if (!ids.contains(id)) Rewrite(db, report, frame, id, WithoutMinorityMark);
  }
}

}  // namespace kq
