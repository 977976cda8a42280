/*
 * Builds a consolidated report from a base report for one unit. Lookups against TBB_DBF, TBB_DW
 * and TBB_HDBF answer the new-report dialog's checks, DeriveConsolidatedReport reads the base row
 * and its frame, and StoreConsolidatedReport writes the result. Derivation runs ConvertBaseFrame,
 * whose steps go in a fixed order: the face is resized first, so the cell pass, the row and column
 * counts written to defined names and the title search all see the new report area. The returned
 * DerivedReport owns the converted frame and carries the base row's time kind and kinds, which the
 * store step copies into TBB_HDBF. Storing inserts the TBB_HDBF row and the TBB_HCELL rows through
 * one query inside one transaction, and commits only if every statement succeeded.
 */
#include "define/new_report.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "calc/cell_attribute.h"
#include "calc/formula_syntax.h"
#include "env/database.h"
#include "env/messages.h"
#include "env/settings.h"
#include "schema/frame_book.h"
#include "sheet/book_image.h"
#include "sheet/cell_format.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

// Number of sheets kept from the base frame before SHEET_BALANCE is added after them; sheet
// numbers here count from 1.
constexpr int kFrameSheets = 3;
// SetTitle looks for the title only in rows 1 to this number of the face.
constexpr int kTitleRows = 5;
// Font size given to face cells whose size still equals the default FontFormat size.
constexpr double kDefaultFontSize = 10;
const QString kBalanceSheetName = u"SHEET_BALANCE"_s;

// A query of one or more rows; a failed query reads as no row.
bool HasRow(QSqlQuery& query, const QString& sql, const QVariantList& values) {
  // Forward-only suffices because callers read only the first row; on success the query is left on
  // that row so its values can be read.
  query.setForwardOnly(true);
  return OpenQuery(query, sql, values).ok() && query.next();
}

// For existence checks only: the query is local, so the row's values cannot be read afterwards.
bool HasRow(const QString& sql, const QVariantList& values) {
  QSqlQuery query(ReportDatabase());
  return HasRow(query, sql, values);
}

// Reads the first two columns of every row as a trimmed number and name; an open error is passed
// on as the failure text, while an empty result gives an empty list.
Result<std::vector<NumberAndName>> NumbersAndNames(const QString& sql) {
  QSqlQuery query(ReportDatabase());
  query.setForwardOnly(true);
  if (QString error = OpenQuery(query, sql).error(); !error.isEmpty()) return Failure(std::move(error));
  std::vector<NumberAndName> rows;
  while (query.next()) rows.push_back({query.value(0).toString().trimmed(), query.value(1).toString().trimmed()});
  return rows;
}

// Cuts or pads the book to three sheets, then adds SHEET_BALANCE as the fourth. For example, a
// five-sheet book loses sheets 4 and 5, and a one-sheet book gets two sheets inserted at position
// 2, before the balance sheet goes in at 4.
void KeepThreeSheetsAndBalance(Workbook& frame) {
  if (frame.NumSheets() > kFrameSheets) frame.deleteSheets(kFrameSheets + 1, frame.NumSheets() - kFrameSheets);
  if (frame.NumSheets() < kFrameSheets) frame.insertSheets(frame.NumSheets() + 1, kFrameSheets - frame.NumSheets());
  frame.insertSheets(kFrameSheets + 1);
  frame.setSheetName(kFrameSheets + 1, kBalanceSheetName);
}

// What a converted cell keeps: fetch formulas become inputs, inputs hold no data, and
// calculation formulas go unless they are kept.
void ConvertCells(Workbook& frame, bool keepFormulas) {
  // The loop covers the face's current report area, so ConvertBaseFrame must resize the face
  // before this runs. Each cell's kind comes from its record; cells without a readable kind are
  // left alone.
  const Worksheet& face = frame.worksheet(kFaceSheet);
  for (int row = 1; row <= face.MaxRow(); ++row) {
    for (int col = 1; col <= face.MaxCol(); ++col) {
      const QString record = CellAttributeAt(frame, row, col);
      const std::optional<CellKind> kind = CellKindOf(record);
      if (!kind) continue;
      bool clear = false;
      switch (*kind) {
        case CellKind::NumberFetch:
        case CellKind::TextFetch:
          // The record keeps everything but its kind, which turns from fetch to the matching input
          // kind; the face contents are then cleared like those of any input cell.
          frame.setText(kAttributeSheet, row, col,
                        WithCellKind(record, *kind == CellKind::NumberFetch ? CellKind::NumberInput
                                                                            : CellKind::TextInput));
          clear = true;
          break;
        case CellKind::NumberInput:
        case CellKind::TextInput:
          clear = true;
          break;
        case CellKind::TextFormula:
        case CellKind::NumberFormula:
          // Formulas of either type stay only when the request keeps them.
          clear = !keepFormulas;
          break;
        default:
          break;
      }
      // Only the face cell is cleared; the record on the attribute sheet keeps the cell's kind and
      // the id that InsertCells reads later.
      if (clear) frame.clearRange(kFaceSheet, CellRange::cell(row, col), ClearMode::Contents);
    }
  }
}

// Rewrites the frame's defined names for the new report. Most values go through QuoteLiteral, but
// 时间种类 takes the base row's time kind as it stands, and the three names of the last loop take a
// bare 1. 它表数据 is the name that the CHOOSE(它表数据,...) calls built in reference_formula.cpp refer
// to.
void ResetDefinitionNames(Workbook& frame, const NewReportRequest& request, const DerivedReport& shape) {
  const auto quoted = [&frame](const char* name, const QString& value) {
    frame.setDefinedName(QString::fromUtf8(name), QuoteLiteral(value));
  };
  quoted("报表编号", request.number);
  quoted("报表种类", u"A"_s);
  frame.setDefinedName(u"时间种类"_s, shape.timeKind);
  quoted("报表名称", request.name);
  // Read after the face was resized, so these match the counts StoreConsolidatedReport writes to
  // TBB_HDBF.
  quoted("报表行数", QString::number(frame.worksheet(kFaceSheet).MaxRow()));
  quoted("报表列数", QString::number(frame.worksheet(kFaceSheet).MaxCol()));
  quoted("报表类别", shape.kinds);
  // An unreadable user name leaves the creator empty.
  quoted("建表人", ReadUserName().value_or(QString()));
  quoted("版本号", u"6.0"_s);
  // These six are blanked whatever the base frame held.
  for (const char* name : {"使用单位", "审核人", "打印日期", "报表单位", "报表时间", "金额单位"}) quoted(name, {});
  // 索引号 and 审核公式 are created empty only when missing, so values already in the base frame survive
  // the conversion.
  for (const char* name : {"索引号", "审核公式"})
    if (!frame.hasDefinedName(QString::fromUtf8(name))) quoted(name, {});
  quoted("平衡公式", u"0"_s);
  for (const char* name : {"它表数据", "其它单位", "业务数据"}) frame.setDefinedName(QString::fromUtf8(name), u"1"_s);
}

// Searches rows 1 to 5 row by row, left to right, and overwrites the first non-empty face cell
// with the report name; when all of them are empty the frame stays as it was.
void SetTitle(Workbook& frame, const QString& name) {
  const int columns = frame.worksheet(kFaceSheet).MaxCol();
  for (int row = 1; row <= kTitleRows; ++row) {
    for (int col = 1; col <= columns; ++col) {
      if (frame.value(kFaceSheet, row, col).isEmpty()) continue;
      frame.setText(kFaceSheet, row, col, name);
      return;
    }
  }
}

// Hides grid lines through a copy of the view, then sets every face cell whose font size is still
// the FontFormat default to 10, leaving fonts with any other size as they are.
void SetLook(Workbook& frame) {
  BookView view = frame.view();
  view.ShowGridLines = false;
  frame.setView(view);
  const Worksheet& face = frame.worksheet(kFaceSheet);
  frame.modifyFormat(kFaceSheet, {1, 1, face.MaxRow(), face.MaxCol()}, [](CellFormat& format) {
    if (format.font.size == FontFormat{}.size) format.font.size = kDefaultFontSize;
  });
}

QString Trimmed(const QSqlQuery& query, int column) { return query.value(column).toString().trimmed(); }

// Nine placeholders, bound in the order of the values list in InsertCells.
const char* const kInsertCell =
    "INSERT INTO TBB_HCELL(FHCELL_ID,FHBB_NO,FHCELL_RNO,FHCELL_CNO,FHCELL_QSM,FHCELL_NAME,FHCELL_SBM,FHCELL_KIND,"
    "FCELL_NFMT) VALUES(?,?,?,?,?,?,?,?,?)";

// One row per cell record of the report area; cells never given an id have none.
QString InsertCells(QSqlQuery& query, const QString& number, const Workbook& frame) {
  // Prepared once for all cells; each cell only rebinds the nine values. Returns the first
  // database error text, or an empty string when every insert ran.
  if (!query.prepare(QString::fromUtf8(kInsertCell))) return query.lastError().text();
  const Worksheet& face = frame.worksheet(kFaceSheet);
  for (int row = 1; row <= face.MaxRow(); ++row) {
    for (int col = 1; col <= face.MaxCol(); ++col) {
      const QString record = CellAttributeAt(frame, row, col);
      const QString id = CellIdOf(record);
      // Cells whose record yields no id are not stored.
      if (id.isEmpty()) continue;
      // The kind column takes the record's ninth character, or a single space when the record is
      // shorter than nine characters; the number format comes from the face cell.
      const QVariantList values = {id,
                                   number,
                                   row,
                                   col,
                                   CellAddressOf(record),
                                   CellNameOf(record),
                                   CellCodeOf(record),
                                   record.size() >= 9 ? QString(record.at(8)) : u" "_s,
                                   frame.format(kFaceSheet, row, col).numberFormat};
      for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
      if (!query.exec()) return query.lastError().text();
    }
  }
  return {};
}

}  // namespace

// Base reports of type Q only, with the clause from FilterSuffix(0) appended.
Result<std::vector<NumberAndName>> FixedRowBaseReports() {
  return NumbersAndNames(u"SELECT FBB_NO, FBB_NAME FROM TBB_DBF WHERE FBB_TYPE='Q' "_s + FilterSuffix(0));
}

Result<std::vector<NumberAndName>> ConsolidatingUnits() {
  // Units come back sorted by FDW_TAG, after the clause from FilterSuffix(1).
  return NumbersAndNames(u"SELECT FDW_NO, FDW_NAME FROM TBB_DW "_s + FilterSuffix(1) + u" ORDER BY FDW_TAG"_s);
}

// Checks each character after upper-casing, so ab-1 passes and a b fails on the space; an empty
// number passes as well, since the loop never runs.
bool IsValidReportNumber(const QString& number) {
  for (const QChar c : number.toUpper())
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'_')) return false;
  return true;
}

// Counts TBB_HDBF rows with this number; a failed query reads as not existing.
bool ConsolidatedReportExists(const QString& number) {
  QSqlQuery query(ReportDatabase());
  return HasRow(query, u"SELECT COUNT(*) CNT FROM TBB_HDBF WHERE FHBB_NO=?"_s, {number}) &&
         query.value(0).toInt() > 0;
}

bool BaseReportExists(const QString& baseReport) {
  return HasRow(u"SELECT FBB_NO FROM TBB_DBF WHERE FBB_NO=?"_s, {baseReport});
}

// The unit must exist with the trimmed tag D, and no tag-D unit may have a number that starts with
// this one and runs on. In LIKE, _ matches one character and % any run, so for unit 01 the pattern
// 01_% matches 0101 or 012 but not 01 itself.
bool IsUnitWithoutSubUnits(const QString& unit) {
  QSqlQuery query(ReportDatabase());
  if (!HasRow(query, u"SELECT FDW_TAG FROM TBB_DW WHERE FDW_NO=?"_s, {unit})) return false;
  if (Trimmed(query, 0) != u"D") return false;
  return !HasRow(u"SELECT FDW_NO FROM TBB_DW WHERE FDW_TAG='D' AND FDW_NO LIKE ?"_s, {unit + u"_%"_s});
}

// Returns the trimmed FHBB_NO of the first TBB_HDBF row made from this base report for this unit,
// or nothing when there is none or the query fails.
std::optional<QString> ExistingConsolidation(const QString& baseReport, const QString& unit) {
  QSqlQuery query(ReportDatabase());
  if (!HasRow(query, u"SELECT FHBB_NO, FBB_NO, FHDW_NO FROM TBB_HDBF WHERE FBB_NO=? AND FHDW_NO=?"_s,
              {baseReport, unit}))
    return std::nullopt;
  return Trimmed(query, 0);
}

// A row or column count of zero or less keeps the face's current size. The steps run in this order
// because the cell pass, the counts written to defined names and the title search all read the
// face's maximum row and column after resizing; the face sheet is selected last.
void ConvertBaseFrame(Workbook& frame, const NewReportRequest& request, const DerivedReport& shape) {
  if (shape.rowCount > 0) frame.worksheet(kFaceSheet).setMaxRow(shape.rowCount);
  if (shape.columnCount > 0) frame.worksheet(kFaceSheet).setMaxCol(shape.columnCount);
  KeepThreeSheetsAndBalance(frame);
  ConvertCells(frame, request.keepFormulas);
  ResetDefinitionNames(frame, request, shape);
  SetTitle(frame, request.name);
  SetLook(frame);
  frame.setSheet(kFaceSheet);
}

// Reads the base row, copies its time kind, counts and kinds, loads the stored frame and converts
// it, using the returned report as the shape for its own conversion. Returns nothing, after a
// message box, when the row is missing or the frame bytes do not load.
std::optional<DerivedReport> DeriveConsolidatedReport(const NewReportRequest& request) {
  QSqlQuery query(ReportDatabase());
  if (!HasRow(query, u"SELECT FBB_DKIND, FBB_RCOU, FBB_CCOU, FBB_KINDS, FBB_FRAME FROM TBB_DBF WHERE FBB_NO=?"_s,
              {request.baseReport})) {
    ShowInfo(kPromptCaption, u"无法读取报表格式, 对应报表[ "_s + request.baseReport + u" ]可能已损坏.   "_s);
    return std::nullopt;
  }
  DerivedReport report;
  report.timeKind = Trimmed(query, 0);
  // A null or non-numeric count reads as 0 here, which later leaves that face dimension unchanged.
  report.rowCount = query.value(1).toInt();
  report.columnCount = query.value(2).toInt();
  report.kinds = Trimmed(query, 3);
  report.frame = std::make_unique<Workbook>();
  try {
    // Only a BookImageError is caught, for stored frame bytes that do not load.
    LoadFrameFromBytes(*report.frame, query.value(4).toByteArray());
  } catch (const BookImageError&) {
    ShowInfo(kPromptCaption, u"对应报表[ "_s + request.baseReport + u" ]已损坏.   "_s);
    return std::nullopt;
  }
  ConvertBaseFrame(*report.frame, request, report);
  return report;
}

// Each step runs only while no error text is set, so the first failure skips the rest and the
// commit. The stored row and column counts are those of the converted face, not FBB_RCOU and
// FBB_CCOU.
bool StoreConsolidatedReport(const NewReportRequest& request, const DerivedReport& report) {
  const Worksheet& face = report.frame->worksheet(kFaceSheet);
  Transaction transaction;
  QSqlQuery query(ReportDatabase());
  QString error = transaction.begun() ? QString() : transaction.error().text();
  if (error.isEmpty())
    error = ExecQuery(query,
                            u"INSERT INTO TBB_HDBF(FHBB_NO,FBB_NO,FHBB_NAME,FHDW_NO,FHBB_DKIND,FHBB_RCOU,FHBB_CCOU,"
                            "FHBB_KINDS,FHBB_FRAME) VALUES(?,?,?,?,?,?,?,?,?)"_s,
                            {request.number, request.baseReport, request.name, request.unit, report.timeKind,
                             face.MaxRow(), face.MaxCol(), report.kinds, SaveFrameToBytes(*report.frame)}).error();
  // Reuses the query, which InsertCells prepares again for TBB_HCELL.
  if (error.isEmpty()) error = InsertCells(query, request.number, *report.frame);
  // A failed commit leads to the same message as a failed insert.
  if (error.isEmpty() && transaction.commit()) return true;
  ShowInfo(kPromptCaption, u"保存失败, 请在固定报表定义中修复对应报表再新建合并报表."_s);
  return false;
}

}  // namespace kq
