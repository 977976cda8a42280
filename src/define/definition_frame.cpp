/*
 * Loads a stored definition frame and prepares a workbook for defining. It keeps the cell-id
 * counter in the defined name "索引号". A blank frame gets clamped dimensions, a fresh record for
 * every cell and a zero counter. A loaded frame is sized from the parameters, gets its counter
 * back, has three defined names set to "1" and loses its inputs and fetched figures.
 */
#include "define/definition_frame.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <exception>

#include "calc/cell_attribute.h"
#include "calc/formula_syntax.h"
#include "define/definition_params.h"
#include "env/database.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

const QString kIndexName = u"索引号"_s;

// A missing name or a value that is not a whole number gives no counter.
std::optional<int> StoredCounter(const Workbook& book) {
  if (!book.hasDefinedName(kIndexName)) return std::nullopt;
  bool ok = false;
  const int value = book.definedNameValue(kIndexName).toString().trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

FrameLoad LoadDefinitionFrame(QSqlDatabase db, Workbook& book, const QString& number) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  // A failed query and a missing row both count as a missing frame; an exception while reading the
  // stored bytes marks the frame as damaged.
  if (!OpenQuery(query, u"SELECT FHBB_FRAME FROM TBB_HDBF WHERE FHBB_NO=?"_s, {number}).ok() || !query.next())
    return FrameLoad::Missing;
  try {
    LoadFrameFromBytes(book, query.value(0).toByteArray());
  } catch (const std::exception&) {
    return FrameLoad::Damaged;
  }
  return FrameLoad::Loaded;
}

int EnsureCellIdCounter(Workbook& book) {
  // Without a usable stored counter, the largest id found on the face is stored as the counter.
  // Ids that are not numbers count as 0, so a face without records stores "0".
  if (const std::optional<int> stored = StoredCounter(book)) return *stored;
  const Worksheet& face = book.worksheet(1);
  int largest = 0;
  for (int row = 1; row <= face.MaxRow(); ++row)
    for (int column = 1; column <= face.MaxCol(); ++column)
      largest = std::max(largest, CellIdOf(CellAttributeAt(book, row, column)).toInt());
  book.setDefinedName(kIndexName, QuoteLiteral(QString::number(largest)));
  return largest;
}

void PrepareBlankFrame(Workbook& book, int rows, int columns) {
  // Sizes outside the allowed limits are clamped, not refused.
  rows = std::clamp(rows, kMinFrameRows, kMaxFrameRows);
  columns = std::clamp(columns, kMinFrameColumns, kMaxFrameColumns);
  while (book.NumSheets() < 3) book.insertSheets(book.NumSheets() + 1);
  // All earlier records are removed before new ones are written, so no record survives outside the
  // new extent.
  for (const CellPos& cell : book.usedCells(kAttributeSheet))
    book.clearRange(kAttributeSheet, {cell.row, cell.col, cell.row, cell.col}, ClearMode::All);
  for (const int sheet : {1, kAttributeSheet}) {
    book.worksheet(sheet).setMaxRow(rows);
    book.worksheet(sheet).setMaxCol(columns);
  }
  book.worksheet(1).setDefaultRowHeight(290);
  book.worksheet(1).setDefaultColWidth(1080);
  BookView view = book.view();
  view.RowHeadingWidth = 1280;
  view.ColHeadingHeight = 300;
  book.setView(view);
  // The counter is set to zero before the records for every cell of the extent are created.
  book.setDefinedName(kIndexName, QuoteLiteral(u"0"_s));
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column)
      book.setText(kAttributeSheet, row, column, NewCellAttribute(book, CellAddress(row, column)));
  book.setDefinedName(u"审核公式"_s, QuoteLiteral(u"0"_s));
}

void PrepareFrameForEditing(Workbook& book, const DefinitionParams& params) {
  // Sheets are appended until the attribute sheet exists; a row or column count of 0 or less keeps
  // the stored extent.
  if (book.NumSheets() < kAttributeSheet) book.insertSheets(book.NumSheets() + 1, kAttributeSheet - book.NumSheets());
  for (const int sheet : {1, kAttributeSheet}) {
    if (params.rowCount > 0) book.worksheet(sheet).setMaxRow(params.rowCount);
    if (params.columnCount > 0) book.worksheet(sheet).setMaxCol(params.columnCount);
  }
  book.setSheet(1);
  EnsureCellIdCounter(book);
  for (const QString& name : {u"它表数据"_s, u"其它单位"_s, u"业务数据"_s}) book.setDefinedName(name, u"1"_s);

  // A definition holds no data: inputs and fetched figures are cleared. The fetch formulas
  // themselves are part of the definition and stay.
  const Worksheet& face = book.worksheet(1);
  for (int row = 1; row <= face.MaxRow(); ++row) {
    for (int column = 1; column <= face.MaxCol(); ++column) {
      const std::optional<CellKind> kind = CellKindOf(CellAttributeAt(book, row, column));
      if (!kind) continue;
      const bool input = *kind == CellKind::NumberInput || *kind == CellKind::TextInput;
      const bool fetch = *kind == CellKind::TextFetch || *kind == CellKind::NumberFetch;
      // Fetch cells that still hold their formula are left alone; a fetch cell without a formula
      // is cleared like an input.
      if (input || (fetch && !book.hasFormula(1, row, column))) book.clearRange(1, {row, column, row, column});
    }
  }
}

}  // namespace kq
