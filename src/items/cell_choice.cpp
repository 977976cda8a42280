/*
 * Marks the cells in the cell chooser's copy of a frame and checks a chosen cell, in one of three
 * modes set by ChooserSettings: elimination item, base frame (ShowsBaseFrame) or consolidated
 * frame. ChooserTitle, MarkChooserCells and CheckChosenCell test these modes in the same order, so
 * the title, the marks and the check match for a given setting. The marks come from queries that
 * return a row, a column and a taken flag, and all drawing goes to sheet 1 of the copy.
 */
#include "items/cell_choice.h"

#include <QColor>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

#include "calc/cell_attribute.h"
#include "env/database.h"
#include "items/elimination_store.h"
#include "items/item_context.h"
#include "items/item_messages.h"
#include "sheet/cell_format.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

namespace {

// Fill patterns: taken cells use kTakenPattern, candidate cells use kCandidatePattern.
constexpr int kTakenPattern = 2;
constexpr int kCandidatePattern = 16;

void Fill(Workbook& book, int row, int column, int pattern, const QColor& color, const QColor& background) {
  // A row or column of 0 or less from the database is skipped, so cells without a position are not
  // drawn.
  if (row <= 0 || column <= 0) return;
  book.modifyFormat(1, {row, column, row, column}, [&](CellFormat& format) {
    format.fill = {pattern, color, background};
  });
}

// The tick is the copy's own: the caller's frame is never written.
void Tick(Workbook& book, int row, int column, const QColor& color, const QColor& background) {
  // The fill is applied first, then the "√" text, then a bold 14-point blue font.
  if (row <= 0 || column <= 0) return;
  Fill(book, row, column, kTakenPattern, color, background);
  book.setText(1, row, column, QStringLiteral("√"));
  book.modifyFormat(1, {row, column, row, column}, [](CellFormat& format) {
    format.font.bold = true;
    format.font.size = 14;
    format.font.color = QColor(0, 0, 255);
  });
}

// Runs `sql` and calls `mark(row, column, taken)` for each row (row, column, taken flag).
template <typename Mark>
void ForEachCell(QSqlDatabase db, const QString& sql, const QVariantList& values, Mark mark) {
  // Results are read once, in order, so a forward-only query is enough. A query that fails to open
  // marks nothing.
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!OpenQuery(query, sql, values).ok()) return;
  while (query.next()) mark(query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt() != 0);
}

}  // namespace

QString ChooserTitle(const ItemContext& context, const ChooserSettings& settings) {
  QString title;
  QString number = context.report;
  QString name = context.reportName;
  // The report number and name come from context, except in base-frame mode, which names the base
  // report with its name trimmed.
  if (settings.purpose == ChooserPurpose::EliminationItem) {
    title = QStringLiteral("      设置抵消项目    [ 报表编号: ");
  } else if (ShowsBaseFrame(settings)) {
    title = QStringLiteral("      选择对应报表单元    [ 报表编号: ");
    number = context.baseReport;
    name = context.baseReportName.trimmed();
  } else {
    title = QStringLiteral("      选择合并报表单元    [ 报表编号: ");
  }
  return title + number + QStringLiteral("  ") + QStringLiteral(" 报表名称: ") + name + QStringLiteral(" ]");
}

void MarkChooserCells(QSqlDatabase db, Workbook& copy, const ItemContext& context, const ChooserSettings& settings) {
  // Recalculation is switched off while many texts and formats change, then restored to its
  // earlier state rather than forced on.
  const bool autoRecalc = copy.AutoRecalc();
  copy.setAutoRecalc(false);
  // Elimination mode covers the consolidated report's cells that are items. A cell is taken when
  // its item's FITEM_DXFS is not '0'.
  if (settings.purpose == ChooserPurpose::EliminationItem) {
    const QColor light(180, 255, 180), dark(72, 72, 255);
    ForEachCell(db,
                QStringLiteral("SELECT H.FHCELL_RNO, H.FHCELL_CNO, CASE WHEN I.FITEM_DXFS <> '0' THEN 1 ELSE 0 END "
                               "FROM TBB_HCELL H, TBB_ITEM I WHERE H.FHBB_NO = ? AND I.FHBB_NO = H.FHBB_NO AND "
                               "I.FITEM_SID = H.FHCELL_ID"),
                {context.report}, [&](int row, int column, bool taken) {
                  taken ? Tick(copy, row, column, light, dark)
                        : Fill(copy, row, column, kCandidatePattern, light, dark);
                });
  } else if (ShowsBaseFrame(settings)) {
    // Base-frame mode covers every cell of the base report. A cell is taken when some item of the
    // consolidated report uses it as FITEM_DID. Otherwise only formula-kind cells, judged by their
    // attribute in the copy, get the candidate fill; other cells stay unmarked.
    const QColor light(0, 255, 0), dark(96, 0, 128);
    ForEachCell(db,
                QStringLiteral("SELECT FCELL_RNO, FCELL_CNO, CASE WHEN FCELL_ID IN (SELECT FITEM_DID FROM TBB_ITEM "
                               "WHERE FHBB_NO = ?) THEN 1 ELSE 0 END FROM TBB_CELL WHERE FBB_NO = ?"),
                {context.report, context.baseReport}, [&](int row, int column, bool taken) {
                  const std::optional<CellKind> kind = CellKindOf(CellAttributeAt(copy, row, column));
                  if (taken) Tick(copy, row, column, light, dark);
                  else if (kind && IsFormulaKind(*kind)) Fill(copy, row, column, kCandidatePattern, light, dark);
                });
  } else {
    // Consolidated mode covers cells of kind A or B plus cells that already are items. A cell is
    // taken when it is some item's FITEM_SID.
    const QColor light(0, 255, 0), dark(128, 32, 96);
    ForEachCell(db,
                QStringLiteral("SELECT FHCELL_RNO, FHCELL_CNO, CASE WHEN FHCELL_ID IN (SELECT FITEM_SID FROM "
                               "TBB_ITEM WHERE FHBB_NO = ?) THEN 1 ELSE 0 END FROM TBB_HCELL WHERE FHBB_NO = ? AND "
                               "(FHCELL_KIND IN ('A', 'B') OR FHCELL_ID IN (SELECT FITEM_SID FROM TBB_ITEM WHERE "
                               "FHBB_NO = ?))"),
                {context.report, context.report, context.report}, [&](int row, int column, bool taken) {
                  taken ? Tick(copy, row, column, light, dark)
                        : Fill(copy, row, column, kCandidatePattern, light, dark);
                });
  }
  copy.setAutoRecalc(autoRecalc);
}

QString CheckSelectionInside(const Workbook& shown, int row, int column) {
  // Bounds are the last used row and column of sheet 1, not the sheet's maximum.
  const Worksheet& sheet = shown.worksheet(1);
  if (row < 1 || column < 1 || row > sheet.LastRow() || column > sheet.LastCol())
    return QString::fromUtf8(kChoiceOutside);
  return {};
}

QString CheckConsolidatedCell(const QString& record) {
  const std::optional<CellKind> kind = CellKindOf(record);
  // A cell whose kind cannot be read from its attribute is refused like a non-numeric one.
  if (!kind || !IsNumericKind(*kind)) return QString::fromUtf8(kChoiceNotItemKind);
  return {};
}

QString CheckCorrespondingCell(QSqlDatabase db, const QString& report, const QString& record) {
  const std::optional<CellKind> kind = CellKindOf(record);
  // Only a numeric cell may be chosen. It is then refused if some item of the trimmed report
  // already uses it as its base cell (count > 0). A failed query leaves the cell accepted.
  if (!kind || !IsNumericKind(*kind)) return QString::fromUtf8(kChoiceNotBaseKind);
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = QStringLiteral("SELECT COUNT(*) FROM TBB_ITEM WHERE FHBB_NO = ? AND FITEM_DID = ?");
  if (OpenQuery(query, sql, {report.trimmed(), CellIdOf(record)}).ok() && query.next() &&
      query.value(0).toInt() > 0)
    return QString::fromUtf8(kChoiceBaseTaken);
  return {};
}

QString CheckChosenCell(QSqlDatabase db, const Workbook& shown, int row, int column, const ItemContext& context,
                        const ChooserSettings& settings) {
  // The position check comes first, because the attribute is only read for a cell inside the
  // frame. Elimination mode returns the error text of CheckEliminationCandidate's result for the
  // cell's id.
  if (QString refusal = CheckSelectionInside(shown, row, column); !refusal.isEmpty()) return refusal;
  const QString record = CellAttributeAt(shown, row, column);
  if (settings.purpose == ChooserPurpose::EliminationItem)
    return CheckEliminationCandidate(db, context.report, CellIdOf(record)).error();
  if (ShowsBaseFrame(settings)) return CheckCorrespondingCell(db, context.report, record);
  return CheckConsolidatedCell(record);
}

}  // namespace kq
