/*
 * PeriodKeyOf turns a date and a period-kind code into a year/month/day key. The cases show which
 * parts each kind keeps, and what it stores in the month or day field. PeriodKinds lists the six
 * kinds in a fixed order, each with a name. TenDayPartName and TenDayPartNumber convert between a
 * part number from 1 to 3 and its name.
 */
#include <gtest/gtest.h>

#include "schema/period.h"

namespace kq {
namespace {

TEST(PeriodKeyTest, KeyOfADateByKind) {
  const struct {
    QDate date;
    const char* kind;
    PeriodKey key;
  } cases[] = {
      {QDate(2004, 3, 5), "R", {2004, 3, 5}},    {QDate(2004, 3, 5), "", {2004, 3, 5}},
      {QDate(2004, 3, 5), "y", {2004, 3, 0}},    {QDate(2004, 5, 15), "N", {2004, 0, 0}},
      {QDate(2004, 5, 15), "J", {2004, 2, 0}},   {QDate(2004, 12, 31), "J", {2004, 4, 0}},
      {QDate(2004, 5, 15), "X", {2004, 5, 2}},   {QDate(2004, 3, 21), "X", {2004, 3, 3}},
      {QDate(2004, 3, 10), "X", {2004, 3, 1}},   {QDate(2004, 3, 20), "X", {2004, 3, 2}},
      {QDate(2004, 1, 1), "Z", {2004, 1, 0}},    {QDate(2004, 1, 7), "Z", {2004, 1, 0}},
      {QDate(2004, 1, 8), "Z", {2004, 2, 0}},    {QDate(2004, 12, 31), "Z", {2004, 53, 0}},
      {QDate(2005, 12, 31), "Z", {2005, 53, 0}}, {QDate(2004, 3, 5), "Q", {2004, 3, 5}},
  };
  // From the cases: R, an empty code and the unknown Q keep the full date, and lowercase y keeps
  // year and month. N keeps the year only, and J puts the quarter in the month field (May gives 2,
  // December gives 4). X puts the ten-day part in the day field: the 10th gives 1, the 20th gives
  // 2, the 21st gives 3. Z puts the week in the month field: the 1st to 7th of January give week
  // 1, the 8th gives week 2, and 31 December gives 53.
  for (const auto& c : cases) {
    const PeriodKey key = PeriodKeyOf(c.date, QString::fromLatin1(c.kind));
    EXPECT_EQ(key, c.key) << c.kind << " " << c.date.toString(Qt::ISODate).toStdString() << " gave " << key.year
                          << "/" << key.month << "/" << key.day;
  }
}

TEST(PeriodKeyTest, KindNamesAndTenDayParts) {
  const char* names[][2] = {{"N", "年报"}, {"J", "季报"}, {"Y", "月报"}, {"X", "旬报"}, {"Z", "周报"}, {"R", "日报"}};
  ASSERT_EQ(PeriodKinds().size(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(PeriodKinds()[i].code.toStdString(), names[i][0]);
    EXPECT_EQ(PeriodKindName(QString::fromLatin1(names[i][0])).toStdString(), names[i][1]);
  }
  EXPECT_TRUE(PeriodKindName(QStringLiteral("Q")).isEmpty());

  const char* parts[] = {"上旬", "中旬", "下旬"};
  for (int part = 1; part <= 3; ++part) {
    EXPECT_EQ(TenDayPartName(part).toStdString(), parts[part - 1]);
    EXPECT_EQ(TenDayPartNumber(QString::fromUtf8(parts[part - 1])), part);
  }
  // Part 0 has no name, and the text "0" reads back as 0.
  EXPECT_TRUE(TenDayPartName(0).isEmpty());
  EXPECT_EQ(TenDayPartNumber(QStringLiteral("0")), 0);
}

}  // namespace
}  // namespace kq
