/*
 * Table-driven checks of FormatAmount and ParseEnteredAmount. The expected values show rounding
 * half away from zero to two decimals, commas between thousands, and an Amount counted in
 * ten-thousandths.
 */
#include <gtest/gtest.h>

#include "vouchers/amount_text.h"

namespace kq {
namespace {

struct FormatCase {
  const char* number;
  const char* shown;
};

class FormatAmountTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatAmountTest, ShowsTheAmountText) {
  EXPECT_EQ(FormatAmount(QString::fromUtf8(GetParam().number)), QString::fromUtf8(GetParam().shown));
}

// 1.005 must give 1.01 and -0.995 must give -1.00, which binary-double rounding would miss.
// 999.999 carries into a new thousands group. "1,5" is not a plain number and comes back exactly
// as given.
INSTANTIATE_TEST_SUITE_P(Amounts, FormatAmountTest,
                         ::testing::Values(FormatCase{"0", "0.00"}, FormatCase{"100", "100.00"},
                                           FormatCase{"0.995", "1.00"}, FormatCase{"9.995", "10.00"},
                                           FormatCase{"999.999", "1,000.00"}, FormatCase{"0.994", "0.99"},
                                           FormatCase{"1.005", "1.01"}, FormatCase{"0.5", "0.50"},
                                           FormatCase{"1234.5", "1,234.50"}, FormatCase{"1234567", "1,234,567.00"},
                                           FormatCase{"123456.78", "123,456.78"},
                                           FormatCase{"-123", "-123.00"}, FormatCase{"-123456", "-123,456.00"},
                                           FormatCase{"-0.995", "-1.00"}, FormatCase{"1,5", "1,5"},
                                           FormatCase{"12345678901234.5678", "12,345,678,901,234.57"}));

TEST(FormatAmountTest, StoredAmountsShowWithoutDrift) {
  // ".0050" is exactly half a cent and rounds up to ".01". Amount counts ten-thousandths, so 10000
  // * 100 is 100.00.
  EXPECT_EQ(FormatAmount(AmountFromVariant(QVariant(QStringLiteral("1234567.0050"))).value()), "1,234,567.01");
  EXPECT_EQ(FormatAmount(Amount{10000 * 100}), "100.00");
}

struct EntryCase {
  const char* typed;
  std::optional<Amount> amount;
};

class EnteredAmountTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EnteredAmountTest, ReadsTheTypedText) {
  EXPECT_EQ(ParseEnteredAmount(QString::fromUtf8(GetParam().typed)), GetParam().amount);
}

// 1,234,567.89 gives 12345678900, and 0.1 gives 1000. Grouping commas are accepted, but empty
// text, a lone comma, letters or a second point give no amount.
INSTANTIATE_TEST_SUITE_P(Typed, EnteredAmountTest,
                         ::testing::Values(EntryCase{"1,234,567.89", 12345678900}, EntryCase{"100", 1000000},
                                           EntryCase{"0.1", 1000}, EntryCase{"0", 0}, EntryCase{"", std::nullopt},
                                           EntryCase{",", std::nullopt}, EntryCase{"12a", std::nullopt},
                                           EntryCase{"1.2.3", std::nullopt}));

}  // namespace
}  // namespace kq
