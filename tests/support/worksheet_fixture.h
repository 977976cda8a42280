#pragma once
// A small two-sided consolidated report for the worksheet tests: report "H001" of unit "01"
// and the same format as "H002" of group "G1", over the monthly base report "B001".
//
//      A            B     C           D              E     F
//   1  资产负债表
//   2  编制单位:
//   3  资产         行次  期末数      负债和权益     行次  期末数
//   4  流动资产:
//   5  货币资金     1     "10" (C)    应付账款       4     "20" (C)
//   6  应收账款     2     "11" (C)    少数股东权益   5     "21" (C, minority mark)
//   7  合计         3     "12" =C5+C6 合计           6     "22" =F5+F6
//
// Items: 10 <- B10 (加借减贷), 11 <- B11 (加贷减借), 20 <- B20 (加贷减借), 21 <- B21 (加贷减借).
// Units: "01" (D) with members "0101" 甲公司 and "0102" 乙公司; "02" 丙公司 outside it;
// group "G1" (Z) of "0101" and "02".

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <stdexcept>
#include <memory>
#include <tuple>
#include <vector>

#include "calc/cell_attribute.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"

namespace kq::test {

struct FrameCell {
  int row;
  int col;
  QString id;
  QChar kind;
  QString entry;
  bool minority = false;
};

inline QString AttributeRecord(const FrameCell& cell) {
  const QString record =
      (cell.id.leftJustified(8) + cell.kind + CellAddress(cell.row, cell.col).leftJustified(32)).leftJustified(
          kAttributeLength);
  return cell.minority ? record.leftJustified(kMarkedAttributeLength - 1) + u'1' : record;
}

inline std::unique_ptr<Workbook> FrameBook(const std::vector<FrameCell>& cells) {
  auto book = std::make_unique<Workbook>();
  book->insertSheets(2, 2);
  for (const FrameCell& cell : cells) {
    if (!cell.entry.isEmpty()) book->setEntry(1, cell.row, cell.col, cell.entry);
    book->setText(2, cell.row, cell.col, AttributeRecord(cell));
  }
  return book;
}

inline const std::vector<FrameCell>& TwoSidedCells() {
  static const std::vector<FrameCell> cells = {
      {1, 1, "1", u'1', "资产负债表"},      {2, 1, "2", u'1', "编制单位:"},
      {3, 1, "3", u'1', "资产"},            {3, 2, "4", u'1', "行次"},
      {3, 3, "5", u'1', "期末数"},          {3, 4, "6", u'1', "负债和权益"},
      {3, 5, "7", u'1', "行次"},            {3, 6, "8", u'1', "期末数"},
      {4, 1, "9", u'1', "流动资产:"},       {5, 1, "30", u'1', "货币资金"},
      {5, 2, "31", u'2', "1"},              {5, 3, "10", u'C', ""},
      {5, 4, "32", u'1', "应付账款"},       {5, 5, "33", u'2', "4"},
      {5, 6, "20", u'C', ""},               {6, 1, "34", u'1', "应收账款"},
      {6, 2, "35", u'2', "2"},              {6, 3, "11", u'C', ""},
      {6, 4, "36", u'1', "少数股东权益"},   {6, 5, "37", u'2', "5"},
      {6, 6, "21", u'C', "", true},         {7, 1, "38", u'1', "合计"},
      {7, 2, "39", u'2', "3"},              {7, 3, "12", u'B', "=C5+C6"},
      {7, 4, "40", u'1', "合计"},           {7, 5, "41", u'2', "6"},
      {7, 6, "22", u'B', "=F5+F6"},
  };
  return cells;
}

inline void Sql(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  if (!query.prepare(sql)) throw std::runtime_error(query.lastError().text().toStdString());
  for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
  if (!query.exec()) throw std::runtime_error((sql + ": " + query.lastError().text()).toStdString());
}

// The report `report` of the consolidating unit `unit` with its cells and items.
inline void AddReport(QSqlDatabase db, const QString& report, const QString& unit) {
  Sql(db,
      "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_FRAME) "
      "VALUES (?, 'B001', ' 合并资产负债表 ', ?, 'Y', 7, 6, ?)",
      {report, unit, SaveFrameToBytes(*FrameBook(TwoSidedCells()))});
  for (const FrameCell& cell : TwoSidedCells()) {
    Sql(db, "INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO, FHCELL_KIND) VALUES (?, ?, ?, ?, ?)",
        {cell.id, report, cell.row, cell.col, QString(cell.kind)});
  }
  for (const auto& [cell, base, mode] : std::vector<std::tuple<QString, QString, QString>>{
           {"10", "B10", "1"}, {"11", "B11", "2"}, {"20", "B20", "2"}, {"21", "B21", "2"}}) {
    Sql(db, "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES (?, ?, ?, ?)",
        {report, cell, base, mode});
  }
}

// Report "H001" of unit "01" and "H002" of group "G1", the units, the base report.
inline void AddWorksheetReports(QSqlDatabase db) {
  AddReport(db, "H001", "01");
  AddReport(db, "H002", "G1");
  Sql(db, "INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND) VALUES ('B001', '资产负债表', 'Y')");
  for (const auto& [code, name, tag] : std::vector<std::tuple<QString, QString, QString>>{
           {"01", "集团公司", "D"}, {"0101", "甲公司", "D"}, {"0102", "乙公司", "D"}, {"02", "丙公司", "D"},
           {"G1", "甲丙组", "Z"}}) {
    Sql(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES (?, ?, ?)", {code, name, tag});
  }
  Sql(db, "INSERT INTO TBB_DWFZ (FDW_ZNO, FDW_NO) VALUES ('G1', '0101')");
  Sql(db, "INSERT INTO TBB_DWFZ (FDW_ZNO, FDW_NO) VALUES ('G1', '02')");
  Sql(db, "INSERT INTO TBB_SYS (FSYS_YEAR, FSYS_MON, FSYS_DAY, FSYS_YEAREND) VALUES (2004, 3, 31, 'N')");
}

inline void AddBase(QSqlDatabase db, const QString& unit, const QString& cell, int month, const QVariant& value) {
  Sql(db,
      "INSERT INTO TBB_DATA (FBB_NO, FCELL_ID, FDW_NO, FDATA_YEAR, FDATA_MON, FDATA_DAY, FDATA_VALUE) "
      "VALUES ('B001', ?, ?, 2004, ?, 0, ?)",
      {cell, unit, month, value});
}

inline void AddVoucher(QSqlDatabase db, const QString& report, const QString& number, const QString& item,
                       const QString& unit, const QString& direction, const QVariant& amount, int month) {
  Sql(db,
      "INSERT INTO TBB_DXPZ (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_DESC, FPZ_FX, FPZ_YEAR, "
      "FPZ_MON, FPZ_DAY, FPZ_USED) VALUES (?, '1', ?, ?, ?, ?, '抵销', ?, 2004, ?, 1, 0)",
      {report + number, report, item, unit, amount, direction, month});
}

// March 2004: figures of every member and of the parent's own books, vouchers in both
// directions, one on the minority item; April figures and vouchers that March must not see.
inline void AddMarchFigures(QSqlDatabase db) {
  AddBase(db, "0101", "B10", 3, 100.25);
  AddBase(db, "0102", "B10", 3, 200.5);
  AddBase(db, "01", "B10", 3, 999);
  AddBase(db, "02", "B10", 3, 7);
  AddBase(db, "0101", "B11", 3, 50);
  AddBase(db, "0102", "B11", 3, 0);
  AddBase(db, "02", "B11", 3, 3.3);
  AddBase(db, "0101", "B20", 3, 30);
  AddBase(db, "0102", "B20", 3, 70.1);
  AddBase(db, "02", "B20", 3, 11);
  AddBase(db, "0101", "B21", 3, 20);
  AddBase(db, "0102", "B21", 3, 40);
  AddBase(db, "0101", "B10", 4, 555);
  for (const QString& report : {QStringLiteral("H001"), QStringLiteral("H002")}) {
    AddVoucher(db, report, "1", "10", "0101", "1", 30, 3);
    AddVoucher(db, report, "2", "10", "0102", "2", 10, 3);
    AddVoucher(db, report, "3", "11", "01", "2", 5, 3);
    AddVoucher(db, report, "4", "20", "02", "1", 4, 3);
    AddVoucher(db, report, "5", "21", "0102", "2", 12, 3);
    AddVoucher(db, report, "6", "10", "0101", "1", 1000, 4);
  }
}

inline const QDate kMarch2004(2004, 3, 1);

}  // namespace kq::test
