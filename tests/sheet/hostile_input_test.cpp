// Inputs a damaged or hostile file can carry: names that read like very long column
// letters, numbers that are not finite, formats that scale past the largest number, and
// formulas nested beyond any real use.

#include "qstring_printer.h"
#include "sheet/cell_range.h"
#include "sheet/number_format.h"
#include "sheet/workbook.h"

#include <gtest/gtest.h>

#include <limits>

namespace kq {
namespace {

TEST(HostileInput, OnlyOneToThreeLettersAreAColumn) {
  struct Case {
    const char* text;
    std::optional<CellPos> cell;
  };
  const Case kCases[] = {
      {"A1", CellPos{1, 1}},
      {"$XFD$1048576", CellPos{kMaxSheetRows, kMaxSheetCols}},
      {"XFE1", std::nullopt},
      {"ABCD1", std::nullopt},
      {"ABCDEFG1", std::nullopt},
      {"ZZZZZZZZZZZZZZZZZZZZ1", std::nullopt},
      {"A1048577", std::nullopt},
      {"A99999999999999999999", std::nullopt},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ParseCellAddress(QString::fromLatin1(c.text)), c.cell) << c.text;
  }
  Workbook book;
  book.setNumber(1, 1, 1, 2);
  book.setFormula(1, 2, 1, QStringLiteral("=IF(ISERROR(BALANCESHEET),A1*3,0)"));
  EXPECT_EQ(book.value(1, 2, 1), CellValue::number(6));
}

TEST(HostileInput, NumbersThatAreNotFiniteAreStoredAsNumErrors) {
  Workbook book;
  book.setNumber(1, 1, 1, std::numeric_limits<double>::quiet_NaN());
  book.setValue(1, 2, 1, CellValue::number(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(book.value(1, 1, 1), CellValue::error(ErrorCode::Num));
  EXPECT_EQ(book.value(1, 2, 1), CellValue::error(ErrorCode::Num));
  book.setFormula(1, 1, 2, QStringLiteral("=LEFT(\"abc\",A1)"));
  book.setFormula(1, 2, 2, QStringLiteral("=MID(\"abc\",1,A2)"));
  EXPECT_EQ(book.value(1, 1, 2), CellValue::error(ErrorCode::Num));
  EXPECT_EQ(book.value(1, 2, 2), CellValue::error(ErrorCode::Num));
}

TEST(HostileInput, FormatsThatScalePastTheLargestNumberShowNumError) {
  const QString manyPercents = QStringLiteral("0E+0") + QString(200, u'%');
  EXPECT_EQ(FormatNumber(1, manyPercents), QStringLiteral("#NUM!"));
  EXPECT_EQ(FormatNumber(1e300, QStringLiteral("0%%%%%")), QStringLiteral("#NUM!"));
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("0.00")), QStringLiteral("#NUM!"));
  EXPECT_EQ(FormatNumber(0.5, QStringLiteral("0%")), QStringLiteral("50%"));
  Workbook book;
  book.setFormula(1, 1, 1, QStringLiteral("=TEXT(1,\"") + manyPercents + QStringLiteral("\")"));
  EXPECT_EQ(book.value(1, 1, 1), CellValue::text(QStringLiteral("#NUM!")));
}

TEST(HostileInput, FormulasNestedBeyondAnyRealUseAreRefused) {
  Workbook book;
  const auto nested = [](int depth, const QString& open, const QString& close) {
    return QStringLiteral("=") + open.repeated(depth) + QStringLiteral("1") + close.repeated(depth);
  };
  book.setFormula(1, 1, 1, nested(150, QStringLiteral("("), QStringLiteral(")")));
  EXPECT_EQ(book.value(1, 1, 1), CellValue::number(1));
  book.setFormula(1, 2, 1, nested(60, QStringLiteral("ABS(-"), QStringLiteral(")")));
  EXPECT_EQ(book.value(1, 2, 1), CellValue::number(1));
  for (const QString& formula : {nested(30000, QStringLiteral("("), QStringLiteral(")")),
                                 nested(30000, QStringLiteral("-"), QString()),
                                 nested(30000, QStringLiteral("SUM("), QStringLiteral(")"))}) {
    try {
      book.setFormula(1, 3, 1, formula);
      ADD_FAILURE() << "accepted " << formula.left(20).toStdString();
    } catch (const FormulaError& error) {
      EXPECT_TRUE(error.text().contains(QStringLiteral("nested"))) << error.text().toStdString();
    }
  }
}

}  // namespace
}  // namespace kq
