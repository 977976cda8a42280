// The wizard's editors of a source, the arguments their texts give, value-list selections and
// the rewriting of fetch call arguments.

#include <gtest/gtest.h>

#include "fetch/fetch_formula_text.h"
#include "fetch/wizard_editors.h"
#include "qstring_printer.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;

// A source of the given period kind with every bound fixed but those listed.
DictSource PeriodSource(QChar kind, std::initializer_list<SourceBound> fromArguments) {
  // Bounds left at kBoundCurrent are fixed and get no editor. Only those set to kBoundFromArgument
  // ask for one, so an empty list yields no period editors.
  DictSource source;
  source.periodKind = kind;
  source.bounds.fill(kBoundCurrent);
  // bounds is indexed by the numeric value of SourceBound.
  for (SourceBound bound : fromArguments) source.bounds[static_cast<size_t>(bound)] = kBoundFromArgument;
  return source;
}

QString Names(const std::vector<EditorSpec>& editors) {
  QStringList lines;
  // Each editor becomes name:caption:choices:initial, with choices joined by |. An empty field
  // shows as nothing between two colons.
  for (const EditorSpec& e : editors) lines << e.name + u':' + e.caption + u':' + e.choices.join(u'|') + u':' + e.initial;
  return lines.join(u'\n');
}

// The scope letter changes the editors for the same source. Kind J with scope Y gives a start and
// an end quarter and offers 本季 and 上季, while scope Z gives a single 季度 editor limited to 1 to 4.
TEST(WizardEditorsTest, PeriodEditorsBySourceKindAndScope) {
  using B = SourceBound;
  const struct {
    QChar kind;
    std::initializer_list<SourceBound> bounds;
    const char* scope;
    const char* editors;
  } cases[] = {
      {u'Y', {B::NSta, B::YSta, B::YEnd}, "N",
       "STAYEAR:年度:去年|本年|1999|2000:本年\nSTAMONTH:起始月份:1|2|3|4|5|6|7|8|9|10|11|12:\nENDMONTH:终止月份::"},
      {u'N', {B::NEnd}, "Y", "ENDYEAR:年度:去年|本年|1999|2000|2001:本年"},
      {u'J', {B::JSta, B::JEnd}, "Y", "STAQUARTER:起始季度:本季|上季|1|2|3|4:1\nENDQUARTER:终止季度::4"},
      {u'J', {B::JSta}, "Z", "STAQUARTER:季度:1|2|3|4:1"},
      {u'X', {B::YSta, B::XSta}, "J",
       "STAMONTH:月份:季开始月|季结束月|1|2|3|4|5|6|7|8|9|10|11|12:\nSTATENDAY:旬:上旬|中旬|下旬:"},
      {u'X', {B::XEnd}, "R", "ENDTENDAY:旬:本旬|前旬|上旬|中旬|下旬:"},
      {u'R', {B::RSta}, "Y", "STADAY:日:1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29|30|31:"},
      {u'D', {B::NSta, B::DSta, B::DEnd}, "D", "STADATE:起始日期::\nENDDATE:终止日期::"},
      {u'Y', {}, "Y", ""},
  };
  // Kind and scope are added to the failure message so the failing case can be identified.
  for (const auto& c : cases) {
    EXPECT_EQ(Names(SourceEditors(PeriodSource(c.kind, c.bounds), QString::fromUtf8(c.scope))),
              QString::fromUtf8(c.editors))
        << c.kind.toLatin1() << c.scope;
  }
}

// Editors come in this order: parameters, then items, then period. A logical item is offered 是|否,
// and the week editor offers 本周, 上周 and 1 to 53.
TEST(WizardEditorsTest, ParametersThenItemsThenPeriod) {
  DictField account{u"KMDM"_s, u"科目代码"_s};
  account.dataType = u'S';
  DictField posted{u"JZ"_s, u"已记账"_s};
  posted.dataType = u'L';
  DictSource source = PeriodSource(u'Z', {SourceBound::ZSta});
  // source holds pointers to account and posted, so both must stay alive while SourceEditors reads
  // them.
  source.parameters = {{u"KMDM"_s, &account}};
  source.items = {{u"01JZ"_s, &posted}};
  const std::vector<EditorSpec> editors = SourceEditors(source, u"Z"_s);
  QStringList weeks{u"本周"_s, u"上周"_s};
  for (int week = 1; week <= 53; ++week) weeks << QString::number(week);
  EXPECT_EQ(Names(editors), u"KMDM:科目代码::\nJZ:已记账:是|否:\nSTAWEEK:周:"_s + weeks.join(u'|') + u':');
  // The item flag separates editors built from source.items from those built from parameters.
  EXPECT_FALSE(editors[0].item);
  EXPECT_TRUE(editors[1].item);
}

// EditorArgument keeps the code before "--" and trims spaces, turns 无 into empty text, and maps 是
// and 否 to True and False. Ten-day and month words become codes: 上旬 gives 1, 前旬 gives SX, 季结束月
// gives JEY. Ranges and lists such as 1~3;5 pass through unchanged.
TEST(WizardEditorsTest, TextsBecomeArguments) {
  const EditorSpec value{u"KMDM"_s, {}, EditorKind::List, u'S'};
  const EditorSpec logical{u"JZ"_s, {}, EditorKind::List, u'L'};
  const EditorSpec tenDay{u"STATENDAY"_s, {}, EditorKind::TenDay};
  const EditorSpec month{u"STAMONTH"_s, {}, EditorKind::Month};
  const struct {
    const EditorSpec& editor;
    const char* text;
    const char* argument;
  } cases[] = {
      {value, "1001--现金", "1001"}, {value, " 1001 ", "1001"}, {value, "无", ""}, {value, "1~3;5", "1~3;5"},
      {logical, "是", "True"},       {logical, "False", "False"}, {logical, "否", "False"},
      {tenDay, "上旬", "1"},         {tenDay, "前旬", "SX"},      {tenDay, "2", "2"},
      {month, "季结束月", "JEY"},    {month, "下月", "XY"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EditorArgument(c.editor, QString::fromUtf8(c.text)), QString::fromUtf8(c.argument)) << c.text;
}

// value_or turns "no problem" into an empty string. Ranges pass the integer check, a date must be
// written with dots, and a string holding both ? and ~ is refused.
TEST(WizardEditorsTest, TypedInputChecks) {
  const struct {
    char type;
    const char* text;
    const char* problem;
  } cases[] = {
      {'I', "12", ""},          {'I', "1.5", "请您输入整数值"},     {'I', "1~3;5", ""},
      {'R', "1.5", ""},         {'R', "x", "请您输入实数值"},       {'D', "2001.1.15", ""},
      {'D', "2001-01-15", "请您输入如\"2001.1.15\"形式的日期值"},  {'L', "是", ""},
      {'L', "对", "请您输入一个汉字\"是\"或\"否\"！"},            {'S', "", ""},
      {'S', "10?~20", "不应设为既取底层(带\"?\")\n\r又取区间(带\"~\")的值，请重新设置明确！"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InputProblem(QChar(c.type), QString::fromUtf8(c.text)).value_or(QString()), QString::fromUtf8(c.problem))
        << c.type << c.text;
  }
}

// Indexes are sorted first, then each consecutive run becomes first~last and runs are joined by ;.
// For example, {4,3,1} gives b;d~e, and an empty selection gives empty text.
TEST(WizardEditorsTest, SelectedRowsJoinInRuns) {
  const QStringList values{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
  EXPECT_EQ(JoinSelectedRuns(values, {0, 1, 2, 4}), "a~c;e");
  EXPECT_EQ(JoinSelectedRuns(values, {4, 3, 1}), "b;d~e");
  EXPECT_EQ(JoinSelectedRuns(values, {2}), "c");
  EXPECT_EQ(JoinSelectedRuns(values, {}), "");
}

// Arguments are counted from 1, and an index one past the last appends a new argument.
// FetchCallSource takes the last dotted name before the parenthesis, and MakeFetchCall with true
// gives the T form.
TEST(FetchFormulaTextTest, PiecesAndArgumentReplacement) {
  const QString formula = u"N(\"D.S(a,b,c)\")"_s;
  EXPECT_EQ(FetchCallDatabase(formula), "D");
  EXPECT_EQ(FetchCallSource(u"T(\"A1.X.SRC01(X,2001)\")"_s), "SRC01");
  EXPECT_EQ(FetchCallArguments(formula), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
  EXPECT_EQ(ReplaceArgument(formula, 1, u"x"_s), "N(\"D.S(x,b,c)\")");
  EXPECT_EQ(ReplaceArgument(formula, 2, u"x"_s), "N(\"D.S(a,x,c)\")");
  EXPECT_EQ(ReplaceArgument(formula, 3, u"x"_s), "N(\"D.S(a,b,x)\")");
  EXPECT_EQ(ReplaceArgument(formula, 4, u"x"_s), "N(\"D.S(a,b,c,x)\")");
  EXPECT_EQ(MakeFetchCall(true, u"ZW"_s, u"JD"_s, u"1,BJ"_s), "T(\"ZW.JD(1,BJ)\")");
  EXPECT_EQ(FetchCallDatabase(QString()), "");
}

}  // namespace
}  // namespace kq
