#pragma once
// A small balance-sheet frame for the formula services: labels in row 1 and column A, data
// and formula cells below, one cell of every other kind.
//
//        A            B          C          D            E
//   1    项目         期初       期末
//   2    货币资金     F          B                       C (row heading only)
//   3    应收 账款    C          B
//   4    合计         B          B          A
//   5    (empty label) 2          D          (no record)
//   6                 C                     1 "说明"
//   7                                                    C (no heading at all)

#include <QString>
#include <ostream>

#include "calc/cell_attribute.h"
#include "qstring_printer.h"
#include "sheet/cell_range.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq::test {

inline QString CellIdAt(int row, int col) { return QString::number(row * 100 + col); }

inline QString AttributeRecord(const QString& id, QChar kind, const QString& address) {
  return (id.leftJustified(8, u' ') + kind + address).leftJustified(kAttributeLength, u' ');
}

// Gives the cell a record of `kind` and writes `entry` ("=..." for a formula) on the face.
inline void SetReportCell(Workbook& book, int row, int col, QChar kind, const QString& entry = {}) {
  book.setText(kAttributeSheet, row, col, AttributeRecord(CellIdAt(row, col), kind, CellAddress(row, col)));
  if (!entry.isEmpty()) book.setEntry(1, row, col, entry);
}

inline void BuildBalanceFrame(Workbook& book) {
  if (book.NumSheets() < 2) book.insertSheets(2);
  book.worksheet(1).setMaxRow(7);
  book.worksheet(1).setMaxCol(5);
  SetReportCell(book, 1, 1, u'1', QStringLiteral("项目"));
  SetReportCell(book, 1, 2, u'1', QStringLiteral("期初"));
  SetReportCell(book, 1, 3, u'1', QStringLiteral("期末"));
  SetReportCell(book, 2, 1, u'1', QStringLiteral("货币资金"));
  SetReportCell(book, 3, 1, u'1', QStringLiteral("应收 账款"));
  SetReportCell(book, 4, 1, u'1', QStringLiteral("合计"));
  SetReportCell(book, 2, 2, u'F');
  SetReportCell(book, 2, 3, u'B');
  SetReportCell(book, 2, 5, u'C');
  SetReportCell(book, 3, 2, u'C');
  SetReportCell(book, 3, 3, u'B');
  SetReportCell(book, 4, 2, u'B', QStringLiteral("=B2+B3"));
  SetReportCell(book, 4, 3, u'B', QStringLiteral("=SUM(C2:C3)"));
  SetReportCell(book, 4, 4, u'A');
  SetReportCell(book, 5, 1, u'1');
  SetReportCell(book, 5, 2, u'2');
  SetReportCell(book, 5, 3, u'D');
  SetReportCell(book, 6, 2, u'C');
  SetReportCell(book, 6, 4, u'1', QStringLiteral("说明"));
  SetReportCell(book, 7, 5, u'C');
  book.setText(kAttributeSheet, 7, 4, QStringLiteral("704     "));  // a record without a kind
}

}  // namespace kq::test

// Readable test failures.
