// Texts and numbers of the operation that need no database: title macros, status texts,
// voucher period parts, amounts, period ranges.

#include <gtest/gtest.h>

#include <QDate>

#include "operate/amount.h"
#include "operate/period_range.h"
#include "operate/title_macros.h"
#include "operate/voucher_period.h"

namespace kq {
namespace {

TEST(TitleMacros, WordsAreReplacedOnlyAsWholeRunsOfCapitals) {
  const ChosenPeriod march = ChosenPeriodOf(ReportKind::Monthly, {.year = 2004, .month = 3});
  const ChosenPeriod february = ChosenPeriodOf(ReportKind::Monthly, {.year = 2004, .month = 2});
  const ChosenPeriod annual = ChosenPeriodOf(ReportKind::Annual, {.year = 2005});
  const ChosenPeriod tenDay = ChosenPeriodOf(ReportKind::TenDay, {.year = 2004, .month = 5, .day = 2});
  const ChosenPeriod week = ChosenPeriodOf(ReportKind::Weekly, {.year = 2004, .week = 12});
  const struct {
    QString text;
    ChosenPeriod period;
    QString expected;
  } cases[] = {
      {"YYYY年MM月", march, "2004年03月"},
      {"YY年", march, "2004年"},
      {"截至MM月DD日", february, "截至02月29日"},
      {"DD", annual, ""},
      {"XX DW", tenDay, "中旬 甲公司"},
      {"第ZZ周 JJ", week, "第12周 0"},
      {"MMM YYYYY Yy", march, "MMM YYYYY Yy"},
      {"编制单位：DW", march, "编制单位：甲公司"},
  };
  // "YY" gives the full year as "YYYY" does, DD is the month's last day (29 in February 2004) and
  // empty for an annual period, and "MMM", "YYYYY" and mixed case "Yy" stay because only whole
  // capital runs matching a macro are replaced.
  for (const auto& c : cases) {
    EXPECT_EQ(ApplyTitleMacros(c.text, c.period, QStringLiteral("甲公司")), c.expected) << c.text.toStdString();
  }
}

TEST(TitleMacros, StatusTextNamesThePeriodByKind) {
  const struct {
    ReportKind kind;
    CurrentPeriod period;
    QString expected;
  } cases[] = {
      {ReportKind::Annual, {.year = 2004}, "2004年"},
      {ReportKind::Quarterly, {.year = 2004, .quarter = 2}, "2004年2季度"},
      {ReportKind::Monthly, {.year = 2004, .month = 3}, "2004年3月"},
      {ReportKind::TenDay, {.year = 2004, .month = 3, .day = 3}, "2004年3月下旬"},
      {ReportKind::Weekly, {.year = 2004, .week = 7}, "2004年7周"},
      {ReportKind::Daily, {.year = 2004, .month = 3, .day = 5}, "2004年3月5"},
  };
  // A ten-day period with day 3 reads as 下旬, the month's third part, and a daily period ends on
  // the bare day number.
  for (const auto& c : cases) {
    EXPECT_EQ(OperationStatusText(c.kind, ChosenPeriodOf(c.kind, c.period), "集团"),
              QStringLiteral("当前单位: 集团  当前报表时间: ") + c.expected);
  }
}

TEST(VoucherPeriodParts, MonthAndDayFieldsFollowTheKind) {
  const QDate date(2004, 3, 21);
  const struct {
    QString kind;
    PeriodKey expected;
  } cases[] = {
      {"N", {2004, 3, 21}}, {"Y", {2004, 3, 21}}, {"j", {2004, 1, 21}}, {"X", {2004, 3, 3}},
      {"Z", {2004, 12, 21}}, {"R", {2004, 3, 21}}, {"", {2004, 3, 21}},
  };
  // March 21 keeps month and day for most kinds, while "j" gives month 1 (the first quarter), "X"
  // day 3 (the third ten days) and "Z" month 12 (the week).
  for (const auto& c : cases) EXPECT_EQ(VoucherPeriodParts(c.kind, date), c.expected) << c.kind.toStdString();
  // Weeks are counted in seven-day blocks from 1 January: day 7 is still week 1, day 8 starts week
  // 2, and 21 March 2004, day 81, falls in week 12.
  EXPECT_EQ(VoucherPeriodParts("Z", QDate(2004, 1, 7)).month, 1);
  EXPECT_EQ(VoucherPeriodParts("Z", QDate(2004, 1, 8)).month, 2);
}

TEST(Amounts, DecimalTextsAreReadExactlyAndDoublesRounded) {
  // Amounts are integers in units of 0.0001, so 120 is 1200000; texts are read as decimals rounded
  // to four places, "-12.345650" becoming -123457 with the half rounded away from zero.
  EXPECT_EQ(AmountFromVariant(QStringLiteral("0.30000000000000004")), 3000);
  EXPECT_EQ(AmountFromVariant(QStringLiteral("-12.345650")), -123457);
  EXPECT_EQ(AmountFromVariant(QStringLiteral("99999999999999.9999")), Amount(999999999999999999));
  EXPECT_EQ(AmountFromVariant(QStringLiteral("1e3")), 10000000);
  EXPECT_EQ(AmountFromVariant(0.1 + 0.2), 3000);
  // A null variant or non-numeric text gives no amount rather than 0.
  EXPECT_EQ(AmountFromVariant(QVariant()), std::nullopt);
  EXPECT_EQ(AmountFromVariant(QStringLiteral("abc")), std::nullopt);
  EXPECT_EQ(AmountToText(1200000), QStringLiteral("120"));
  EXPECT_EQ(AmountToText(-5), QStringLiteral("-0.0005"));
  // 0.1 + 0.7 is just under 0.8 as a double; rounded to 8000 it comes back as exactly 0.8.
  EXPECT_EQ(AmountToDouble(AmountFromDouble(0.1 + 0.7)), 0.8);
}

TEST(PeriodRange, RangesStepThroughEveryPeriodOfTheKind) {
  // Ranges include both ends and cross the year: November to February is 4 months, X3 to the next
  // X1 is 2 ten-day periods, and 28 February to 1 March 2004 is 3 days with the leap day.
  const PeriodRangeParse months = ParsePeriodRange(ReportKind::Monthly, "2004-11..2005-02");
  ASSERT_EQ(months.periods.size(), 4u);
  EXPECT_EQ(months.periods.back(), (CurrentPeriod{.year = 2005, .month = 2}));
  const PeriodRangeParse tenDays = ParsePeriodRange(ReportKind::TenDay, "2004-05-X3..2004-06-X1");
  ASSERT_EQ(tenDays.periods.size(), 2u);
  EXPECT_EQ(tenDays.periods.back(), (CurrentPeriod{.year = 2004, .month = 6, .day = 1}));
  EXPECT_EQ(ParsePeriodRange(ReportKind::Daily, "2004-02-28..2004-03-01").periods.size(), 3u);
  EXPECT_EQ(ParsePeriodRange(ReportKind::Monthly, "2004-03").periods.size(), 1u);
  // A reversed range and a quarter text for a monthly kind both give an error instead of periods.
  EXPECT_FALSE(ParsePeriodRange(ReportKind::Monthly, "2004-05..2004-03").error.isEmpty());
  EXPECT_FALSE(ParsePeriodRange(ReportKind::Monthly, "2004-Q1").error.isEmpty());
}

}  // namespace
}  // namespace kq
