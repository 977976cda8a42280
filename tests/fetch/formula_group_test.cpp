// Several fetch calls changed at once: which calls form the group, the items they share, the
// period editors of the finest level, and each call rewritten with the values given.

#include <gtest/gtest.h>

#include <map>

#include "fetch/formula_group.h"
#include "qstring_printer.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;
using B = SourceBound;

// Every bound starts as kBoundCurrent, and each bound named in fromArguments is switched to
// kBoundFromArgument, indexed by the enum's value. The source type defaults to N.
DictSource Source(QString code, QChar kind, std::initializer_list<SourceBound> fromArguments,
                  std::vector<std::pair<QString, const DictField*>> parameters = {},
                  std::vector<std::pair<QString, const DictField*>> items = {}, QChar type = u'N') {
  DictSource source;
  source.code = std::move(code);
  source.periodKind = kind;
  source.sourceType = type;
  source.bounds.fill(kBoundCurrent);
  for (SourceBound bound : fromArguments) source.bounds[static_cast<size_t>(bound)] = kBoundFromArgument;
  source.parameters = std::move(parameters);
  source.items = std::move(items);
  return source;
}

// Fields are all of data type S.
DictField Field(const QString& code, const QString& description) {
  DictField field;
  field.code = code;
  field.description = description;
  field.dataType = u'S';
  return field;
}

// The sources hold pointers to account_ and department_ of the same fixture, so they stay valid
// for the life of each test.
class FormulaGroupTest : public ::testing::Test {
 protected:
  const DictField account_ = Field(u"KMDM"_s, u"科目代码"_s);
  const DictField department_ = Field(u"BMDM"_s, u"部门代码"_s);
  // Month balances (year, start and end month), quarter summaries (start and end quarter, a
  // text value), ten-day movements (year, month, start ten-day), daily figures (year, month,
  // start and end day).
  const DictSource balance_ = Source(u"YE"_s, u'Y', {B::NSta, B::YSta, B::YEnd}, {{u"KMDM"_s, &account_}});
  // The summary is the only text source, type C. It is also the only one with an item, 01BMDM,
  // which CommonItems reports as [BMDM].
  const DictSource summary_ = Source(u"JD"_s, u'J', {B::JSta, B::JEnd}, {{u"KMDM"_s, &account_}},
                                     {{u"01BMDM"_s, &department_}}, u'C');
  const DictSource tenDays_ = Source(u"XJ"_s, u'X', {B::NSta, B::YSta, B::XSta}, {{u"BMDM"_s, &department_}});
  const DictSource daily_ = Source(u"RB"_s, u'R', {B::NSta, B::YSta, B::RSta, B::REnd});

  // Calls whose source code is not in the map get nullptr from the lookup, so they stay out of the
  // group.
  std::vector<GroupedFormula> Group(const QStringList& formulas, const QString& database = u"ZW"_s) const {
    const std::map<QString, const DictSource*> sources = {
        {u"YE"_s, &balance_}, {u"JD"_s, &summary_}, {u"XJ"_s, &tenDays_}, {u"RB"_s, &daily_}};
    return FormulaGroup(formulas, database, [&](const QString& code) {
      const auto found = sources.find(code);
      return found == sources.end() ? nullptr : found->second;
    });
  }
};

// The kind is written as its number before the text, so in the expected strings 1 is a parameter,
// 2 an item and 3 the period.
QString Texts(const std::vector<CommonItem>& items) {
  QStringList texts;
  for (const CommonItem& item : items) texts << QString::number(static_cast<int>(item.kind)) + item.text;
  return texts.join(u'|');
}

QString EditorNames(const std::vector<EditorSpec>& editors) {
  QStringList names;
  for (const EditorSpec& editor : editors) names << editor.name + u':' + editor.caption;
  return names.join(u'|');
}

// A GZ call is dropped because of its database, and XX because it has no source. The lower-case zw
// call to JD is kept, so the database matches in any case. The index is the call's position in the
// input list, here 3.
TEST_F(FormulaGroupTest, TheGroupHoldsTheKnownCallsOfTheDatabase) {
  const std::vector<GroupedFormula> group =
      Group({u"N(\"ZW.YE(1001,BN,1,3)\")"_s, u"N(\"GZ.YE(1001,BN,1,3)\")"_s, u"N(\"zw.XX(1)\")"_s,
             u"T(\"zw.JD(1002,10,1,2)\")"_s});
  ASSERT_EQ(group.size(), 2u);
  EXPECT_EQ(group[0].index, 0);
  EXPECT_EQ(group[0].source, &balance_);
  EXPECT_EQ(group[1].index, 3);
  EXPECT_EQ(group[1].source, &summary_);
  EXPECT_TRUE(Group({u"N(\"GZ.YE(1001,BN,1,3)\")"_s}).empty());
}

// KMDM, a parameter of both YE and JD, appears once. BMDM appears twice because it is a parameter
// of XJ and an item of JD. A source with no bound taken from its arguments adds no period entry.
TEST_F(FormulaGroupTest, CommonItemsAreParametersThenItemsOnceEachThenThePeriod) {
  const auto group = Group({u"N(\"ZW.YE(1001,BN,1,3)\")"_s, u"T(\"ZW.JD(1002,10,1,2)\")"_s, u"N(\"ZW.XJ(10,BN,1,1)\")"_s});
  EXPECT_EQ(Texts(CommonItems(group)), "1[KMDM]科目代码|1[BMDM]部门代码|2[BMDM]部门代码|3时间参数");
  const DictSource fixed = Source(u"GD"_s, u'Y', {}, {{u"KMDM"_s, &account_}});
  EXPECT_EQ(Texts(CommonItems({{0, &fixed}})), "1[KMDM]科目代码");
}

TEST_F(FormulaGroupTest, PeriodEditorsOfTheFinestLevelTheGroupAsksFor) {
  const CommonItem period{QString(), u"时间参数"_s, CommonItemKind::Period, nullptr};
  const struct {
    QStringList formulas;
    const char* editors;
  } cases[] = {
      {{u"N(\"ZW.YE(1,BN,1,3)\")"_s}, "STAYEAR:起始年度|STAMONTH:起始月份|ENDMONTH:终止月份"},
      {{u"T(\"ZW.JD(1,1,1,2)\")"_s}, "STAQUARTER:起始季度|ENDQUARTER:终止季度"},
      // The quarters of a summary are set through the months of the balances.
      {{u"T(\"ZW.JD(1,1,1,2)\")"_s, u"N(\"ZW.YE(1,BN,1,3)\")"_s},
       "STAYEAR:起始年度|STAMONTH:起始月份|ENDMONTH:终止月份"},
      // Only start bounds: one set without the 起始 prefix.
      {{u"N(\"ZW.XJ(1,BN,1,1)\")"_s}, "STAYEAR:年度|STAMONTH:月份|STATENDAY:旬"},
      {{u"N(\"ZW.XJ(1,BN,1,1)\")"_s, u"N(\"ZW.RB(BN,1,1,5)\")"_s}, "STAYEAR:起始年度|STAMONTH:起始月份|STADAY:起始日|ENDDAY:终止日"},
  };
  for (const auto& c : cases) {
    // The editors depend only on the bounds the grouped sources take from their arguments.
    EXPECT_EQ(EditorNames(CommonEditors({period}, Group(c.formulas), u"Y"_s)), QString::fromUtf8(c.editors))
        << c.formulas.join(u' ').toStdString();
  }
  const CommonItem account{u"KMDM"_s, u"[KMDM]科目代码"_s, CommonItemKind::Parameter, &account_};
  const CommonItem department{u"BMDM"_s, u"[BMDM]部门代码"_s, CommonItemKind::Item, &department_};
  // The editors follow the order of the common items. Only the one made from an item gets the item
  // flag.
  const std::vector<EditorSpec> editors = CommonEditors({account, department}, Group({u"N(\"ZW.YE(1,BN,1,3)\")"_s}), u"Y"_s);
  ASSERT_EQ(editors.size(), 2u);
  EXPECT_FALSE(editors[0].item);
  EXPECT_TRUE(editors[1].item);
}

TEST_F(FormulaGroupTest, CallsAreRewrittenWithTheValuesTheirSourcesTake) {
  const QDate today(2005, 1, 1);
  // Resolved numbers: months 4 to 12 lie in quarters 2 to 4. Day 15 lies in ten-day 2, with the
  // ten-days being days 1–10, 11–20 and 21 onwards.
  const CommonValues values = {{u"KMDM"_s, u"2202"_s}, {u"BMDM"_s, u"20"_s}, {u"STAYEAR"_s, u"QN"_s},
                               {u"STAMONTH"_s, u"4"_s}, {u"ENDMONTH"_s, u"12"_s}, {u"STADAY"_s, u"15"_s},
                               {u"ENDDAY"_s, u"SR"_s}};
  const struct {
    const DictSource* source;
    QString formula;
    const char* rewritten;
  } cases[] = {
      {&balance_, u"N(\"ZW.YE(1001,BN,1,3)\")"_s, "N(\"ZW.YE(2202,QN,4,12)\")"},
      // Months become quarters; the item is replaced and the wrapper follows the text source.
      {&summary_, u"N(\"ZW.JD(1001,10,1,2)\")"_s, "T(\"ZW.JD(2202,20,2,4)\")"},
      // A day becomes the ten-day period it lies in.
      {&tenDays_, u"N(\"ZW.XJ(10,BN,3,1)\")"_s, "N(\"ZW.XJ(20,QN,4,2)\")"},
      // Days of a daily source stay as given, tokens included.
      {&daily_, u"N(\"ZW.RB(BN,1,1,5)\")"_s, "N(\"ZW.RB(QN,4,15,SR)\")"},
  };
  for (const auto& c : cases) {
    const Result<QString> rewritten = RewriteGroupFormula(c.formula, *c.source, values, today);
    ASSERT_TRUE(rewritten) << rewritten.error().toStdString();
    EXPECT_EQ(*rewritten, QString::fromUtf8(c.rewritten)) << c.formula.toStdString();
  }
  // Without the period editors the period arguments stay.
  EXPECT_EQ(*RewriteGroupFormula(u"N(\"ZW.YE(1001,BN,1,3)\")"_s, balance_, {{u"KMDM"_s, u"1002"_s}}, today),
            "N(\"ZW.YE(1002,BN,1,3)\")");
}

// The day tokens are resolved against the given date. SR on 22 January and 25 both land in ten-day
// 3. BR on 11 January lands in ten-day 2. BZ is not accepted, so the rewrite fails.
TEST_F(FormulaGroupTest, DayTokensBecomeTenDaysAndOthersFail) {
  const QString call = u"N(\"ZW.XJ(10,QN,1,2)\")"_s;
  const auto rewrite = [&](const QString& day, const QDate& today) {
    return RewriteGroupFormula(call, tenDays_, {{u"STAYEAR"_s, u"BN"_s}, {u"STAMONTH"_s, u"3"_s}, {u"STADAY"_s, day}},
                               today);
  };
  // The day before the first of a month counts as day 1.
  EXPECT_EQ(*rewrite(u"SR"_s, QDate(2005, 1, 1)), "N(\"ZW.XJ(10,BN,3,1)\")");
  EXPECT_EQ(*rewrite(u"SR"_s, QDate(2005, 1, 22)), "N(\"ZW.XJ(10,BN,3,3)\")");
  EXPECT_EQ(*rewrite(u"BR"_s, QDate(2005, 1, 11)), "N(\"ZW.XJ(10,BN,3,2)\")");
  EXPECT_EQ(*rewrite(u"25"_s, QDate(2005, 1, 11)), "N(\"ZW.XJ(10,BN,3,3)\")");
  EXPECT_FALSE(rewrite(u"BZ"_s, QDate(2005, 1, 11)));
}

// JSY gives no quarter, so the rewrite fails with the token named in the error. SY and BY,
// resolved against 1 July, give quarters 2 and 3.
TEST_F(FormulaGroupTest, AMonthTokenWithoutAQuarterIsAFailure) {
  const Result<QString> rewritten = RewriteGroupFormula(
      u"T(\"ZW.JD(1001,10,1,2)\")"_s, summary_, {{u"STAMONTH"_s, u"JSY"_s}, {u"ENDMONTH"_s, u"3"_s}}, QDate(2005, 6, 1));
  EXPECT_FALSE(rewritten);
  EXPECT_TRUE(rewritten.error().contains(u"JSY"_s));
  EXPECT_EQ(*RewriteGroupFormula(u"T(\"ZW.JD(1001,10,1,2)\")"_s, summary_,
                                 {{u"STAMONTH"_s, u"SY"_s}, {u"ENDMONTH"_s, u"BY"_s}}, QDate(2005, 7, 1)),
            "T(\"ZW.JD(1001,10,2,3)\")");
}

}  // namespace
}  // namespace kq
