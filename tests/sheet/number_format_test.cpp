// Value + number format -> the text the grid shows.

#include "sheet/number_format.h"

#include <gtest/gtest.h>

namespace kq {
namespace {

struct FormatCase {
  double value;
  const char* format;
  const char* shown;
};

// Each case is a value, a format, and the text expected from FormatNumber.
TEST(NumberFormat, NumbersAsTheGridShowsThem) {
  // 2.675 is stored a little below 2.675 as a double, yet it must show 2.68. "#,##0," divides by
  // 1000, so 1500 shows as 2. -0.001 shows as "0.00" with no minus sign.
  const FormatCase kCases[] = {
      {1234.5, "#,##0.00", "1,234.50"},
      {-1234.5, "#,##0.00", "-1,234.50"},
      {0, "#,##0.00", "0.00"},
      {1234567, "#,##0", "1,234,567"},
      {0.5, "0%", "50%"},
      {0.125, "0.00%", "12.50%"},
      {3.14159, "0.00", "3.14"},
      {2.675, "0.00", "2.68"},
      {-0.001, "0.00", "0.00"},
      {-5, "0.00;(0.00)", "(5.00)"},
      {0, "0.00;-0.00;\"-\"", "-"},
      {5, "\"**\";\"**\";\"**\";\"**\"", "**"},
      {-5, "\"**\";\"**\";\"**\";\"**\"", "**"},
      {0, "\"*\";\"*\";\"*\";\"*\"", "*"},
      {12, "0000", "0012"},
      {0.5, "#.00", ".50"},
      {1234.5, "0.0E+00", "1.2E+03"},
      {1500, "#,##0,", "2"},
      {42, "0\"元\"", "42元"},
      {7, "\\$0", "$7"},
      {1234.5, "General", "1234.5"},
      {0.1 + 0.2, "GENERAL", "0.3"},
      {1e12, "General", "1E+12"},
      {-2, "", "-2"},
  };
  // The stream output adds the value and format to any failure message.
  for (const FormatCase& c : kCases) {
    EXPECT_EQ(FormatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown))
        << c.value << " with " << c.format;
  }
}

// A text value uses the fourth section of a four-section format, passes through a purely numeric
// format unchanged, and takes the place of @.
TEST(NumberFormat, TextsLogicalsAndErrors) {
  const QString stars = QStringLiteral("\"**\";\"**\";\"**\";\"**\"");
  EXPECT_EQ(FormatValue(CellValue::text(QStringLiteral("abc")), stars), QStringLiteral("**"));
  EXPECT_EQ(FormatValue(CellValue::text(QStringLiteral("abc")), QStringLiteral("#,##0.00")),
            QStringLiteral("abc"));
  EXPECT_EQ(FormatValue(CellValue::text(QStringLiteral("abc")), QStringLiteral("@\"元\"")),
            QStringLiteral("abc元"));
  // Logical and error values show their own text, whatever the numeric format.
  EXPECT_EQ(FormatValue(CellValue::logical(true), QStringLiteral("0.00")), QStringLiteral("TRUE"));
  EXPECT_EQ(FormatValue(CellValue::error(ErrorCode::Div0), QStringLiteral("0.00")),
            QStringLiteral("#DIV/0!"));
  // An empty value shows as empty text.
  EXPECT_EQ(FormatValue(CellValue(), QStringLiteral("0.00")), QString());
}

// NumberToText gives the shortest text that reads back as the same double, and -0.0 shows as "0".
TEST(NumberText, ShortestRoundTripAndStrictEntries) {
  EXPECT_EQ(NumberToText(0.1), QStringLiteral("0.1"));
  EXPECT_EQ(NumberToText(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
  EXPECT_EQ(NumberToText(1e21), QStringLiteral("1e+21"));
  EXPECT_EQ(NumberToText(-0.0), QStringLiteral("0"));
  EXPECT_EQ(NumberToText(12), QStringLiteral("12"));
  EXPECT_EQ(ParseNumberEntry(u"-12.5e2"), -1250.0);
  EXPECT_EQ(ParseNumberEntry(u".5"), 0.5);
  // ParseNumberEntry accepts only a complete number: no surrounding spaces, no thousands
  // separators, no bare sign or point, and no incomplete exponent.
  for (const char16_t* text : {u"12 ", u" 12", u"1,000", u"1e", u"abc", u"", u"--1", u"."}) {
    EXPECT_FALSE(ParseNumberEntry(text).has_value()) << QString::fromUtf16(text).toStdString();
  }
}

}  // namespace
}  // namespace kq
