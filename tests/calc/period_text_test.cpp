/*
 * Tests the text form of a period for each report kind: parsing into a CurrentPeriod, formatting
 * back to the same text, and the error a misfit text gives. It also tests PeriodPart::FromText for
 * one number or a first,last range.
 */
#include <gtest/gtest.h>

#include "calc/period_part.h"
#include "calc/period_text.h"
#include "period_cases.h"
#include "qstring_printer.h"

namespace kq {
namespace {

using test::Kind;

// Ten-day texts put the part number into the day field and week texts put the week number into the
// week field. Each parse must format back to the identical text, two-digit padding included.
TEST(PeriodText, ParsesEachKindIntoItsParts) {
  struct Case {
    const char* kind;
    const char* text;
    CurrentPeriod period;
  };
  const std::vector<Case> cases = {
      {"N", "2004", {.year = 2004}},
      {"J", "2004-Q2", {.year = 2004, .quarter = 2}},
      {"Y", "2004-03", {.year = 2004, .month = 3}},
      {"X", "2004-03-X2", {.year = 2004, .month = 3, .day = 2}},
      {"Z", "2004-W12", {.year = 2004, .week = 12}},
      {"Z", "2003-W53", {.year = 2003, .week = 53}},
      {"R", "2004-02-29", {.year = 2004, .month = 2, .day = 29}},
      {"R", "2004-12-31", {.year = 2004, .month = 12, .day = 31}},
  };
  for (const Case& c : cases) {
    const PeriodTextParse parsed = ParsePeriodText(Kind(c.kind), QString::fromLatin1(c.text));
    ASSERT_TRUE(parsed.period) << c.text << ": " << parsed.error.toStdString();
    EXPECT_EQ(*parsed.period, c.period) << c.text;
    EXPECT_EQ(FormatPeriodText(Kind(c.kind), *parsed.period), QString::fromLatin1(c.text));
  }
}

// Texts are rejected for the wrong width (2004-3, W5), for being out of range (Q0, month 13, X4,
// W54), for dates that do not exist (29 February 2003, 31 April), and for year 0000 or empty text.
// Each error names the expected pattern and the kind.
TEST(PeriodText, RejectsTextThatDoesNotFitTheKind) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"N", "04"},         {"N", "2004-01"},    {"N", "0000"},       {"J", "2004-Q0"},   {"J", "2004-Q5"},
      {"J", "2004-2"},     {"Y", "2004-13"},    {"Y", "2004-00"},    {"Y", "2004-3"},    {"Y", "2004-Q2"},
      {"Y", "abcd-ef"},    {"X", "2004-03-X0"}, {"X", "2004-03-X4"}, {"X", "2004-03-2"}, {"Z", "2004-W00"},
      {"Z", "2004-W54"},   {"Z", "2004-W5"},    {"R", "2003-02-29"}, {"R", "2004-04-31"}, {"R", "2004-3-5"},
      {"R", ""}};
  for (const auto& [kind, text] : cases) {
    const PeriodTextParse parsed = ParsePeriodText(Kind(kind), QString::fromLatin1(text));
    EXPECT_FALSE(parsed.period) << kind << " " << text;
    EXPECT_TRUE(parsed.error.contains(PeriodTextPattern(Kind(kind)))) << parsed.error.toStdString();
    EXPECT_TRUE(parsed.error.contains(ReportKindName(Kind(kind)))) << parsed.error.toStdString();
  }
}

// Outer blanks are trimmed, but fullwidth digits, an en dash and a trailing dash all fail.
TEST(PeriodText, AcceptsOnlyAsciiDigitsBetweenOuterBlanks) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {" 2004-03\t", true}, {"２００４-03", false}, {"2004-0３", false}, {"2004\u201303", false}, {"2004-03-", false}};
  for (const auto& [text, readable] : cases) {
    EXPECT_EQ(ParsePeriodText(Kind("Y"), QString::fromUtf8(text)).period.has_value(), readable) << text;
  }
}

TEST(PeriodPartText, ReadsOneNumberOrARangeOfAsciiDigitsBetweenBlanks) {
  struct Case {
    const char* text;
    std::optional<PeriodPart> part;
  };
  // Nine digits are the most accepted, so ten fail, and signs fail. ASCII blanks, vertical tab
  // included, may surround the numbers and the comma. No-break and ideographic spaces fail, as do
  // a blank between digits, a third part and a missing second one.
  const std::vector<Case> cases = {
      {"3", PeriodPart{3, 3}},
      {" 12\t", PeriodPart{12, 12}},
      {"1,12", PeriodPart{1, 12}},
      {" 1 ,\v3 ", PeriodPart{1, 3}},
      {"123456789", PeriodPart{123456789, 123456789}},
      {"1234567890", std::nullopt},
      {"-3", std::nullopt},
      {"+3", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1,", std::nullopt},
      {"３", std::nullopt},
      {"\u00a03", std::nullopt},
      {"\u30003", std::nullopt},
      {"1 2", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PeriodPart::FromText(QString::fromUtf8(c.text)), c.part) << c.text;
  }
}

}  // namespace
}  // namespace kq
