// What the print preview of a worksheet gets: the sheet shown alone, with rows 1-3 as print
// titles unless the sheet has titles of its own.

#include <gtest/gtest.h>

#include "sheet/workbook.h"
#include "worksheet/worksheet_print.h"

namespace kq {
namespace {

TEST(WorksheetPrintTest, ShownSheetAloneWithTitleRows) {
  Workbook book;
  book.insertSheets(2, 2);
  for (int sheet = 1; sheet <= 3; ++sheet) {
    book.setSheetName(sheet, QStringLiteral("S%1").arg(sheet));
    book.setNumber(sheet, 1, 1, sheet);
  }
  const std::unique_ptr<Workbook> printed = WorksheetPrintBook(book, 2);
  ASSERT_EQ(printed->NumSheets(), 1);
  EXPECT_EQ(printed->sheetName(1), "S2");
  EXPECT_EQ(printed->number(1, 1, 1), 2);
  EXPECT_EQ(printed->worksheet(1).printSettings().printTitles, "$1:$3");
  EXPECT_EQ(book.worksheet(2).printSettings().printTitles, "$1:$3");
  EXPECT_EQ(book.NumSheets(), 3);
}

TEST(WorksheetPrintTest, OwnPrintTitlesAreKept) {
  Workbook book;
  PrintSettings settings;
  settings.printTitles = QStringLiteral("$1:$5");
  book.worksheet(1).setPrintSettings(settings);
  EXPECT_EQ(WorksheetPrintBook(book, 1)->worksheet(1).printSettings().printTitles, "$1:$5");
}

}  // namespace
}  // namespace kq
