/*
 * Builds the consolidation worksheet for one consolidated report, parent unit and period. The
 * constructor works out the things the window shows once: whether the unit exists, its name, the
 * period kind of the base report, the period key, its text and the sheet name. Build then checks,
 * in order, the report number, the stored definition and frame, the unit, its member units and the
 * frame layout, and returns the message of the first check that fails. Only after every check
 * passes does it read the member, consolidated and translated figures and the currency notes into
 * a WorksheetContent and write it into the book.
 */
#include "worksheet/consolidation_worksheet.h"

#include <QSqlQuery>
#include <optional>

#include "env/database.h"
#include "operate/consolidation_queries.h"
#include "operate/currency_translation.h"
#include "operate/report_definition.h"
#include "sheet/book_image.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"
#include "worksheet/worksheet_period.h"

namespace kq {

namespace {

// Returns the trimmed first column of the first row. The result is empty both when the query fails
// and when it finds no row.
QString ReadText(QSqlDatabase db, const QString& sql, const QVariantList& values) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!OpenOrExec(query, sql, QueryMode::Open, values).ok() || !query.next()) return {};
  return query.value(0).toString().trimmed();
}

bool UnitExists(QSqlDatabase db, const QString& unit) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  return OpenOrExec(query, QStringLiteral("SELECT FDW_NO FROM TBB_DW WHERE FDW_NO = ?"), QueryMode::Open, {unit}).ok() &&
         query.next();
}

// The frame columns of the cells that carry an item, ascending.
std::vector<int> ReadItemColumns(QSqlDatabase db, const QString& report) {
  std::vector<int> cols;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!OpenOrExec(query,
                  QStringLiteral("SELECT DISTINCT FHCELL_CNO FROM TBB_HCELL WHERE FHBB_NO = ? AND FHCELL_ID IN"
                                 " (SELECT FITEM_SID FROM TBB_ITEM WHERE FHBB_NO = ?) ORDER BY FHCELL_CNO"),
                  QueryMode::Open, {report, report})
           .ok())
    return cols;
  while (query.next()) {
    // The column number is read as a double and rounded, so 3.0 gives 3. Columns below 1 are
    // dropped. Because the query already sorts the columns, comparing with the last kept value is
    // enough to skip columns that round to the same number.
    const int col = qRound(query.value(0).toDouble());
    if (col >= 1 && (cols.empty() || cols.back() != col)) cols.push_back(col);
  }
  return cols;
}

QHash<QString, QString> BaseCellsOfItems(QSqlDatabase db, const QString& report) {
  QHash<QString, QString> baseCells;
  // A failed read of the items gives an empty map. When several items share one cell, the first
  // item read keeps its base cell.
  for (const ItemMapping& item : ReadConsolidationItems(db, report).valueOr({})) {
    const QString cell = CellIdKey(item.cell);
    if (!baseCells.contains(cell)) baseCells.insert(cell, item.baseCell);
  }
  return baseCells;
}

QString NoItemsMessage(const QString& report) {
  return QStringLiteral("合并报表[ ") + report + QStringLiteral(" ]尚未设置合并项目, 不能生成合并底稿.   ");
}

}  // namespace

ReportKind ReadWorksheetKind(QSqlDatabase db, const QString& report) {
  const QString code = ReadText(
      db, QStringLiteral("SELECT D.FBB_DKIND FROM TBB_HDBF H, TBB_DBF D WHERE D.FBB_NO = H.FBB_NO AND H.FHBB_NO = ?"),
      {report});
  // The code is upper-cased before the lookup, so "m" and "M" give the same kind. An empty code,
  // an unknown code or a failed read falls back to daily.
  return ReportKindFromCode(code.toUpper()).value_or(ReportKind::Daily);
}

ConsolidationWorksheet::ConsolidationWorksheet(QSqlDatabase db, const QString& report, const QString& unit,
                                               const QDate& date)
    : db_(db), report_(report.trimmed()), unit_(unit.trimmed()) {
  // An empty unit is never looked up. An unknown unit keeps its code for the sheet name but is
  // shown as kUnknownUnitName, and Build stops on it.
  unitKnown_ = !unit_.isEmpty() && UnitExists(db_, unit_);
  unitName_ = ReadUnitName(db_, unit_);
  if (!unitKnown_) unitName_ = QString::fromUtf8(kUnknownUnitName);
  kind_ = ReadWorksheetKind(db_, report_);
  key_ = WorksheetPeriodKey(kind_, date);
  periodText_ = WorksheetPeriodText(kind_, key_);
  sheetName_ = WorksheetSheetName(report_, unit_, key_);
}

QString ConsolidationWorksheet::statusText() const {
  return QStringLiteral("     合并报表编号： [ ") + report_ + QStringLiteral(" ]   ") +
         QStringLiteral("合并单位名称： [ ") + unitName_ + QStringLiteral(" ]   ") + QStringLiteral("报表时期： < ") +
         periodText_.trimmed() + QStringLiteral(" >");
}

QString ConsolidationWorksheet::Build(Workbook& book, int sheet, const WorksheetProgress& progress) const {
  // Each check returns before the book is touched. The report and its frame are checked before the
  // unit, so a damaged report is reported even when the unit is missing too.
  if (report_.isEmpty()) return QString::fromUtf8(kNoReportNumberMessage);
  const std::optional<ReportDefinition> definition = ReadReportDefinition(db_, report_);
  if (!definition)
    return QStringLiteral("无法读取报表格式, 报表[ ") + report_ + QStringLiteral(" ]可能已损坏.   ");
  Workbook frame;
  try {
    LoadFrameFromBytes(frame, definition->frame);
  } catch (const BookImageError&) {
    return QStringLiteral("报表[ ") + report_ + QStringLiteral(" ]已损坏.   ");
  }
  if (unit_.isEmpty()) return QString::fromUtf8(kNoUnitCodeMessage);
  if (!unitKnown_) return QString::fromUtf8(kUnknownUnitMessage);
  std::vector<MemberUnit> members = ReadMemberUnits(db_, unit_);
  if (members.empty()) return QString::fromUtf8(kNoMembersMessage);
  // The item columns come from the cells in TBB_HCELL that carry items. No layout results when the
  // frame has no number cells or the report has no item columns.
  std::optional<FrameLayout> layout = AnalyseFrame(frame, ReadItemColumns(db_, report_));
  if (!layout) return NoItemsMessage(report_);

  const Result<std::vector<ForeignMember>> foreign = ReadForeignMembers(db_, unit_, kind_, key_);
  if (!foreign) return foreign.error();
  QHash<QString, QString> notes;
  for (const ForeignMember& member : *foreign) {
    // One note is made per foreign member: currency, closing rate and average rate, formatted as
    // "%1 期末%2 平均%3".
    notes.insert(member.unit, QStringLiteral("%1 期末%2 平均%3").arg(member.currency, member.closingRate,
                                                                     member.averageRate));
  }
  QHash<QString, Amount> translated;
  // Translated figures are read only when at least one member reports in a foreign currency;
  // otherwise the map stays empty.
  if (!foreign->empty()) {
    const Result<QHash<QString, Amount>> figures =
        ReadTranslatedMemberFigures(db_, report_, definition->baseReport, unit_, kind_, key_);
    if (!figures) return figures.error();
    translated = *figures;
  }
  const WorksheetContent content{frame,
                                 *std::move(layout),
                                 definition->name.trimmed() + QStringLiteral("工作底稿"),
                                 unitName_,
                                 periodText_,
                                 std::move(members),
                                 BaseCellsOfItems(db_, report_),
                                 MemberFigures::Read(db_, report_, definition->baseReport, unit_, key_),
                                 ReadConsolidatedFigures(db_, report_, unit_, key_),
                                 std::move(notes),
                                 std::move(translated)};
  // Writing happens only after every check has passed, so a failed check leaves the book as it
  // was.
  WriteWorksheet(book, sheet, sheetName_, content, progress);
  // An empty message tells the caller the worksheet was built.
  return {};
}

}  // namespace kq
