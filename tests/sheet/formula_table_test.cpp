// Formula conformance table: formula text -> expected value and type.

#include "sheet/workbook.h"

#include <gtest/gtest.h>

#include <QDate>

namespace kq {

// gtest finds this printer by argument-dependent lookup because it sits in kq beside CellValue. A
// failed comparison then shows the type as its enum number, a colon and the value's text.
void PrintTo(const CellValue& value, std::ostream* out) {
  *out << static_cast<int>(value.type()) << ":" << value.toString().toStdString();
}

namespace {

// Short builders that keep the case table readable.
CellValue Num(double v) { return CellValue::number(v); }
CellValue Txt(const QString& v) { return CellValue::text(v); }
CellValue Bool(bool v) { return CellValue::logical(v); }
CellValue Err(ErrorCode c) { return CellValue::error(c); }

// One row of the table: the formula text as typed, with its leading "=", and the value it must
// produce.
struct FormulaCase {
  const char* formula;
  CellValue expected;
};

// Names each parameterised case by its formula text in gtest output instead of a byte dump.
void PrintTo(const FormulaCase& c, std::ostream* out) { *out << c.formula; }

// All cases share one workbook, built once per suite. Every case only reads the fixed cells and
// writes its own formula into E20.
class FormulaCaseTable : public ::testing::TestWithParam<FormulaCase> {
 protected:
  // The table's ranges rely on these cells. For example, SUM(A1:A4) is 30 because only A1 and A2
  // are numbers, and COUNTA(A1:A6) is 5 because only A5 is blank.
  static void SetUpTestSuite() {
    // The book is held through a raw pointer, and TearDownTestSuite deletes it after the last
    // case.
    book_ = new Workbook;
    Workbook& b = *book_;
    b.setNumber(1, 1, 1, 10);                 // A1
    b.setNumber(1, 2, 1, 20);                 // A2
    b.setText(1, 3, 1, QStringLiteral("abc"));  // A3
    b.setEntry(1, 4, 1, QStringLiteral("TRUE"));  // A4
    b.setFormula(1, 6, 1, QStringLiteral("=1/0"));  // A6; A5 stays empty
    for (int row = 1; row <= 4; ++row) b.setNumber(1, row, 2, row);  // B1:B4 = 1..4
    // Two sheets are inserted from position 2, so the names below go to sheets 2 and 3. Sheet 1
    // stays reachable as Sheet1, as the Sheet1! cases and the whole-column name show.
    b.insertSheets(2, 2);
    b.setSheetName(2, QStringLiteral("Data"));
    b.setSheetName(3, QStringLiteral("my data"));
    b.setNumber(2, 2, 2, 5);  // Data!B2
    b.setNumber(3, 3, 3, 7);  // 'my data'!C3
    // The five names cover a number, a text constant, a cell on another sheet, an array constant
    // and a whole column. For example, =索引号+1 coerces "57" to give 58, and =基数*2 reads Data!B2 to
    // give 10.
    b.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("1"));
    b.setDefinedName(QStringLiteral("索引号"), QStringLiteral("\"57\""));
    b.setDefinedName(QStringLiteral("基数"), QStringLiteral("Data!$B$2"));
    b.setDefinedName(QStringLiteral("系数"), QStringLiteral("{1,2,3}"));
    b.setDefinedName(QStringLiteral("乙列"), QStringLiteral("Sheet1!$B:$B"));
  }
  // Runs once after the last case and frees the shared book.
  static void TearDownTestSuite() {
    delete book_;
    book_ = nullptr;
  }
  // Static so it outlives each test object; it is null outside the suite.
  static Workbook* book_;
};
Workbook* FormulaCaseTable::book_ = nullptr;

TEST_P(FormulaCaseTable, EvaluatesInCellAndStandalone) {
  const FormulaCase& c = GetParam();
  const QString formula = QString::fromUtf8(c.formula);
  // Every case overwrites the same cell, E20, which lies outside each range and each whole row or
  // column that the table reads on sheet 1.
  book_->setFormula(1, 20, 5, formula);
  // value() gives the stored formula's result. evaluate() below computes the same text without
  // storing it, and both must match the table.
  const CellValue inCell = book_->value(1, 20, 5);
  // Shows the actual value's text next to the formula when the comparison fails.
  EXPECT_EQ(inCell, c.expected) << c.formula << " gave " << inCell.toString().toStdString();
  EXPECT_EQ(book_->evaluate(formula), c.expected) << c.formula;
  // entry() returns the formula exactly as typed, "=" included.
  EXPECT_EQ(book_->entry(1, 20, 5), formula);
}

// Some expectations traced: =-2^2 is 4 because negation binds before ^, =2^3^2 is (2^3)^2 = 64,
// and =1+2&3 is "33" because & joins after +. The table ranks numbers below text and text below
// logicals, so =1<"a" and =TRUE>"z" are true. Whole columns read the used area, so =SUM(A:A) meets
// A6's #DIV/0!. DATE gives 1900-02-29 serial 60, and DATE(108,1,2) reads the year as 2008, giving
// 39449.
const FormulaCase kCases[] = {
    // Precedence and associativity.
    {"=1+2*3", Num(7)},
    {"=(1+2)*3", Num(9)},
    {"=-2^2", Num(4)},
    {"=2^3^2", Num(64)},
    {"=2^-1", Num(0.5)},
    {"=2*-3", Num(-6)},
    {"=1-2-3", Num(-4)},
    {"=8/2/2", Num(2)},
    {"=10%", Num(0.1)},
    {"=50%*4", Num(2)},
    {"=1+2&3", Txt("33")},
    {"=1+1=2", Bool(true)},
    // Coercions.
    {"=\"1\"+1", Num(2)},
    {"=\"1\"*\"2\"", Num(2)},
    {"=1&2", Txt("12")},
    {"=1&2.50", Txt("12.5")},
    {"=1/3&\"\"", Txt("0.333333333333333")},
    {"=A5+1", Num(1)},
    {"=A5&\"x\"", Txt("x")},
    {"=A5", Num(0)},
    {"=TRUE+1", Num(2)},
    {"=\"abc\"+1", Err(ErrorCode::Value)},
    {"=A3*2", Err(ErrorCode::Value)},
    {"=\"say \"\"hi\"\"\"", Txt("say \"hi\"")},
    // Comparisons.
    {"=1<2", Bool(true)},
    {"=\"a\"=\"A\"", Bool(true)},
    {"=\"b\">\"a\"", Bool(true)},
    {"=1<\"a\"", Bool(true)},
    {"=TRUE>\"z\"", Bool(true)},
    {"=1=\"1\"", Bool(false)},
    {"=A5=0", Bool(true)},
    {"=A5=\"\"", Bool(true)},
    {"=A1<>10", Bool(false)},
    {"=A2>=20", Bool(true)},
    {"=0.1+0.2=0.3", Bool(true)},
    {"=0.1+0.2>0.3", Bool(false)},
    {"=1.0000000001=1", Bool(false)},
    // Errors.
    {"=1/0", Err(ErrorCode::Div0)},
    {"=A6+1", Err(ErrorCode::Div0)},
    {"=#N/A", Err(ErrorCode::NA)},
    {"=FOO(1)", Err(ErrorCode::Name)},
    {"=未定义名+1", Err(ErrorCode::Name)},
    // CHOOSE, names, pseudo-calls.
    {"=CHOOSE(它表数据,0,\"x\")", Num(0)},
    {"=CHOOSE(它表数据,\"\",\"x\",\"y\")", Txt("")},
    {"=CHOOSE(2,\"a\",\"b\")", Txt("b")},
    {"=CHOOSE(3,1,2)", Err(ErrorCode::Value)},
    {"=CHOOSE(A1/10,A2,A1)", Num(20)},
    {"=索引号+1", Num(58)},
    {"=基数*2", Num(10)},
    // TYPE, N, T.
    {"=TYPE(1)", Num(1)},
    {"=TYPE(\"a\")", Num(2)},
    {"=TYPE(TRUE)", Num(4)},
    {"=TYPE(1/0)", Num(16)},
    {"=TYPE(A5)", Num(1)},
    {"=TYPE(A3)", Num(2)},
    {"=TYPE(A1:A2)", Num(64)},
    {"=N(\"abc\")", Num(0)},
    {"=N(A1)", Num(10)},
    {"=N(TRUE)", Num(1)},
    {"=N(A3)", Num(0)},
    {"=N(1/0)", Err(ErrorCode::Div0)},
    {"=T(1)", Txt("")},
    {"=T(\"abc\")", Txt("abc")},
    {"=T(A3)", Txt("abc")},
    // Aggregates.
    {"=SUM(A1:A4)", Num(30)},
    {"=SUM(1,\"2\",TRUE)", Num(4)},
    {"=SUM(A1:A6)", Err(ErrorCode::Div0)},
    {"=SUM(A1,A2,5)", Num(35)},
    {"=MIN(A1:A2)", Num(10)},
    {"=MAX(A1:A2,25)", Num(25)},
    {"=MIN(A3:A5)", Num(0)},
    {"=AVERAGE(A1:A2)", Num(15)},
    {"=AVERAGE(A3)", Err(ErrorCode::Div0)},
    {"=COUNT(A1:A6)", Num(2)},
    {"=COUNTA(A1:A6)", Num(5)},
    {"=SUMIF(A1:A2,\">15\")", Num(20)},
    {"=SUMIF(A1:A4,\"ABC\",B1:B4)", Num(3)},
    {"=SUMIF(B1:B4,\"<>2\")", Num(8)},
    {"=SUMIF(A1:A4,\"a*\",B1:B4)", Num(3)},
    {"=PRODUCT(B1:B4)", Num(24)},
    // Logic.
    {"=IF(A1>5,\"big\",\"small\")", Txt("big")},
    {"=IF(0,1)", Bool(false)},
    {"=IF(\"x\",1,2)", Err(ErrorCode::Value)},
    {"=AND(TRUE,1)", Bool(true)},
    {"=AND(TRUE,0)", Bool(false)},
    {"=OR(0,0)", Bool(false)},
    {"=OR(A1>15,A2>15)", Bool(true)},
    {"=NOT(TRUE)", Bool(false)},
    {"=AND(\"x\")", Err(ErrorCode::Value)},
    {"=ISNUMBER(A1)", Bool(true)},
    {"=ISNUMBER(A3)", Bool(false)},
    {"=ISTEXT(A3)", Bool(true)},
    {"=ISBLANK(A5)", Bool(true)},
    {"=ISBLANK(A1)", Bool(false)},
    {"=ISERROR(A6)", Bool(true)},
    {"=ISERROR(A1)", Bool(false)},
    {"=ISNA(#N/A)", Bool(true)},
    {"=IFERROR(1/0,\"bad\")", Txt("bad")},
    {"=IFERROR(5,\"bad\")", Num(5)},
    // Maths.
    {"=ROUND(2.675,2)", Num(2.68)},
    {"=ROUND(1.005,2)", Num(1.01)},
    {"=ROUND(-2.5,0)", Num(-3)},
    {"=ROUND(1234.5,-2)", Num(1200)},
    {"=ROUNDUP(3.2,0)", Num(4)},
    {"=ROUNDUP(-3.2,0)", Num(-4)},
    {"=ROUNDDOWN(3.99,1)", Num(3.9)},
    {"=INT(-1.5)", Num(-2)},
    {"=ABS(-3)", Num(3)},
    {"=MOD(-3,2)", Num(1)},
    {"=MOD(3,-2)", Num(-1)},
    {"=MOD(1,0)", Err(ErrorCode::Div0)},
    {"=SQRT(16)", Num(4)},
    {"=SQRT(-1)", Err(ErrorCode::Num)},
    // Text.
    {"=LEN(\"合并报表\")", Num(4)},
    {"=LEFT(\"abcdef\",2)", Txt("ab")},
    {"=LEFT(\"abc\")", Txt("a")},
    {"=RIGHT(\"abcdef\",3)", Txt("def")},
    {"=MID(\"abcdef\",2,3)", Txt("bcd")},
    {"=MID(\"abc\",0,1)", Err(ErrorCode::Value)},
    {"=CONCATENATE(\"a\",1,TRUE)", Txt("a1TRUE")},
    {"=VALUE(\"12.5\")", Num(12.5)},
    {"=VALUE(\"abc\")", Err(ErrorCode::Value)},
    {"=TEXT(1234.5,\"#,##0.00\")", Txt("1,234.50")},
    {"=UPPER(\"ab\")&LOWER(\"CD\")", Txt("ABcd")},
    // Other sheets.
    {"=Data!B2*2", Num(10)},
    {"=data!B2", Num(5)},
    {"='my data'!C3+1", Num(8)},
    {"=SUM(Data!B1:B3)", Num(5)},
    {"=Sheet1!$A$1+$A$2", Num(30)},
    // Whole columns and rows, read as far as the sheet is used.
    {"=SUM(B:B)", Num(10)},
    {"=SUM($B:$B)", Num(10)},
    {"=SUM(C:B)", Num(10)},
    {"=SUM(A:A)", Err(ErrorCode::Div0)},
    {"=COUNT(A:B)", Num(6)},
    {"=COUNTA(A:A)", Num(5)},
    {"=MAX(B:B)", Num(4)},
    {"=SUM(2:3)", Num(25)},
    {"=SUM($1:1)", Num(11)},
    {"=SUMIF(B:B,\">2\")", Num(7)},
    {"=SUMIF(A:A,\"abc\",B:B)", Num(3)},
    {"=SUMIF(A:A,\"<>abc\",B:B)", Num(7)},
    {"=SUMIF(2:2,\">5\",1:1)", Num(10)},
    {"=INDEX(B:B,3)", Num(3)},
    {"=INDEX(A:B,2,2)", Num(2)},
    {"=INDEX(1:1,2)", Num(1)},
    {"=SUM(INDEX(A:B,0,2))", Num(10)},
    {"=SUM(INDEX(A:B,2,0))", Num(22)},
    {"=INDEX(B:B,1048577)", Err(ErrorCode::Ref)},
    {"=TYPE(B:B)", Num(64)},
    {"=SUM(Data!B:B)", Num(5)},
    {"=SUM('my data'!3:3)", Num(7)},
    // Array constants.
    {"=SUM({1,2;3,4})", Num(10)},
    {"=SUM({1,\"2\",TRUE})", Num(1)},
    {"=SUM({1,#N/A})", Err(ErrorCode::NA)},
    {"=COUNT({1,\"a\",TRUE,2})", Num(2)},
    {"=COUNTA({1,\"a\",TRUE})", Num(3)},
    {"=AVERAGE({1,2,3,6})", Num(3)},
    {"=MAX({-1,-5})", Num(-1)},
    {"=AND({1,TRUE,\"x\"})", Bool(true)},
    {"=OR({0,FALSE})", Bool(false)},
    {"=TYPE({1,2})", Num(64)},
    {"={1,2;3,4}", Num(1)},
    {"={\"a\",2}", Txt("a")},
    {"={#DIV/0!,1}", Err(ErrorCode::Div0)},
    {"=INDEX({1,2;3,4},2,1)", Num(3)},
    {"=INDEX({1,2,3},2)", Num(2)},
    {"=INDEX({1,2;3,4},3,1)", Err(ErrorCode::Ref)},
    {"=INDEX({1,2;3,4},1,-1)", Err(ErrorCode::Value)},
    {"=SUM(INDEX({1,2;3,4},0,2))", Num(6)},
    {"=SUM(INDEX({1,2;3,4},2,0))", Num(7)},
    {"=INDEX(B1:B4,3)", Num(3)},
    {"=INDEX(A1:B2,2,2)", Num(2)},
    {"=INDEX(7,1,1)", Num(7)},
    {"=SUM({1,2,3}*{4,5,6})", Num(32)},
    {"=SUM({1,2,3}*2)", Num(12)},
    {"=SUM(10-{1,2})", Num(17)},
    {"=SUM({1;2}*{10,20})", Num(90)},
    {"=SUM({1,2,3}+{1,2})", Err(ErrorCode::NA)},
    {"=SUM(-{1,2})", Num(-3)},
    {"=SUM(({1,2}>1)*5)", Num(5)},
    {"=INDEX({\"a\",\"b\"}&\"!\",2)", Txt("b!")},
    {"=SUM(系数)*INDEX(系数,3)", Num(18)},
    {"=SUM(乙列)", Num(10)},
    // Dates: serial days of the 1900 system, with its 1900-02-29.
    {"=DATE(2008,1,1)", Num(39448)},
    {"=DATE(1900,1,1)", Num(1)},
    {"=DATE(1900,2,28)", Num(59)},
    {"=DATE(1900,2,29)", Num(60)},
    {"=DATE(1900,3,1)", Num(61)},
    {"=DATE(1900,1,0)", Num(0)},
    {"=DATE(108,1,2)", Num(39449)},
    {"=DATE(2008,14,2)", Num(39846)},
    {"=DATE(2008,-3,2)", Num(39327)},
    {"=DATE(2008,1,35)", Num(39482)},
    {"=DATE(2008,1,-15)", Num(39432)},
    {"=DATE(2008.9,1.9,1.9)", Num(39448)},
    {"=DATE(9999,12,31)", Num(2958465)},
    {"=DATE(9999,12,32)", Err(ErrorCode::Num)},
    {"=DATE(10000,1,1)", Err(ErrorCode::Num)},
    {"=DATE(-1,1,1)", Err(ErrorCode::Num)},
    {"=DATE(1900,1,-1)", Err(ErrorCode::Num)},
    {"=DATE(\"x\",1,1)", Err(ErrorCode::Value)},
    {"=DATE(A6,1,1)", Err(ErrorCode::Div0)},
    {"=YEAR(39448)", Num(2008)},
    {"=DAY(39448.99)", Num(1)},
    {"=YEAR(0)", Num(1900)},
    {"=MONTH(0)", Num(1)},
    {"=DAY(0)", Num(0)},
    {"=DAY(59)", Num(28)},
    {"=MONTH(60)*100+DAY(60)", Num(229)},
    {"=MONTH(61)*100+DAY(61)", Num(301)},
    {"=YEAR(2958465)", Num(9999)},
    {"=YEAR(2958466)", Err(ErrorCode::Num)},
    {"=YEAR(-1)", Err(ErrorCode::Num)},
    {"=YEAR(-0.5)", Err(ErrorCode::Num)},
    {"=DATEDIF(-0.5,1,\"D\")", Err(ErrorCode::Num)},
    {"=YEAR(\"abc\")", Err(ErrorCode::Value)},
    {"=YEAR(\"39448\")", Num(2008)},
    {"=MONTH(\"2008/3/15\")", Num(3)},
    {"=DAY(\"2008-3-15\")", Num(15)},
    {"=DAY(\"2008年3月15日\")", Num(15)},
    {"=DAY(\"2007-2-29\")", Err(ErrorCode::Value)},
    {"=EDATE(DATE(2011,1,15),1)", Num(40589)},
    {"=EDATE(DATE(2011,3,31),-1)", Num(40602)},
    {"=EDATE(DATE(2012,1,31),1)", Num(40968)},
    {"=EDATE(DATE(2011,1,15),1.9)", Num(40589)},
    {"=EDATE(DATE(1900,1,31),1)", Num(60)},
    {"=EDATE(DATE(9999,12,1),1)", Err(ErrorCode::Num)},
    {"=EDATE(-1,1)", Err(ErrorCode::Value)},
    {"=EDATE(1/0,1)", Err(ErrorCode::Div0)},
    {"=EOMONTH(-1,1)", Err(ErrorCode::Num)},
    {"=EOMONTH(\"x\",1)", Err(ErrorCode::Value)},
    {"=EDATE(\"x\",1)", Err(ErrorCode::Value)},
    {"=EOMONTH(DATE(2011,1,1),1)", Num(40602)},
    {"=EOMONTH(DATE(2011,1,1),-3)", Num(40482)},
    {"=EOMONTH(DATE(2008,5,23),0.9)", Num(39599)},
    {"=EOMONTH(DATE(1900,1,15),1)", Num(60)},
    {"=EOMONTH(DATE(1900,2,10),-2)", Err(ErrorCode::Num)},
    {"=EOMONTH(2958465,1)", Err(ErrorCode::Num)},
    {"=DATEDIF(DATE(2001,1,1),DATE(2003,1,1),\"Y\")", Num(2)},
    {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"D\")", Num(440)},
    {"=DATEDIF(DATE(2001,6,1),DATE(2002,8,15),\"YD\")", Num(75)},
    {"=DATEDIF(\"2001/2/28\",\"2004/3/20\",\"M\")", Num(36)},
    {"=DATEDIF(\"2001/2/28\",\"2004/3/20\",\"MD\")", Num(21)},
    {"=DATEDIF(\"2001/1/28\",\"2004/3/20\",\"YM\")", Num(1)},
    {"=DATEDIF(DATE(2015,1,31),DATE(2015,3,1),\"MD\")", Num(-2)},
    {"=DATEDIF(DATE(2015,1,31),DATE(2015,2,28),\"M\")", Num(0)},
    {"=DATEDIF(DATE(2016,2,29),DATE(2017,2,28),\"Y\")", Num(0)},
    {"=DATEDIF(1,2,\"md\")", Num(1)},
    {"=DATEDIF(2,1,\"D\")", Err(ErrorCode::Num)},
    {"=DATEDIF(1,2,\"W\")", Err(ErrorCode::Num)},
    {"=DATEDIF(-1,2,\"D\")", Err(ErrorCode::Num)},
    {"=DATEDIF(\"x\",2,\"D\")", Err(ErrorCode::Value)},
    {"=TODAY()-DATE(YEAR(TODAY()),MONTH(TODAY()),DAY(TODAY()))", Num(0)},
};

// Each kCases entry becomes its own test, named by the FormulaCase printer above.
INSTANTIATE_TEST_SUITE_P(Cases, FormulaCaseTable, ::testing::ValuesIn(kCases));

// Every text in kBad must be refused at parse time by all three entry points.
TEST(FormulaRejection, UnparsableFormulaThrowsAndLeavesCell) {
  // Besides broken syntax, the list holds references past the sheet (XFE, row 0, row 1048577),
  // known functions with the wrong argument count, and array constants holding references,
  // expressions, empty items or ragged rows. By contrast, an unknown function such as FOO(1)
  // parses and yields #NAME? when evaluated.
  const char* const kBad[] = {"=1+", "=(1", "=1)", "=SUM(1", "=\"abc", "=A1:", "=1 2", "=*1",
                              "=IF(1)", "=ROUND(1)", "=NOT(1,2)", "=#FOO", "=Sheet1!", "='x",
                              "=1+*2", "=A1:B", "=$A", "=1,2", "=@", "=A:", "=A:1",
                              "=3:", "=1:A", "=XFE:XFE", "=0:1", "=1048577:1048577", "=A:A1",
                              "={1,2", "={1,,2}", "={1,2;3}", "={A1}", "={1+1}", "={(1)}",
                              "={}", "={-\"a\"}", "=Data!B"};
  Workbook book;
  // A1 starts as 42 so each refusal can be checked for keeping the earlier value.
  book.setNumber(1, 1, 1, 42);
  for (const char* bad : kBad) {
    const QString text = QString::fromUtf8(bad);
    EXPECT_THROW(book.setFormula(1, 1, 1, text), FormulaError) << bad;
    EXPECT_THROW(book.setEntry(1, 1, 1, text), FormulaError) << bad;
    EXPECT_THROW(book.evaluate(text), FormulaError) << bad;
    // A thrown FormulaError must leave A1's value unchanged and give it no formula.
    EXPECT_EQ(book.value(1, 1, 1), CellValue::number(42)) << bad;
    EXPECT_FALSE(book.hasFormula(1, 1, 1)) << bad;
  }
}

// setEntry keeps the typed text for entry() while deciding the cell's value from it.
TEST(FormulaEntry, EntryTextsComeBackUnchanged) {
  Workbook book;
  // Digits, spaces and a letter followed by 96 spaces do not read as a number, so the cell becomes
  // text and every space survives.
  const QString record = QStringLiteral("12      B") + QString(96, u' ');
  book.setEntry(1, 1, 1, record);
  EXPECT_EQ(book.entry(1, 1, 1), record);
  EXPECT_TRUE(book.value(1, 1, 1).isText());
  book.setEntry(1, 2, 1, QStringLiteral("12.50"));
  // A numeric entry is stored as a number, so "12.50" becomes 12.5.
  EXPECT_EQ(book.value(1, 2, 1), CellValue::number(12.5));
  // setFormula accepts text without a leading "=" and keeps its spaces and lower-case name.
  // entry() adds the "=", and formula() omits it.
  book.setFormula(1, 3, 1, QStringLiteral("sum( A2 , 1 )"));
  EXPECT_EQ(book.entry(1, 3, 1), QStringLiteral("=sum( A2 , 1 )"));
  EXPECT_EQ(book.formula(1, 3, 1), QStringLiteral("sum( A2 , 1 )"));
  // A2's 12.5 plus 1.
  EXPECT_EQ(book.number(1, 3, 1), 13.5);
  // An empty entry clears both the value and the formula.
  book.setEntry(1, 3, 1, QString());
  EXPECT_TRUE(book.value(1, 3, 1).isEmpty());
  EXPECT_FALSE(book.hasFormula(1, 3, 1));
}

// Readers of a defined name are recomputed when the name is defined, changed or deleted.
TEST(FormulaNames, ChangingANameRecomputesItsReaders) {
  Workbook book;
  book.setFormula(1, 1, 1, QStringLiteral("=CHOOSE(它表数据,0,\"x\")"));
  // The name is not defined yet, so the formula gives #NAME?.
  EXPECT_EQ(book.value(1, 1, 1), Err(ErrorCode::Name));
  book.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("1"));
  // CHOOSE(1, 0, "x") picks 0; after the change below, index 2 picks "x".
  EXPECT_EQ(book.value(1, 1, 1), Num(0));
  book.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("2"));
  EXPECT_EQ(book.value(1, 1, 1), Txt("x"));
  EXPECT_EQ(book.definedName(QStringLiteral("它表数据")), QStringLiteral("2"));
  book.setDefinedName(QStringLiteral("单元"), QStringLiteral("Sheet1!$B$1"));
  // The name refers to Sheet1!$B$1, so setting B1 to 21 afterwards makes A2 = 21*2 = 42.
  book.setFormula(1, 2, 1, QStringLiteral("=单元*2"));
  book.setNumber(1, 1, 2, 21);
  EXPECT_EQ(book.value(1, 2, 1), Num(42));
  book.deleteDefinedName(QStringLiteral("单元"));
  // Deleting the name turns its reader back to #NAME?.
  EXPECT_EQ(book.value(1, 2, 1), Err(ErrorCode::Name));
  EXPECT_FALSE(book.hasDefinedName(QStringLiteral("单元")));
}

TEST(FormulaDates, TodayIsTheSerialOfTheSystemDate) {
  Workbook book;
  book.setFormula(1, 1, 1, QStringLiteral("=TODAY()"));
  // Serials count days from 1899-12-30 for every date after February 1900.
  const qint64 expected = QDate(1899, 12, 30).daysTo(QDate::currentDate());
  // The same base gives DATE(2008,1,1) in the table the serial 39448.
  EXPECT_EQ(book.value(1, 1, 1), Num(static_cast<double>(expected)));
}

}  // namespace
}  // namespace kq
