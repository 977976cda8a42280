/*
 * Checks that SheetText writes only the current sheet, as tab-separated lines each ending in CRLF,
 * using each cell's displayed text.
 */
#include "sheet/workbook.h"
#include "sheet/text_file.h"

#include <gtest/gtest.h>

namespace kq {

TEST(TextFile, CurrentSheetAsDisplayedWithAwkwardValuesQuoted) {
  Workbook book;
  book.insertSheets(2, 1);
  book.setText(1, 1, 1, QStringLiteral("not this sheet"));
  book.setText(2, 1, 1, QStringLiteral("项目"));
  book.setText(2, 1, 3, QStringLiteral("a\tb \"c\""));
  book.setNumber(2, 2, 2, 1234.5);
  book.setFormula(2, 2, 3, QStringLiteral("B2*2"));
  CellFormat money;
  money.numberFormat = QStringLiteral("#,##0.00");
  book.setFormat(2, 2, 2, money);
  book.setSheet(2);

  // C1 holds a tab and quotes, so it is quoted with its inner quotes doubled; C2 shows B2*2 =
  // 2469.
  EXPECT_EQ(SheetText(book, book.Sheet()),
            QStringLiteral("项目\t\t\"a\tb \"\"c\"\"\"\r\n\t1,234.50\t2469\r\n"));
}

}  // namespace kq
