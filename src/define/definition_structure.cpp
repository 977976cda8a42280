/*
 * Inserts and deletes whole rows or columns of the frame being defined. Both operations move every
 * sheet of MovingSheets in step. They then set the new extent on the face and attribute sheets,
 * together with the defined name "报表行数" or "报表列数". Finally they rewrite the address part of each
 * attribute record from the first shifted row or column on. InsertRefusal, DeleteRefusal and
 * DeleteQuestion only read the book, so callers can check limits and ask before changing anything.
 */
#include "define/definition_structure.h"

#include <vector>

#include "calc/cell_attribute.h"
#include "calc/formula_syntax.h"
#include "schema/frame_book.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {

using namespace Qt::StringLiterals;

namespace {

bool IsRows(DeletedBand band) { return band == DeletedBand::Rows; }

// Read from the face; SetExtent keeps the attribute sheet at the same extent.
int Extent(const Workbook& book, DeletedBand band) {
  const Worksheet& face = book.worksheet(kFaceSheet);
  return IsRows(band) ? face.MaxRow() : face.MaxCol();
}

// Only the face and attribute sheets get the new extent; the unit sheets are moved but their
// extent is left alone. The defined name holds the count as a quoted literal, so 12 rows is stored
// as QuoteLiteral("12").
void SetExtent(Workbook& book, DeletedBand band, int extent) {
  for (const int sheet : {kFaceSheet, kAttributeSheet}) {
    if (IsRows(band))
      book.worksheet(sheet).setMaxRow(extent);
    else
      book.worksheet(sheet).setMaxCol(extent);
  }
  book.setDefinedName(IsRows(band) ? u"报表行数"_s : u"报表列数"_s, QuoteLiteral(QString::number(extent)));
}

}  // namespace

std::vector<int> MovingSheets(const Workbook& book) {
  // The face and attribute sheets always come first. Then come sheets from kFirstUnitSheet on
  // whose upper-cased name starts with "SHEET_", except "SHEET_BALANCE".
  std::vector<int> sheets{kFaceSheet, kAttributeSheet};
  for (int sheet = kFirstUnitSheet; sheet <= book.NumSheets(); ++sheet) {
    const QString name = book.sheetName(sheet).toUpper();
    if (name.startsWith(u"SHEET_"_s) && name != u"SHEET_BALANCE"_s) sheets.push_back(sheet);
  }
  return sheets;
}

void RewriteAddresses(Workbook& book, DeletedBand band, int from) {
  const Worksheet& face = book.worksheet(kFaceSheet);
  // Only the shifted direction starts at `from`; the other direction covers the whole area. Blank
  // records are skipped, and a record is written back only when its address actually changed.
  for (int row = IsRows(band) ? from : 1; row <= face.MaxRow(); ++row) {
    for (int column = IsRows(band) ? 1 : from; column <= face.MaxCol(); ++column) {
      const QString record = CellAttributeAt(book, row, column);
      if (record.trimmed().isEmpty()) continue;
      const QString moved = WithCellAddress(record, CellAddress(row, column));
      if (moved != record) book.setText(kAttributeSheet, row, column, moved);
    }
  }
}

std::optional<QString> InsertRefusal(const Workbook& book, DeletedBand band, int count) {
  // Checked against the current extent: 995 rows plus 5 is 1000 and is refused, while plus 4 is
  // allowed.
  if (IsRows(band) && Extent(book, band) + count > 999) return u"报表行数不能超过 999 行.   "_s;
  if (!IsRows(band) && Extent(book, band) + count > 99) return u"报表列数不能超过 99 列.   "_s;
  return std::nullopt;
}

void InsertBand(Workbook& book, DeletedBand band, int at, int count) {
  for (const int sheet : MovingSheets(book)) {
    if (IsRows(band))
      book.insertRows(sheet, at, count);
    else
      book.insertCols(sheet, at, count);
  }
  // The extent grows before the new records are made, so the inserted band lies inside the report
  // area.
  SetExtent(book, band, Extent(book, band) + count);
  const Worksheet& face = book.worksheet(kFaceSheet);
  const CellRange inserted =
      IsRows(band) ? CellRange{at, 1, at + count - 1, face.MaxCol()} : CellRange{1, at, face.MaxRow(), at + count - 1};
  // Each inserted cell gets a fresh attribute record carrying its own address.
  for (int row = inserted.top; row <= inserted.bottom; ++row)
    for (int column = inserted.left; column <= inserted.right; ++column)
      book.setText(kAttributeSheet, row, column, NewCellAttribute(book, CellAddress(row, column)));
  // Cells from at+count on have moved by `count`, so their records need their new addresses.
  RewriteAddresses(book, band, at + count);
}

std::optional<StructureRefusal> DeleteRefusal(const Workbook& book, DeletedBand band, int first, int last) {
  const int extent = Extent(book, band);
  // Deleting the whole area (first at or before 1, last at or past the extent) is refused with a
  // warning box.
  if (first <= 1 && last >= extent) return StructureRefusal{u"非法操作,已被取消.   "_s, true};
  // The band is clipped to the extent first: with 10 rows, deleting 3..20 removes 8 and leaves 2,
  // which is refused because it is fewer than 8.
  const int left = extent - (std::min(last, extent) - first + 1);
  if (IsRows(band) && left < 8) return StructureRefusal{u"报表行数不能少于 8 行.   "_s};
  if (!IsRows(band) && left < 3) return StructureRefusal{u"报表列数不能少于 3 列.   "_s};
  return std::nullopt;
}

QString DeleteQuestion(const Workbook& book, DeletedBand band) {
  const Worksheet& face = book.worksheet(kFaceSheet);
  bool referenced = false;
  for (int row = 1; row <= face.MaxRow() && !referenced; ++row) {
    for (int column = 1; column <= face.MaxCol() && !referenced; ++column) {
      const std::optional<CellKind> kind = CellKindOf(CellAttributeAt(book, row, column));
      // Relies on CellKind's order: any kind from TextFormula up counts as a cell that formulas
      // may reference. The scan stops at the first such cell.
      referenced = kind && *kind >= CellKind::TextFormula;
    }
  }
  if (!referenced) return IsRows(band) ? u"请确认是否删除选定行？  "_s : u"请确认是否删除选定列？  "_s;
  return IsRows(band) ? u"删除行将同时清除对该行的所有引用.   \n\r\n\r      请确认是否删除选定行？  "_s
                      : u"删除列将同时清除对该列的所有引用.   \n\r\n\r      请确认是否删除选定列？  "_s;
}

void DeleteBand(Workbook& book, DeletedBand band, int first, int last) {
  // Clipped as in DeleteRefusal; a band starting past the extent gives count <= 0 and changes
  // nothing.
  last = std::min(last, Extent(book, band));
  const int count = last - first + 1;
  if (count <= 0) return;
  // References are stripped while the band still sits at first..last, so formula positions still
  // match the cells they name.
  StripReferences(book, band, first, last);
  for (const int sheet : MovingSheets(book)) {
    if (IsRows(band))
      book.deleteRows(sheet, first, count);
    else
      book.deleteCols(sheet, first, count);
  }
  SetExtent(book, band, Extent(book, band) - count);
  // Cells that followed the band now start at `first`.
  RewriteAddresses(book, band, first);
}

}  // namespace kq
