/*
 * Checks the two pure helpers that number a voucher and name its period, using table-driven
 * parameterised cases. The cases show a voucher number as the two-digit year, then the two-digit
 * month, then a three-digit serial, so "0503001" is the first voucher of March 2005.
 */
#include <gtest/gtest.h>

#include "vouchers/period_text.h"
#include "vouchers/voucher_numbering.h"

namespace kq {
namespace {

// One numbering case holds the numbers already stored, the voucher date, and the expected next
// number, or nullopt when no serial is left.
struct NumberCase {
  QStringList stored;
  QDate date;
  std::optional<QString> next;
};

class NextVoucherNoTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NextVoucherNoTest, NumbersWithinTheVoucherMonth) {
  EXPECT_EQ(NextVoucherNo(GetParam().stored, GetParam().date), GetParam().next);
}

// The serial restarts in each month and runs out after 999, after which no number is given.
INSTANTIATE_TEST_SUITE_P(
    Months, NextVoucherNoTest,
    ::testing::Values(NumberCase{{}, QDate(2005, 3, 9), "0503001"},
                      NumberCase{{"0503001", "0503002"}, QDate(2005, 4, 1), "0504001"},
                      NumberCase{{"0503001", "0503002"}, QDate(2005, 3, 31), "0503003"},
                      // a gap is not filled: the highest serial counts
                      NumberCase{{"0503001", "0503007"}, QDate(2005, 3, 1), "0503008"},
                      // another month's higher serial and another year's same month do not count
                      NumberCase{{"0502040", "0403020", "0503004"}, QDate(2005, 3, 1), "0503005"},
                      NumberCase{{"0503998"}, QDate(2005, 3, 1), "0503999"},
                      NumberCase{{"0503999"}, QDate(2005, 3, 1), std::nullopt}));

// One period case holds the report kind letter, the line's month and day parts, and the expected
// text. For "J" the month part holds the quarter and for "Z" the week. For "X" the day part holds
// the ten-day period, so day 3 is the last one.
struct PeriodCase {
  const char* kind;
  int month;
  int day;
  const char* text;
};

class PeriodTextTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodTextTest, NamesThePeriodOfTheLine) {
  VoucherLine line;
  line.number = "0508003";
  line.year = 2005;
  line.month = GetParam().month;
  line.day = GetParam().day;
  EXPECT_EQ(PeriodText(QString::fromUtf8(GetParam().kind), line, QDate(2005, 8, 21)), QString::fromUtf8(GetParam().text));
}

// The kind "Q" and the empty kind fall back to the monthly wording, and the lower-case "x" reads
// like "X".
INSTANTIATE_TEST_SUITE_P(Kinds, PeriodTextTest,
                         ::testing::Values(PeriodCase{"J", 3, 21, "2005年3季度"}, PeriodCase{"N", 8, 21, "2005年"},
                                           PeriodCase{"R", 8, 21, "2005年8月21日"},
                                           PeriodCase{"X", 8, 3, "2005年8月下旬"},
                                           PeriodCase{"x", 8, 1, "2005年8月上旬"},
                                           PeriodCase{"Y", 8, 21, "2005年8月"}, PeriodCase{"Z", 34, 21, "2005年34周"},
                                           PeriodCase{"Q", 8, 21, "2005年8月"}, PeriodCase{"", 8, 21, "2005年8月"}));

// A line that still carries kNewVoucher has no period parts set, so the date passed in is shown in
// full.
TEST(PeriodTextTest, TheNewVoucherWithoutKindShowsTheVoucherDate) {
  VoucherLine line;
  line.number = kNewVoucher;
  EXPECT_EQ(PeriodText("", line, QDate(2005, 8, 21)), "2005年8月21日");
}

}  // namespace
}  // namespace kq
