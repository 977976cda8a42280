// How the audit shows and compares values: spreadsheet-like value texts without binary
// noise, 2 or 3 decimals, rounding of the shown values and the six operators.

#include <gtest/gtest.h>

#include "calc/audit/check_numbers.h"

namespace kq {
namespace {

// The expected texts are rounded to at most six decimals, and large values to fifteen significant
// digits. Trailing zeros are dropped, and a tiny negative value prints as 0 without a sign.
TEST(CheckNumbers, ValueTextsCarryNoBinaryNoise) {
  EXPECT_EQ(CheckValueText(0.1 + 0.2), "0.3");
  EXPECT_EQ(CheckValueText(50.002 + 50.003), "100.005");
  EXPECT_EQ(CheckValueText(2.2 * 50), "110");
  EXPECT_EQ(CheckValueText(-1234.5), "-1234.5");
  EXPECT_EQ(CheckValueText(1.0 / 3.0), "0.333333");
  EXPECT_EQ(CheckValueText(-0.0000001), "0");
  EXPECT_EQ(CheckValueText(123456789012.3456), "123456789012.346");
}

// Three decimals are used when either text has exactly three. 100.0040 has four, but 100.004 has
// three. In every other case two are used, even when both texts have more.
TEST(CheckNumbers, ThreeDecimalsOnlyWhenAValueHasExactlyThree) {
  EXPECT_EQ(CheckDecimals("100.005", "100.004"), 3);
  EXPECT_EQ(CheckDecimals("100.004", "100.0040"), 3);
  EXPECT_EQ(CheckDecimals("1.25", "3"), 2);
  EXPECT_EQ(CheckDecimals("1.2345", "0.3333"), 2);
}

// The scaled value is the value times 10^decimals, rounded half away from zero: 100.005 at 2 is
// 10000.5, giving 10001, and −1.0005 at 3 gives −1001. In the shown texts zero prints as "0",
// while other values keep every decimal, as in 110.00 and −0.50.
TEST(CheckNumbers, ShownValuesRoundHalfAwayFromZero) {
  struct Row {
    QString text;
    int decimals;
    qint64 scaled;
    QString shown;
  };
  const std::vector<Row> rows = {
      {"100.005", 3, 100005, "100.005"}, {"100.005", 2, 10001, "100.01"}, {"-1.0005", 3, -1001, "-1.001"},
      {"0.004", 2, 0, "0"},              {"300.75", 2, 30075, "300.75"},  {"110", 2, 11000, "110.00"},
      {"-0.5", 2, -50, "-0.50"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    EXPECT_EQ(ScaledValue(row.text, row.decimals), row.scaled);
    EXPECT_EQ(FixedText(row.scaled, row.decimals), row.shown);
  }
  // Text that is not a number, and empty text, give no scaled value.
  EXPECT_FALSE(ScaledValue("#NAME?", 2));
  EXPECT_FALSE(ScaledValue("", 2));
}

TEST(CheckNumbers, Operators) {
  struct Row {
    QString op;
    bool less, equal, greater;
  };
  const std::vector<Row> rows = {{"=", false, true, false},  {">", false, false, true}, {"<", true, false, false},
                                 {"<>", true, false, true},  {">=", false, true, true}, {"<=", true, true, false}};
  // Each operator is tried with the left side below, equal to and above 2.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.op.toStdString());
    EXPECT_EQ(CompareValues(row.op, 1, 2), row.less);
    EXPECT_EQ(CompareValues(row.op, 2, 2), row.equal);
    EXPECT_EQ(CompareValues(row.op, 3, 2), row.greater);
  }
  // Unknown spellings give no result at all rather than false.
  EXPECT_FALSE(CompareValues("=>", 2, 2).has_value());
  EXPECT_FALSE(CompareValues("==", 2, 2).has_value());
}

}  // namespace
}  // namespace kq
