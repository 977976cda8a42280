#include "sheet/internal/book_contents.h"

#include "sheet/internal/book_engine.h"
#include "sheet/workbook.h"

#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <tuple>

namespace kq {
namespace {

StoredSheet CaptureSheet(const Workbook& book, int sheet, QHash<CellFormat, quint32>& formatIndex,
                         std::vector<CellFormat>& formats) {
  const Worksheet& ws = book.worksheet(sheet);
  StoredSheet stored{.name = book.sheetName(sheet),
                     .maxRow = ws.MaxRow(),
                     .maxCol = ws.MaxCol(),
                     .defaultRowHeight = ws.defaultRowHeight(),
                     .defaultColWidth = ws.defaultColWidth(),
                     .rowHeights = ws.rowHeights(),
                     .colWidths = ws.colWidths(),
                     .hiddenRows = ws.hiddenRows(),
                     .hiddenCols = ws.hiddenCols(),
                     .frozen = ws.frozenPanes(),
                     .selection = ws.selection(),
                     .activeCell = ws.activeCell(),
                     .topLeftCell = ws.topLeftCell(),
                     .print = ws.printSettings(),
                     .drawings = ws.drawings(),
                     .cells = {}};
  const std::vector<CellPos> used = book.usedCells(sheet);
  stored.cells.reserve(used.size());
  std::vector<quint32> columnFormat;  // by column: index of the format last seen there
  for (const CellPos& pos : used) {
    StoredCell cell;
    cell.row = pos.row;
    cell.col = pos.col;
    if (book.hasFormula(sheet, pos.row, pos.col)) {
      cell.kind = StoredKind::Formula;
      cell.formula = book.formula(sheet, pos.row, pos.col);
    } else {
      cell.value = book.value(sheet, pos.row, pos.col);
      cell.kind = StoredKind(quint8(cell.value.type()));
    }
    // A column mostly keeps one format: try the one last seen there before hashing.
    if (size_t(pos.col) >= columnFormat.size()) columnFormat.resize(pos.col + 1, 0);
    quint32& known = columnFormat[pos.col];
    CellFormat format = book.format(sheet, pos.row, pos.col);
    if (format != formats[known]) {
      auto found = formatIndex.constFind(format);
      if (found == formatIndex.constEnd()) {
        found = formatIndex.insert(format, quint32(formats.size()));
        formats.push_back(std::move(format));
      }
      known = *found;
    }
    cell.format = known;
    stored.cells.push_back(std::move(cell));
  }
  return stored;
}

}  // namespace

BookContents CaptureBook(const Workbook& book) {
  BookContents contents;
  contents.view = book.view();
  contents.autoRecalc = book.AutoRecalc();
  contents.currentSheet = book.Sheet();
  for (const QString& name : book.definedNames()) contents.names.emplace_back(name, book.definedName(name));
  QHash<CellFormat, quint32> formatIndex{{CellFormat(), 0}};
  for (int sheet = 1; sheet <= book.NumSheets(); ++sheet)
    contents.sheets.push_back(CaptureSheet(book, sheet, formatIndex, contents.formats));
  return contents;
}

namespace {

struct FormattedCell {
  int row;
  int col;
  quint32 format;
};

// Formats go in runs down a column (a column mostly keeps one format): one engine call per
// run instead of one per cell.
void ApplyFormats(std::vector<FormattedCell>& formatted, const std::vector<CellFormat>& formats, Workbook& book,
                  int sheet) {
  std::sort(formatted.begin(), formatted.end(), [](const FormattedCell& a, const FormattedCell& b) {
    return std::tie(a.col, a.row) < std::tie(b.col, b.row);
  });
  for (size_t first = 0; first < formatted.size();) {
    const FormattedCell& top = formatted[first];
    size_t last = first;
    while (last + 1 < formatted.size() && formatted[last + 1].col == top.col &&
           formatted[last + 1].row == formatted[last].row + 1 && formatted[last + 1].format == top.format)
      ++last;
    book.setRangeFormat(sheet, {top.row, top.col, formatted[last].row, top.col}, formats[top.format]);
    first = last + 1;
  }
}

void ApplySheet(const BookContents& contents, const StoredSheet& stored, Workbook& book, int sheet) {
  Worksheet& ws = book.worksheet(sheet);
  BookEngine& engine = book.engine();
  // Formats are clipped to the report area; a cell outside it (kept when the area shrank)
  // must come back too, so the stored area is set after the cells.
  ws.setMaxRow(kMaxSheetRows);
  ws.setMaxCol(kMaxSheetCols);
  std::vector<FormattedCell> formatted;
  ForEachStoredCell(contents, stored, [&](const StoredCell& cell) {
    if (cell.kind == StoredKind::Formula) {
      // A blank formula clears its cell, as it does when entered.
      if (!engine.loadFormula(&ws, cell.row, cell.col, cell.formula))
        book.setFormula(sheet, cell.row, cell.col, cell.formula);
    } else if (cell.kind != StoredKind::Empty) {
      engine.loadValue(&ws, cell.row, cell.col, cell.value);
    }
    if (cell.format != 0) formatted.push_back({cell.row, cell.col, cell.format});
  });
  ApplyFormats(formatted, contents.formats, book, sheet);
  ws.setMaxRow(stored.maxRow);
  ws.setMaxCol(stored.maxCol);
  ws.setDefaultRowHeight(stored.defaultRowHeight);
  ws.setDefaultColWidth(stored.defaultColWidth);
  for (const auto& [row, height] : stored.rowHeights) ws.setRowHeight(row, height);
  for (const auto& [col, width] : stored.colWidths) ws.setColWidth(col, width);
  for (int row : stored.hiddenRows) ws.setRowHidden(row, true);
  for (int col : stored.hiddenCols) ws.setColHidden(col, true);
  ws.setFrozenPanes(stored.frozen);
  ws.setSelection(stored.selection);
  ws.setActiveCell(stored.activeCell);
  ws.setTopLeftCell(stored.topLeftCell);
  ws.setPrintSettings(stored.print);
  ws.setDrawings(stored.drawings);
}

}  // namespace

void ThrowDamagedImage(const QString& what) {
  throw BookImageError(QStringLiteral("book image damaged: %1").arg(what));
}

void ApplyBook(const BookContents& contents, Workbook& book) {
  book.setAutoRecalc(false);
  for (const QString& name : book.definedNames()) book.deleteDefinedName(name);
  const int oldSheets = book.NumSheets();
  const int newSheets = int(contents.sheets.size());
  book.insertSheets(oldSheets + 1, newSheets);
  book.deleteSheets(1, oldSheets);
  // Through names no book uses, so that a stored name never meets a generated one.
  for (int sheet = 1; sheet <= newSheets; ++sheet)
    book.setSheetName(sheet, QStringLiteral("\x01%1").arg(sheet));
  for (int sheet = 1; sheet <= newSheets; ++sheet)
    if (!book.setSheetName(sheet, contents.sheets[sheet - 1].name))
      ThrowDamagedImage(QStringLiteral("sheet name \"%1\" refused").arg(contents.sheets[sheet - 1].name));
  for (const auto& [name, definition] : contents.names) book.setDefinedName(name, definition);
  {
    // The whole book is computed below: its cells need not be computed as they come in.
    BookEngine& engine = book.engine();
    engine.loading = true;
    const auto loaded = qScopeGuard([&engine] { engine.loading = false; });
    // The stored counts bound the formulas to come: at most one a cell.
    std::size_t cells = 0;
    for (const StoredSheet& sheet : contents.sheets) cells += sheet.cells.size() + sheet.encodedCells;
    engine.reserveFormulas(cells);
    for (int sheet = 1; sheet <= newSheets; ++sheet) ApplySheet(contents, contents.sheets[sheet - 1], book, sheet);
  }
  book.setView(contents.view);
  book.setSheet(contents.currentSheet);
  book.recalc();
  book.setAutoRecalc(contents.autoRecalc);
  book.setModified(false);
}

}  // namespace kq
