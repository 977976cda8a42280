#pragma once
// A small consolidated report for the audit tests: "H100" (monthly) with its frame, cells and
// stored figures of units "01" and "02", and check formulas written onto sheet 3.
//
//      A (label)      B (期末数)          C (期初数)
//   1  项目           期末数              期初数
//   2  货币资金       100.25 (C)          50 (C)
//   3  应收账款       200.5 (C)           60 (C)
//   4  合计           300.75 (B)          110 (B)
//   5  备注           text input (D)
// Figures of March 2004; unit "01" also has 合计 250 in February, unit "02" has 合计 20.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "calc/cell_attribute.h"
#include "qstring_printer.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "schema/frame_storage.h"


namespace kq::test {

struct AuditCell {
  int row;
  int col;
  QChar kind;
  QString text;  // labels only
};

inline const std::vector<AuditCell>& AuditCells() {
  static const std::vector<AuditCell> cells = {
      {1, 1, u'1', "项目"},     {1, 2, u'1', "期末数"}, {1, 3, u'1', "期初数"}, {2, 1, u'1', "货币资金"},
      {2, 2, u'C', ""},         {2, 3, u'C', ""},       {3, 1, u'1', "应收账款"}, {3, 2, u'C', ""},
      {3, 3, u'C', ""},         {4, 1, u'1', "合计"},   {4, 2, u'B', ""},       {4, 3, u'B', ""},
      {5, 1, u'1', "备注"},     {5, 2, u'D', ""},
  };
  return cells;
}

// Cell ids count row by row: "1001" for A1, "1002" for B1 ...
inline QString AuditCellId(int row, int col) { return QString::number(1000 + (row - 1) * 3 + col); }

struct CheckRow {
  QString name;
  QString left;
  QString relation;
  QString right;
};

inline QByteArray AuditFrame(const std::vector<CheckRow>& checks) {
  Workbook book;
  book.insertSheets(2, 2);
  for (const AuditCell& cell : AuditCells()) {
    if (!cell.text.isEmpty()) book.setText(1, cell.row, cell.col, cell.text);
    const QString record =
        (AuditCellId(cell.row, cell.col).leftJustified(8) + cell.kind + CellAddress(cell.row, cell.col).leftJustified(32))
            .leftJustified(kAttributeLength);
    book.setText(2, cell.row, cell.col, record);
  }
  int row = 0;
  for (const CheckRow& check : checks) {
    ++row;
    book.setText(3, row, 1, check.name);
    book.setText(3, row, 2, check.left);
    book.setText(3, row, 3, check.relation);
    book.setText(3, row, 4, check.right);
  }
  return SaveFrameToBytes(book);
}

inline void RunSql(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  if (!query.prepare(sql)) throw std::runtime_error(query.lastError().text().toStdString());
  for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
  if (!query.exec()) throw std::runtime_error((sql + ": " + query.lastError().text()).toStdString());
}

inline void StoreFigure(QSqlDatabase db, const QString& unit, int row, int col, int year, int month,
                        const QString& value) {
  RunSql(db,
         "INSERT INTO TBB_HDATA (FHBB_NO, FHCELL_ID, FHDW_NO, FHDATA_YEAR, FHDATA_MON, FHDATA_DAY, FHDATA_VALUE) "
         "VALUES ('H100', ?, ?, ?, ?, 0, ?)",
         {AuditCellId(row, col), unit, year, month, value});
}

// The report, its cells, the units and the figures; the checks go into the frame.
inline void AddAuditReport(QSqlDatabase db, const std::vector<CheckRow>& checks) {
  RunSql(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES ('01', '集团公司', 'D')");
  RunSql(db, "INSERT INTO TBB_DW (FDW_NO, FDW_NAME, FDW_TAG) VALUES ('02', '丙公司', 'D')");
  RunSql(db,
         "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND, FHBB_RCOU, FHBB_CCOU, FHBB_FRAME) "
         "VALUES ('H100', 'B100', '合并测试表', '01', 'Y', 5, 3, ?)",
         {AuditFrame(checks)});
  for (const AuditCell& cell : AuditCells()) {
    RunSql(db,
           "INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO, FHCELL_KIND) VALUES (?, 'H100', ?, ?, ?)",
           {AuditCellId(cell.row, cell.col), cell.row, cell.col, QString(cell.kind)});
  }
  const std::vector<std::tuple<int, int, QString>> march = {{2, 2, "100.25"}, {3, 2, "200.5"}, {4, 2, "300.75"},
                                                           {2, 3, "50"},     {3, 3, "60"},    {4, 3, "110"}};
  for (const auto& [row, col, value] : march) StoreFigure(db, "01", row, col, 2004, 3, value);
  StoreFigure(db, "01", 4, 2, 2004, 2, "250");
  StoreFigure(db, "02", 4, 2, 2004, 3, "20");
}

}  // namespace kq::test
