// Fetch expressions split into their parts, parameter values, and the period a fetch covers.

#include <gtest/gtest.h>

#include "fetch/dict_parser.h"
#include "fetch/fetch_expression.h"
#include "fetch/fetch_period.h"
#include "qstring_printer.h"

namespace kq {
namespace {

// SplitFetchExpression drops the spaces around the expression and cuts it at the dot and the
// parentheses: the database code comes before the dot, the source code sits between the dot and
// "(", and the arguments between the parentheses are kept exactly as written.
TEST(FetchExpressionTest, SplitsDatabaseSourceAndArguments) {
  const std::optional<FetchExpression> split =
      SplitFetchExpression(QStringLiteral("  ZW01.KMYE(1001,01,1001;1002~1009,QN,BN) "));
  ASSERT_TRUE(split);
  EXPECT_EQ(split->databaseCode, "ZW01");
  EXPECT_EQ(split->sourceCode, "KMYE");
  EXPECT_EQ(split->arguments, "1001,01,1001;1002~1009,QN,BN");
  // Each of these is rejected: there is no dot, there is no opening parenthesis, the parentheses
  // come in the wrong order, or a parenthesis comes before the database code.
  for (const char* bad : {"ZW01KMYE(1)", "ZW01.KMYE 1)", "ZW01.KMYE)(", "(ZW01.KMYE)"}) {
    EXPECT_FALSE(SplitFetchExpression(QString::fromLatin1(bad))) << bad;
  }
}

// SplitFetchArguments splits at commas. The first `parameters` values go to the parameters, the
// next `items` values go to the item lists, and whatever is left, commas included, is the period.
// For example, "1001,01,1001;1002~1009,QN,BN" with 2 and 1 gives the parameters 1001 and 01, the
// items "1001;1002~1009" and the period "QN,BN". When there are fewer values than slots, the empty
// slots become empty strings and the period is empty.
TEST(FetchExpressionTest, ArgumentsGoToParametersItemsThenPeriod) {
  const struct {
    const char* arguments;
    int parameters, items;
    QStringList expectedParameters, expectedItems;
    const char* period;
  } cases[] = {
      {"1001,01,1001;1002~1009,QN,BN", 2, 1, {"1001", "01"}, {"1001;1002~1009"}, "QN,BN"},
      {"2002,1,3", 0, 0, {}, {}, "2002,1,3"},  // no parameters, no items: all of it is the period
      {"1001", 2, 1, {"1001", ""}, {""}, ""},
  };
  for (const auto& c : cases) {
    const FetchArguments split = SplitFetchArguments(QString::fromLatin1(c.arguments), c.parameters, c.items);
    EXPECT_EQ(split.parameters, c.expectedParameters) << c.arguments;
    EXPECT_EQ(split.itemLists, c.expectedItems) << c.arguments;
    EXPECT_EQ(split.period, c.period) << c.arguments;
  }
}

TEST(FetchExpressionTest, ParameterValuesByFieldKind) {
  const struct {
    char kind;
    const char* text;
    std::optional<QVariant> expected;
  } cases[] = {
      {'D', "2002.3.1", QVariant(QDate(2002, 3, 1))},
      {'T', "2002.12.31", QVariant(QDate(2002, 12, 31))},
      {'I', "42", QVariant(42)},
      {'Q', "x", std::nullopt},
      {'R', "1.5", QVariant(1.5)},
      {'D', "2002-03-01", std::nullopt},
      {'S', "1001", QVariant(QStringLiteral("1001"))},
      {'I', " ", QVariant()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParameterValue(QLatin1Char(c.kind), QString::fromLatin1(c.text)), c.expected) << c.kind << c.text;
  }
}

// Every bound of the source is read from the argument except the ones listed in `fixed`, which
// take the given number. The kind letter sets which unit of period the source counts in.
DictSource SourceOf(char kind, std::initializer_list<std::pair<SourceBound, int>> fixed) {
  DictSource source;
  source.periodKind = QLatin1Char(kind);
  source.bounds.fill(kBoundFromArgument);
  for (const auto& [bound, value] : fixed) source.bounds[static_cast<size_t>(bound)] = value;
  return source;
}

// Every case runs with the current period set by SetDayRange(2002, 3, 15, 20). QN is the previous
// year and BN the current one, and a fixed bound of 0 takes the current value. For example, kind N
// with "QN,BN" gives 2001-01-01 to 2002-12-31. A case with an invalid start is expected to fail.
TEST(FetchPeriodTest, BoundsAndArgumentSetTheRange) {
  using B = SourceBound;
  const struct {
    const char* what;
    DictSource source;
    const char* argument;
    QDate start, end;  // invalid: the call fails
  } cases[] = {
      {"years from tokens", SourceOf('N', {}), "QN,BN", {2001, 1, 1}, {2002, 12, 31}},
      {"lower-case tokens and numbers", SourceOf('N', {}), "2000,bn", {2000, 1, 1}, {2002, 12, 31}},
      {"fixed and current bounds", SourceOf('N', {{B::NSta, 1999}, {B::NEnd, 0}}), "", {1999, 1, 1}, {2002, 12, 31}},
      {"months: B is the start month", SourceOf('Y', {}), "BN,1,B", {2002, 1, 1}, {2002, 3, 31}},
      {"previous month", SourceOf('Y', {{B::NSta, 0}}), "SY,SY", {2002, 2, 1}, {2002, 2, 28}},
      {"quarter months", SourceOf('Y', {{B::NSta, 0}}), "JSY,JEY", {2002, 1, 1}, {2002, 3, 31}},
      {"quarters", SourceOf('J', {{B::NSta, 0}}), "SJ,BJ", {2002, 1, 1}, {2002, 3, 31}},
      {"ten-day periods of a month", SourceOf('X', {{B::NSta, 2002}, {B::YSta, 2}}), "3,3", {2002, 2, 21}, {2002, 2, 28}},
      {"days", SourceOf('R', {{B::NSta, 0}, {B::YSta, 0}}), "SR,BR", {2002, 3, 14}, {2002, 3, 15}},
      {"weeks", SourceOf('Z', {{B::NSta, 0}}), "1,2", {2002, 1, 1}, {2002, 1, 14}},
      {"dates", SourceOf('D', {}), "2002.1.5,2002.2.6", {2002, 1, 5}, {2002, 2, 6}},
      {"a fixed date bound counts days from 30 December 1899", SourceOf('D', {{B::DSta, 37257}}), "2002.1.31",
       {2002, 1, 1}, {2002, 1, 31}},
      {"more values than bounds: the last is the current value", SourceOf('Y', {{B::NSta, 0}}), "1,5,9",
       {2002, 1, 1}, {2002, 3, 31}},
      {"not a number", SourceOf('N', {}), "QN,XX", {}, {}},
      {"missing value", SourceOf('N', {}), "2001", {}, {}},
      {"no such month", SourceOf('Y', {{B::NSta, 0}}), "1,13", {}, {}},
      {"unknown kind", SourceOf('W', {}), "1", {}, {}},
  };
  for (const auto& c : cases) {
    // Each case gets a new parser, so a range set by one case cannot carry over into the next.
    DictParser parser;
    parser.SetDayRange(2002, 3, 15, 20);
    const bool set = ParsePeriodArgs(parser, c.source, QString::fromLatin1(c.argument));
    EXPECT_EQ(set, c.start.isValid()) << c.what;
    // A failed parse must leave the range as it was, with the start still 15 March 2002.
    if (!set) {
      EXPECT_EQ(parser.RangeStart(), QDate(2002, 3, 15)) << c.what;
      continue;
    }
    EXPECT_EQ(parser.RangeStart(), c.start) << c.what;
    EXPECT_EQ(parser.RangeEnd(), c.end) << c.what;
  }
}

// YearPieces cuts a range at every 31 December. The first piece keeps the range start, the last
// piece keeps the range end, and any year in between is whole. So 2001-03-01 to 2003-02-01 gives
// three pieces, and a range inside a single year gives one piece.
TEST(FetchPeriodTest, RangesAreCutAtYearEnds) {
  using Pieces = std::vector<std::pair<QDate, QDate>>;
  EXPECT_EQ(YearPieces({2001, 3, 1}, {2002, 12, 31}),
            (Pieces{{{2001, 3, 1}, {2001, 12, 31}}, {{2002, 1, 1}, {2002, 12, 31}}}));
  EXPECT_EQ(YearPieces({2001, 3, 1}, {2003, 2, 1}),
            (Pieces{{{2001, 3, 1}, {2001, 12, 31}}, {{2002, 1, 1}, {2002, 12, 31}}, {{2003, 1, 1}, {2003, 2, 1}}}));
  EXPECT_EQ(YearPieces({2002, 3, 1}, {2002, 4, 30}), (Pieces{{{2002, 3, 1}, {2002, 4, 30}}}));
}

}  // namespace
}  // namespace kq
