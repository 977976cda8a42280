// Book state: values and types, formats, used cells, names, view settings, Modified.

#include "sheet/workbook.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

// Each entry is parsed into a typed value, and entry() gives the value back in normal form:
// "12.50" becomes "12.5" and "true" becomes "TRUE". A leading space, a thousands separator or a
// lone "=" keeps the entry as text.
TEST(BookModel, EntriesBecomeTypedValues) {
  struct Case {
    const char* entry;
    ValueType type;
    const char* readBack;
  };
  const Case kCases[] = {
      {"12.50", ValueType::Number, "12.5"},   {"-3e2", ValueType::Number, "-300"},
      {"true", ValueType::Logical, "TRUE"},   {"#DIV/0!", ValueType::Error, "#DIV/0!"},
      {" 12", ValueType::Text, " 12"},        {"1,000", ValueType::Text, "1,000"},
      {"合并报表", ValueType::Text, "合并报表"}, {"=", ValueType::Text, "="},
  };
  Workbook book;
  // Each case overwrites the same cell A1.
  for (const Case& c : kCases) {
    book.setEntry(1, 1, 1, QString::fromUtf8(c.entry));
    EXPECT_EQ(book.value(1, 1, 1).type(), c.type) << c.entry;
    EXPECT_EQ(book.entry(1, 1, 1), QString::fromUtf8(c.readBack)) << c.entry;
  }
  book.setText(1, 2, 1, QStringLiteral("123"));
  EXPECT_TRUE(book.value(1, 2, 1).isText());
  // setText keeps digits as text, and number() reads such a cell as 0.
  EXPECT_EQ(book.number(1, 2, 1), 0);
}

TEST(BookModel, FormatsAreValuesAndUsedCellsIncludeFormattedOnes) {
  Workbook book;
  CellFormat format;
  format.numberFormat = QStringLiteral("#,##0.00");
  format.font.name = QStringLiteral("黑体");
  format.font.size = 12;
  format.font.underline = true;
  format.hAlign = HAlign::Center;
  format.borders.bottom = {BorderStyle::Double, QColor(Qt::red)};
  format.fill = {1, QColor(0xFE, 0xDC, 0xC5), QColor()};
  // CellRange{2, 2, 3, 3} covers rows 2 to 3 and columns 2 to 3, as the used cells below show.
  // Cells outside it keep the default format.
  book.setRangeFormat(1, CellRange{2, 2, 3, 3}, format);
  EXPECT_EQ(book.format(1, 3, 3), format);
  EXPECT_EQ(book.format(1, 4, 4), CellFormat());
  // modifyFormat changes only the field the lambda sets: the number format stays, and the other
  // cells of the range are untouched.
  book.modifyFormat(1, CellRange{2, 2, 2, 2}, [](CellFormat& f) { f.font.bold = true; });
  EXPECT_TRUE(book.format(1, 2, 2).font.bold);
  EXPECT_EQ(book.format(1, 2, 2).numberFormat, QStringLiteral("#,##0.00"));
  EXPECT_FALSE(book.format(1, 3, 3).font.bold);
  book.setNumber(1, 5, 1, 1234.5);
  const std::vector<CellPos> used = book.usedCells(1);
  // Used cells include formatted empty ones and come in row-then-column order. LastRow is
  // therefore 5 and LastCol is 3.
  const std::vector<CellPos> expected{{2, 2}, {2, 3}, {3, 2}, {3, 3}, {5, 1}};
  EXPECT_EQ(used, expected);
  EXPECT_EQ(book.worksheet(1).LastRow(), 5);
  EXPECT_EQ(book.worksheet(1).LastCol(), 3);
  // setNumberFormat acts on the current selection, A5, so 1234.5 is shown as "1,234.50".
  book.selectRange(5, 1, 5, 1);
  book.setNumberFormat(QStringLiteral("#,##0.00"));
  EXPECT_EQ(book.NumberFormat(), QStringLiteral("#,##0.00"));
  EXPECT_EQ(book.formattedText(1, 5, 1), QStringLiteral("1,234.50"));
}

TEST(BookModel, NamesHoldTextsAndNumbers) {
  Workbook book;
  // Each name gets a different kind of value: a number, a quoted text, an empty value and text
  // that does not parse as a formula. The quotes are kept by definedName and stripped by
  // definedNameValue. definedNames lists the names in the order they were added, and an unknown
  // name gives a #NAME? error value.
  book.setDefinedName(QStringLiteral("索引号"), QStringLiteral("57"));
  book.setDefinedName(QStringLiteral("报表名称"), QStringLiteral("\"资产负债表\""));
  book.setDefinedName(QStringLiteral("审核人"), QString());
  book.setDefinedName(QStringLiteral("乱码"), QStringLiteral("不是 公式"));
  EXPECT_EQ(book.definedNameValue(QStringLiteral("索引号")), CellValue::number(57));
  EXPECT_EQ(book.definedNameValue(QStringLiteral("报表名称")), CellValue::text(QStringLiteral("资产负债表")));
  EXPECT_TRUE(book.definedNameValue(QStringLiteral("审核人")).isEmpty());
  EXPECT_EQ(book.definedNameValue(QStringLiteral("乱码")), CellValue::text(QStringLiteral("不是 公式")));
  EXPECT_EQ(book.definedName(QStringLiteral("报表名称")), QStringLiteral("\"资产负债表\""));
  EXPECT_EQ(book.definedNames(), (QStringList{QStringLiteral("索引号"), QStringLiteral("报表名称"),
                                              QStringLiteral("审核人"), QStringLiteral("乱码")}));
  EXPECT_EQ(book.definedNameValue(QStringLiteral("没有")), CellValue::error(ErrorCode::Name));
}

TEST(BookModel, ModifiedViewAndSignals) {
  Workbook book;
  EXPECT_FALSE(book.Modified());
  int emitted = 0;
  QObject::connect(&book, &Workbook::changed, [&emitted](int sheet) { emitted += sheet == 1; });
  book.setNumber(1, 1, 1, 1);
  EXPECT_TRUE(book.Modified());
  EXPECT_EQ(emitted, 1);
  book.setModified(false);
  // Changing the selection does not mark the book modified.
  book.selectRange(1, 1, 2, 2);
  EXPECT_FALSE(book.Modified());
  BookView view = book.view();
  // ViewScale is clamped to the range 10 to 400: 1000 reads back as 400 and 5 as 10.
  view.ViewScale = 1000;
  view.ShowGridLines = false;
  book.setView(view);
  EXPECT_EQ(book.view().ViewScale, 400);
  EXPECT_FALSE(book.view().ShowGridLines);
  view.ViewScale = 5;
  book.setView(view);
  EXPECT_EQ(book.view().ViewScale, 10);
}

TEST(BookModel, WritesOutsideTheBookAreRefusedReadsAreEmpty) {
  Workbook book;
  // Writing to a sheet, row or column outside the book throws std::out_of_range. Reading outside
  // it returns an empty value or an empty string.
  EXPECT_THROW(book.setNumber(2, 1, 1, 1), std::out_of_range);
  EXPECT_THROW(book.setNumber(1, 0, 1, 1), std::out_of_range);
  EXPECT_THROW(book.setFormula(1, 1, kMaxSheetCols + 1, QStringLiteral("=1")), std::out_of_range);
  EXPECT_TRUE(book.value(0, 1, 1).isEmpty());
  EXPECT_TRUE(book.value(1, 5, 5).isEmpty());
  EXPECT_EQ(book.entry(3, 1, 1), QString());
}

}  // namespace
}  // namespace kq
