/*
 * Builds the small consolidated report that the operation tests write into a report database.
 * FixtureCells is the one table both halves come from. FixtureFrame turns it into a workbook whose
 * sheet 1 holds the entries and sheet 2 each cell's attribute record. AddReport stores that frame
 * in TBB_HDBF and writes one TBB_HCELL row per cell, so the frame and the cell table always agree.
 * AddUnitsAndItems, AddBase and AddVoucher add the units, items, base figures and vouchers that
 * the report reads, all through Sql.
 */
#pragma once
// A small consolidated report for the operation tests: report "H001" of unit "01" over the
// base report "B001", a frame built here with its cell attribute records, units, items and
// base data written by the tests.
//
//      A (label)          B
//   1  "YYYY年MM月 DW"
//   2  货币资金           item cell "10" (kind C), base cell "B10"
//   3  应收账款           item cell "11" (kind C), base cell "B11"
//   4  合计               "12" =B2+B3 (kind B)
//   5  上年同期           "13" =CHOOSE(它表数据,0,"","10","","QNTQ")+1 (kind B)
//   6  备注               "14" text input (kind D)
//   7  差额               "15" =B2-B2 (kind B)

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include "calc/cell_attribute.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq::test {

// row and col address the same cell on the face sheet and the attribute sheet; an empty entry
// leaves the face cell unset, as for item and input cells.
struct FixtureCell {
  int row;
  int col;
  QString id;
  QChar kind;
  QString entry;
};

// Built once on first call, so the returned reference stays valid for the whole run.
inline const std::vector<FixtureCell>& FixtureCells() {
  static const std::vector<FixtureCell> cells = {
      {1, 1, "1", u'1', "YYYY年MM月 DW"},
      {2, 1, "2", u'1', "货币资金"},
      {2, 2, "10", u'C', ""},
      {3, 1, "3", u'1', "应收账款"},
      {3, 2, "11", u'C', ""},
      {4, 1, "4", u'1', "合计"},
      {4, 2, "12", u'B', "=B2+B3"},
      {5, 1, "5", u'1', "上年同期"},
      {5, 2, "13", u'B', "=CHOOSE(它表数据,0,\"\",\"10\",\"\",\"QNTQ\")+1"},
      {6, 1, "6", u'1', "备注"},
      {6, 2, "14", u'D', ""},
      {7, 1, "7", u'1', "差额"},
      {7, 2, "15", u'B', "=B2-B2"},
  };
  return cells;
}

// The id is padded to 8 characters, so the kind sits at offset 8 and the address starts at offset
// 9. For id "10" that is "10" plus six spaces, then 'C'. leftJustified never truncates, so an id
// longer than 8 would shift the kind out of place.
inline QString AttributeRecord(const FixtureCell& cell) {
  const QString address = CellAddress(cell.row, cell.col);
  return (cell.id.leftJustified(8) + cell.kind + address.leftJustified(32)).leftJustified(kAttributeLength);
}

inline QByteArray FixtureFrame() {
  Workbook book;
  book.insertSheets(2, 2);
  // The CHOOSE formula in row 5 reads this name.
  book.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("1"));
  for (const FixtureCell& cell : FixtureCells()) {
    if (!cell.entry.isEmpty()) book.setEntry(1, cell.row, cell.col, cell.entry);
    book.setText(2, cell.row, cell.col, AttributeRecord(cell));
  }
  return SaveFrameToBytes(book);
}

// Binds values by position, in the order of the ? marks. It throws on a failed prepare or exec,
// naming the SQL in the exec case, so a setup failure stops the caller.
inline void Sql(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  if (!query.prepare(sql)) throw std::runtime_error(query.lastError().text().toStdString());
  for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
  if (!query.exec()) throw std::runtime_error((sql + ": " + query.lastError().text()).toStdString());
}

inline void AddReport(QSqlDatabase db, const QString& report, const QString& unit, const QString& kind) {
  // Row and column counts 7 and 2 match the largest row and column in FixtureCells.
  Sql(db,
      "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_FRAME) "
      "VALUES (?, 'B001', '合并资产负债表', ?, ?, 7, 2, ?)",
      {report, unit, kind, FixtureFrame()});
  for (const FixtureCell& cell : FixtureCells()) {
    Sql(db, "INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO, FHCELL_KIND) VALUES (?, ?, ?, ?, ?)",
        {cell.id, report, cell.row, cell.col, QString(cell.kind)});
  }
}

// Units "01" (D) with members "0101", "0102"; "02" (D) outside; group "G1" of "0101" and "02".
inline void AddUnitsAndItems(QSqlDatabase db) {
  // Units carry tag "D" and the group "G1" carries "Z"; its members are listed in TBB_DWFZ below.
  for (const auto& [code, name, tag] : std::vector<std::tuple<QString, QString, QString>>{
           {"01", "集团公司", "D"}, {"0101", "甲公司", "D"}, {"0102", "乙公司", "D"}, {"02", "丙公司", "D"},
           {"G1", "甲丙组", "Z"}}) {
    Sql(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES (?, ?, ?)", {code, name, tag});
  }
  Sql(db, "INSERT INTO TBB_DWFZ (FDW_ZNO, FDW_NO) VALUES ('G1', '0101')");
  Sql(db, "INSERT INTO TBB_DWFZ (FDW_ZNO, FDW_NO) VALUES ('G1', '02')");
  Sql(db, "INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND) VALUES ('B001', '资产负债表', 'Y')");
  // Item "10" is read from base cell "B10" with mode '1', and item "11" from "B11" with mode '2'.
  Sql(db, "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES ('H001', '10', 'B10', '1')");
  Sql(db, "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES ('H001', '11', 'B11', '2')");
}

inline void AddBase(QSqlDatabase db, const QString& unit, const QString& cell, int year, int month, int day,
                    const QVariant& value) {
  Sql(db,
      "INSERT INTO TBB_DATA (FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, FDATA_VALUE) "
      "VALUES ('B001', ?, ?, ?, ?, ?, ?)",
      {cell, unit, year, month, day, value});
}

// Every line goes to report H001 as line '1' with the used flag 0. Two calls with the same number
// therefore give lines of the same line number.
inline void AddVoucher(QSqlDatabase db, const QString& number, const QString& item, const QString& unit,
                       const QString& direction, const QVariant& amount, int year, int month, int day) {
  Sql(db,
      "INSERT INTO TBB_DXPZ (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_DESC, FPZ_FX, FPZ_YEAR, "
      "FPZ_MON, FPZ_DAY, FPZ_USED) VALUES (?, '1', 'H001', ?, ?, ?, '抵销', ?, ?, ?, ?, 0)",
      {number, item, unit, amount, direction, year, month, day});
}

}  // namespace kq::test
