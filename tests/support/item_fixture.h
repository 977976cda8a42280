#pragma once
// Two consolidated reports on one base report, their cell tables only:
//
//   base 0001 and H001        column B (2)   column C (3)   column D (4)
//     row 3                   id 2 "B"       id 5 "F"       id 7 "A"
//     row 4                   id 3 "C"       id 6 "E"
//     row 5                   id 4 "A"
//     row 6                   id 8 "D"
//   plus label id 1 at A3 in both, and in H001 only id 9 "B" at B7.
//   H002 has ids 20 and 21 of its own, none shared with the base report.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

#include "qstring_printer.h"
#include "sheet/cell_range.h"

namespace kq::test {

inline void Sql(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
  for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
  ASSERT_TRUE(query.exec()) << sql.toStdString() << ": " << query.lastError().text().toStdString();
}

inline int Count(QSqlDatabase db, const QString& sql, const QVariantList& values = {}) {
  QSqlQuery query(db);
  query.prepare(sql);
  for (int i = 0; i < values.size(); ++i) query.bindValue(i, values[i]);
  return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

struct CellRow {
  const char* id;
  int row, column;
  char kind;
};

inline constexpr CellRow kSharedCells[] = {{"1", 3, 1, '1'}, {"2", 3, 2, 'B'}, {"3", 4, 2, 'C'},
                                           {"4", 5, 2, 'A'}, {"8", 6, 2, 'D'}, {"5", 3, 3, 'F'},
                                           {"6", 4, 3, 'E'}, {"7", 3, 4, 'A'}};

inline void AddItemReports(QSqlDatabase db) {
  Sql(db, "INSERT INTO TBB_DBF (FBB_NO, FBB_NAME, FBB_DKIND, FBB_RCOU, FBB_CCOU) VALUES ('0001', '资产负债表', 'Y', 8, 4)");
  Sql(db, "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND) VALUES "
          "('H001', '0001', '合并资产负债表', '01', 'Y')");
  Sql(db, "INSERT INTO TBB_HDBF (FHBB_NO, FBB_NO, FHBB_NAME, FHDW_NO, FHBB_DKIND) VALUES "
          "('H002', '0001', '另一合并表', '01', 'Y')");
  const auto addCell = [&](const QString& report, const CellRow& cell, bool consolidated) {
    const QString address = CellAddress(cell.row, cell.column);
    if (consolidated) {
      Sql(db, "INSERT INTO TBB_HCELL (FHCELL_ID, FHBB_NO, FHCELL_RNO, FHCELL_CNO, FHCELL_QSM, FHCELL_KIND) "
              "VALUES (?, ?, ?, ?, ?, ?)",
          {cell.id, report, cell.row, cell.column, address, QString(QChar(cell.kind))});
    } else {
      Sql(db, "INSERT INTO TBB_CELL (FBB_NO, FCELL_ID, FCELL_RNO, FCELL_CNO, FCELL_KIND, FCELL_QSM) "
              "VALUES (?, ?, ?, ?, ?, ?)",
          {report, cell.id, cell.row, cell.column, QString(QChar(cell.kind)), address});
    }
  };
  for (const CellRow& cell : kSharedCells) {
    addCell("0001", cell, false);
    addCell("H001", cell, true);
  }
  addCell("H001", {"9", 7, 2, 'B'}, true);
  addCell("H002", {"20", 3, 2, 'B'}, true);
  addCell("H002", {"21", 4, 2, 'C'}, true);
}

inline void AddItem(QSqlDatabase db, const QString& report, const QString& id, const QString& baseId,
                    const QString& mode) {
  Sql(db, "INSERT INTO TBB_ITEM (FHBB_NO, FITEM_SID, FITEM_DID, FITEM_DXFS) VALUES (?, ?, ?, ?)",
      {report, id, baseId, mode});
}

inline void AddVoucherLine(QSqlDatabase db, const QString& report, const QString& id) {
  Sql(db, "INSERT INTO TBB_DXPZ (FPZ_NO, FPZ_FLNO, FHBB_NO, FITEM_SID, FDW_NO, FPZ_AMT, FPZ_FX, FPZ_YEAR, FPZ_MON, "
          "FPZ_DAY, FPZ_USED) VALUES (?, ?, ?, ?, '0101', 10, '1', 2004, 3, 31, 0)",
      {report, id, report, id});  // one line per report and cell
}

// "id:did:mode" of every item of the report, by id.
inline QStringList Items(QSqlDatabase db, const QString& report) {
  QSqlQuery query(db);
  query.prepare("SELECT FITEM_SID, FITEM_DID, FITEM_DXFS FROM TBB_ITEM WHERE FHBB_NO = ? ORDER BY FITEM_SID");
  query.bindValue(0, report);
  QStringList items;
  if (!query.exec()) return {query.lastError().text()};
  while (query.next()) {
    items << query.value(0).toString().trimmed() + u':' + query.value(1).toString().trimmed() + u':' +
                 query.value(2).toString().trimmed();
  }
  return items;
}

}  // namespace kq::test
