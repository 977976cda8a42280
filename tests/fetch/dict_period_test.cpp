/*
 * Tests the reporting period that DictParser keeps, and the values derived from it. Setters for
 * years, months, quarters, ten-day periods, weeks, days and dates each turn their arguments into a
 * start and end date, read back through RangeStart and RangeEnd. They return false and leave the
 * range unchanged when a date is impossible. VariableValue derives the P-variables from that range
 * and from the parser's context, whose values depend on the name given to the constructor. Named
 * parameters and text variables are stored and looked up by name regardless of case.
 */
#include <gtest/gtest.h>

#include "fetch/dict_parser.h"
#include "qstring_printer.h"

namespace kq {
namespace {

TEST(DictPeriodTest, RangeSetters) {
  struct Case {
    const char* name;
    std::function<bool(DictParser&)> set;
    QDate start;
    QDate end;
  };
  // Worked cases: quarters 2 to 4 of 2002 run from April 1 to December 31. Ten-day period 3 of
  // February 2002 runs from the 21st to the month's end, the 28th, while February 2004 ends on the
  // 29th. Weeks 2 to 3 run from January 8 to January 21, so week 1 is January 1 to 7, counted from
  // the first day of the year rather than by calendar weeks.
  const std::vector<Case> cases = {
      {"years", [](DictParser& p) { return p.SetYearRange(2001, 2002); }, {2001, 1, 1}, {2002, 12, 31}},
      {"months to December", [](DictParser& p) { return p.SetMonthRange(2002, 11, 12); }, {2002, 11, 1}, {2002, 12, 31}},
      {"February", [](DictParser& p) { return p.SetMonthRange(2004, 2, 2); }, {2004, 2, 1}, {2004, 2, 29}},
      {"quarters", [](DictParser& p) { return p.SetQuarterRange(2002, 2, 4); }, {2002, 4, 1}, {2002, 12, 31}},
      {"first quarter", [](DictParser& p) { return p.SetQuarterRange(2002, 1, 1); }, {2002, 1, 1}, {2002, 3, 31}},
      {"last ten days of February", [](DictParser& p) { return p.SetTendayRange(2002, 2, 3, 3); }, {2002, 2, 21}, {2002, 2, 28}},
      {"first two ten-day periods", [](DictParser& p) { return p.SetTendayRange(2002, 3, 1, 2); }, {2002, 3, 1}, {2002, 3, 20}},
      {"weeks", [](DictParser& p) { return p.SetWeekRange(2002, 2, 3); }, {2002, 1, 8}, {2002, 1, 21}},
      {"days", [](DictParser& p) { return p.SetDayRange(2002, 2, 5, 9); }, {2002, 2, 5}, {2002, 2, 9}},
      {"dates", [](DictParser& p) { return p.SetDateRange({2002, 3, 4}, {2003, 1, 2}); }, {2002, 3, 4}, {2003, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh parser for each case, so no range carries over between cases.
    DictParser parser;
    EXPECT_TRUE(c.set(parser));
    EXPECT_EQ(parser.RangeStart(), c.start);
    EXPECT_EQ(parser.RangeEnd(), c.end);
  }
}

// Month 13, February 30, quarter 5 and month 0 all fail, and the March range set first survives
// each failure.
TEST(DictPeriodTest, ImpossibleDatesLeaveTheRangeAlone) {
  DictParser parser;
  ASSERT_TRUE(parser.SetMonthRange(2002, 3, 3));
  EXPECT_FALSE(parser.SetMonthRange(2002, 13, 13));
  EXPECT_FALSE(parser.SetDayRange(2002, 2, 30, 30));
  EXPECT_FALSE(parser.SetQuarterRange(2002, 1, 5));
  EXPECT_FALSE(parser.SetTendayRange(2002, 0, 1, 1));
  EXPECT_EQ(parser.RangeStart(), QDate(2002, 3, 1));
  EXPECT_EQ(parser.RangeEnd(), QDate(2002, 3, 31));
}

TEST(DictPeriodTest, VariablesOfTheRange) {
  DictParser parser;
  // Range from March 31 to November 5, 2002. Cur and Sta values come from the start date, End
  // values from the end date, and Pre values from the period before the start; for example, PPRERR
  // is 30, the day before the 31st.
  ASSERT_TRUE(parser.SetDateRange({2002, 3, 31}, {2002, 11, 5}));
  struct Case {
    int kind;
    QVariant value;
  };
  // The ZZ values fit weeks counted in sevens from January 1: March 31 is day 90, in week 13, and
  // November 5 is day 309, in week 45. PUSER, PBBSET and an empty PDBCODE come from a parser built
  // without a name.
  for (const Case& c : std::initializer_list<Case>{
           {tk::kPCurYY, QStringLiteral("02")},     {tk::kPQshYYYY, QStringLiteral("2002")},
           {tk::kPPreYY, QStringLiteral("01")},     {tk::kPPreYYYY, QStringLiteral("2001")},
           {tk::kPCurYear, 2002},                   {tk::kPPreYear, 2001},
           {tk::kPCurM, QStringLiteral("3")},       {tk::kPStaMM, QStringLiteral("03")},
           {tk::kPEndM, QStringLiteral("1")},       {tk::kPEndMM, QStringLiteral("11")},
           {tk::kPPreM, QStringLiteral("2")},       {tk::kPPreMM, QStringLiteral("02")},
           {tk::kPCurMon, 3},                       {tk::kPEndMon, 11},
           {tk::kPPreMon, 2},                       {tk::kPCurJ, QStringLiteral("1")},
           {tk::kPStaJD, 1},                        {tk::kPEndJ, QStringLiteral("4")},
           {tk::kPEndJD, 4},                        {tk::kPPreJ, QStringLiteral("1")},
           {tk::kPCurX, QStringLiteral("4")},       {tk::kPEndX, QStringLiteral("1")},
           {tk::kPPreX, QStringLiteral("3")},       {tk::kPCurZ, QStringLiteral("3")},
           {tk::kPStaZZ, QStringLiteral("13")},     {tk::kPEndZZ, QStringLiteral("45")},
           {tk::kPPreZZ, QStringLiteral("12")},     {tk::kPCurR, QStringLiteral("1")},
           {tk::kPCurRR, QStringLiteral("31")},     {tk::kPEndRR, QStringLiteral("05")},
           {tk::kPPreRR, QStringLiteral("30")},     {tk::kPCurDate, QDate(2002, 3, 31)},
           {tk::kPEndDate, QDate(2002, 11, 5)},     {tk::kPUser, QStringLiteral("sa")},
           {tk::kPBbSet, QStringLiteral("ZW")},     {tk::kPDbCode, QString()},
       }) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(parser.VariableValue(c.kind), c.value);
  }
}

TEST(DictPeriodTest, PreviousPeriodsNeverFallBelowOne) {
  DictParser parser;
  // A range starting on January 1 clamps every previous month, quarter, ten-day period, week and
  // day to 1 rather than reaching into the year before.
  ASSERT_TRUE(parser.SetDayRange(2002, 1, 1, 3));
  EXPECT_EQ(parser.VariableValue(tk::kPPreMM), QVariant(QStringLiteral("01")));
  EXPECT_EQ(parser.VariableValue(tk::kPPreJD), QVariant(1));
  EXPECT_EQ(parser.VariableValue(tk::kPPreX), QVariant(QStringLiteral("1")));
  EXPECT_EQ(parser.VariableValue(tk::kPPreZZ), QVariant(QStringLiteral("01")));
  EXPECT_EQ(parser.VariableValue(tk::kPPreRR), QVariant(QStringLiteral("01")));
}

TEST(DictPeriodTest, ContextOfTheErpProduct) {
  // A parser built with "erp" gets its own context, in which PDBCODE and PDBYEAR have these
  // values.
  DictParser erp(QStringLiteral("erp"));
  EXPECT_EQ(erp.VariableValue(tk::kPDbCode), QVariant(QStringLiteral("01")));
  EXPECT_EQ(erp.VariableValue(tk::kPDbYear), QVariant(QStringLiteral("2002")));
  // context() is writable, and PCURCODE reads the current code from it.
  erp.context().currentCode = QStringLiteral("ZW01");
  EXPECT_EQ(erp.VariableValue(tk::kPCurCode), QVariant(QStringLiteral("ZW01")));
}

TEST(DictPeriodTest, ParametersAndTextVariables) {
  DictParser parser;
  // SetVariable returns the slot of the name. KMDM takes 0 and JE takes 1; "kmdm" finds KMDM's
  // slot again and replaces its value, so names ignore case.
  EXPECT_EQ(parser.SetVariable(QStringLiteral("KMDM"), QStringLiteral("1001")), 0);
  EXPECT_EQ(parser.SetVariable(QStringLiteral("JE"), 12.5), 1);
  EXPECT_EQ(parser.SetVariable(QStringLiteral("kmdm"), QStringLiteral("1002")), 0);  // same name, new value
  EXPECT_EQ(parser.GetVariable(QStringLiteral("KMDM")), QVariant(QStringLiteral("1002")));
  // An unknown name gives an invalid QVariant rather than an empty value.
  EXPECT_FALSE(parser.GetVariable(QStringLiteral("BMDM")).isValid());
  // More names than the original fixed array of 31 held.
  for (int i = 0; i < 40; ++i) parser.SetVariable(QStringLiteral("P%1").arg(i), i);
  EXPECT_EQ(parser.GetVariable(QStringLiteral("P39")), QVariant(39));
  parser.SetTextVariable(QStringLiteral("DW"), QStringLiteral("0101"));
  // Text variables also ignore case in their names, and an unknown one gives an empty string.
  EXPECT_EQ(parser.GetTextVariable(QStringLiteral("dw")), QStringLiteral("0101"));
  EXPECT_EQ(parser.GetTextVariable(QStringLiteral("none")), QString());
}

}  // namespace
}  // namespace kq
