// The one table and CSV writer of the command line: display widths, column layout, quoting.

#include "cli/text_table.h"

#include <gtest/gtest.h>

#include "qstring_printer.h"

namespace kq::cli {
namespace {

TEST(DisplayWidth, EastAsianWideCharactersTakeTwoColumns) {
  const struct {
    QString text;
    int width;
  } cases[] = {
      {"货币资金", 8},
      {"1,234.50", 8},
      {"A：b", 4},                            // fullwidth colon
      {"（2025）", 8},                        // fullwidth parentheses around ASCII digits
      {"、。《》", 8},                        // CJK punctuation
      {"ｱｲ", 2},                              // halfwidth katakana
      {"한국", 4},                            // Hangul syllables
      {"—…", 2},                              // dash and ellipsis are narrow in a terminal
      {QString::fromUcs4(U"\U00020000"), 2},  // a CJK ideograph outside the basic plane
      {"e\u0301", 1},                         // a combining accent takes no column
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text.toStdString();
}

TEST(TableText, ColumnsLineUpByDisplayWidth) {
  const QString text = TableText(std::vector<TableRow>{
      {{"项目"}, {"", Align::Left}, {"金额", Align::Right}},
      {{"货币资金"}, {}, {"1,234.50", Align::Right}},
      {{"A"}, {}, {"5", Align::Right}},
  });
  EXPECT_EQ(text,
            "项目          金额\n"
            "货币资金  1,234.50\n"
            "A                5\n");
}

TEST(TableText, TrailingBlanksAreCutAndShortRowsPadded) {
  const QString text =
      TableText(std::vector<QStringList>{{"合并单元", "名称", "方式"}, {"C5", "现金"}, {"C6", "应收", "加借减贷"}});
  EXPECT_EQ(text,
            "合并单元  名称  方式\n"
            "C5        现金\n"
            "C6        应收  加借减贷\n");
}

TEST(Csv, FieldsAreQuotedOnlyWhereNeededTextsAlwaysWhenAsked) {
  EXPECT_EQ(CsvLine({"a", "b,c", "say \"hi\"", "two\nlines", "", "货币资金"}),
            "a,\"b,c\",\"say \"\"hi\"\"\",\"two\nlines\",,货币资金\n");
  EXPECT_EQ(CsvQuoted("货币资金"), "\"货币资金\"");
  EXPECT_EQ(CsvQuoted("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(CsvField("cr\ronly"), "\"cr\ronly\"");
}

}  // namespace
}  // namespace kq::cli
