#pragma once
// A frame of ten rows and four columns for the definition editor's tests: labels in column A,
// numeric inputs in B and C, cells without kind in D; every cell has a record with the id
// row * 100 + column, and "索引号" is 1004.

#include "frame_fixture.h"

namespace kq::test {

inline void BuildTenRowFrame(Workbook& book) {
  if (book.NumSheets() < 2) book.insertSheets(2);
  for (const int sheet : {1, 2}) {
    book.worksheet(sheet).setMaxRow(10);
    book.worksheet(sheet).setMaxCol(4);
  }
  for (int row = 1; row <= 10; ++row) {
    SetReportCell(book, row, 1, u'1', QStringLiteral("行%1").arg(row));
    SetReportCell(book, row, 2, u'C');
    SetReportCell(book, row, 3, u'C');
    SetReportCell(book, row, 4, u' ');
  }
  book.setDefinedName(QStringLiteral("索引号"), QStringLiteral("\"1004\""));
}

}  // namespace kq::test
