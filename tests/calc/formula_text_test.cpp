// Cell attribute records, fetch-call detection, call scanning, the symbol check and the
// formula kind.

#include <gtest/gtest.h>

#include "calc/cell_attribute.h"
#include "calc/formula_calls.h"
#include "calc/formula_kind.h"
#include "calc/formula_syntax.h"
#include "calc/formula_test.h"
#include "calc/report_reference.h"
#include "formula_book.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

using test::AttributeRecord;
using test::SetReportCell;

// Pads with blanks or cuts to exactly width characters, the fixed field widths of an attribute
// record.
QString Fixed(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

// Fields sit at fixed character offsets: id 8, kind 1, address 32, name 32, code 32, then 8 blanks
// and the mark, summing to kMarkedAttributeLength. The name is 32 CJK characters, so lengths count
// characters. Kind code B reads as NumberFormula, and a 1 in the last place is the minority mark,
// which the unmarked length kAttributeLength cuts off.
TEST(CellAttributeTest, ReadsEveryFieldOfAMarkedRecordWithAChineseName) {
  const QString name = QString(32, QChar(u'资'));
  const QString record = Fixed(QStringLiteral("17"), 8) + u'B' + Fixed(QStringLiteral("C12"), 32) + name +
                         Fixed(QStringLiteral("ZC-01"), 32) + QString(8, u' ') + u'1';
  ASSERT_EQ(record.size(), kMarkedAttributeLength);
  EXPECT_EQ(CellIdOf(record), QStringLiteral("17"));
  EXPECT_EQ(CellKindOf(record), CellKind::NumberFormula);
  EXPECT_EQ(CellAddressOf(record), QStringLiteral("C12"));
  EXPECT_EQ(CellNameOf(record), name);
  EXPECT_EQ(CellCodeOf(record), QStringLiteral("ZC-01"));
  EXPECT_TRUE(HasMinorityMark(record));
  EXPECT_FALSE(HasMinorityMark(record.left(kAttributeLength)));
}

// A record too short to reach the kind place has no kind. A blank kind is Unset, and a code
// outside the table below also gives no kind.
TEST(CellAttributeTest, ShortRecordHasNoKindAndSpaceMeansUnset) {
  EXPECT_EQ(CellKindOf(QStringLiteral("12")), std::nullopt);
  EXPECT_EQ(CellKindOf(AttributeRecord(QStringLiteral("3"), u' ', QStringLiteral("A1"))), CellKind::Unset);
  EXPECT_EQ(CellKindOf(AttributeRecord(QStringLiteral("3"), u'X', QStringLiteral("A1"))), std::nullopt);
}

TEST(CellAttributeTest, KindPredicatesFollowTheCodes) {
  struct Case {
    QChar code;
    bool formula, numeric, text;
  };
  // Codes A, B, E and F are formulas, B, C and F are numeric, and A, D and E are text; blank, 1
  // and 2 are none of these. Each code must map to a kind and back to itself.
  const Case cases[] = {{u' ', false, false, false}, {u'1', false, false, false}, {u'2', false, false, false},
                        {u'A', true, false, true},   {u'B', true, true, false},   {u'C', false, true, false},
                        {u'D', false, false, true},  {u'E', true, false, true},   {u'F', true, true, false}};
  for (const Case& c : cases) {
    const std::optional<CellKind> kind = CellKindFromCode(c.code);
    ASSERT_TRUE(kind.has_value()) << c.code.toLatin1();
    EXPECT_EQ(CellKindCode(*kind), c.code);
    EXPECT_EQ(IsFormulaKind(*kind), c.formula) << c.code.toLatin1();
    EXPECT_EQ(IsNumericKind(*kind), c.numeric) << c.code.toLatin1();
    EXPECT_EQ(IsTextKind(*kind), c.text) << c.code.toLatin1();
  }
  EXPECT_EQ(CellKindCaption(CellKind::Unset), QStringLiteral(" 单元格类型: 未设置"));
  EXPECT_EQ(CellKindCaption(CellKind::NumberFetch), QStringLiteral(" 单元格类型: 数字取数公式"));
}

// In an empty book the first id is 1, left-justified in 8 places, followed by a blank kind and
// then the address. The counter is the defined name 索引号 holding a quoted number: 41 there gives id
// 42, and the counter is rewritten as 42.
TEST(CellAttributeTest, NewRecordTakesTheNextIdAndAdvancesTheCounter) {
  Workbook book;
  const QString first = NewCellAttribute(book, QStringLiteral("B3"));
  EXPECT_EQ(first, Fixed(QStringLiteral("1        B3"), kAttributeLength));
  book.setDefinedName(QStringLiteral("索引号"), QStringLiteral("\"41\""));
  const QString next = NewCellAttribute(book, QStringLiteral("AA100"));
  EXPECT_EQ(CellIdOf(next), QStringLiteral("42"));
  EXPECT_EQ(next[8], u' ');
  EXPECT_EQ(CellAddressOf(next), QStringLiteral("AA100"));
  EXPECT_EQ(book.definedNameValue(QStringLiteral("索引号")).toString(), QStringLiteral("42"));
}

// A counter at the end of int (or of the 8 characters an id has) or not a number: ids go on
// after the largest in use, else take the smallest one free; never a negative or wider id.
TEST(CellAttributeTest, ADamagedOrUsedUpCounterNeverGivesABadId) {
  struct Case {
    QString counter;
    QStringList usedIds;
    QString next;
  };
  // Worked cases: at the int limit the largest used id is 7, so 8 follows; at 99999999 the next id
  // after 12 is 13; -5 with no ids gives 1. With abc, the largest used id, 99999999, cannot grow,
  // so the smallest free id, 3, is taken. A counter beyond int with 99999999 in use gives 1.
  const std::vector<Case> cases = {
      {"\"2147483647\"", {"7", "3"}, "8"},
      {"\"99999999\"", {"12"}, "13"},
      {"\"-5\"", {}, "1"},
      {"\"abc\"", {"99999999", "1", "2", "4"}, "3"},
      {"\"9223372036854775807\"", {"99999999"}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter.toStdString());
    Workbook book;
    book.insertSheets(2);
    int column = 1;
    // Each used id is planted as a record in its own column of row 1 on sheet 2, where the scan
    // for ids in use sees it.
    for (const QString& id : c.usedIds) book.setText(2, 1, column++, Fixed(id, 8) + u'C' + Fixed("A1", 32));
    book.setDefinedName(QStringLiteral("索引号"), c.counter);
    const QString record = NewCellAttribute(book, QStringLiteral("C7"));
    EXPECT_EQ(CellIdOf(record), c.next);
    EXPECT_EQ(record[8], u' ');
    EXPECT_EQ(book.definedNameValue(QStringLiteral("索引号")).toString(), c.next);
  }
}

TEST(CellAttributeTest, RewritingTheAddressKeepsIdKindNameCodeAndMark) {
  const QString record = Fixed(QStringLiteral("9"), 8) + u'C' + Fixed(QStringLiteral("D4"), 32) +
                         Fixed(QStringLiteral("现金"), 32) + Fixed(QStringLiteral("K1"), 32) + QString(8, u' ') + u'1';
  // Id and kind take the first 9 characters and the address the next 32, so everything from offset
  // 41 must stay put. WithCellKind then changes only the character at offset 8.
  const QString moved = WithCellAddress(record, QStringLiteral("D5"));
  EXPECT_EQ(moved.size(), record.size());
  EXPECT_EQ(CellAddressOf(moved), QStringLiteral("D5"));
  EXPECT_EQ(moved.left(9), record.left(9));
  EXPECT_EQ(moved.mid(41), record.mid(41));
  const QString retyped = WithCellKind(moved, CellKind::TextInput);
  EXPECT_EQ(CellKindOf(retyped), CellKind::TextInput);
  EXPECT_EQ(retyped.left(8) + retyped.mid(9), moved.left(8) + moved.mid(9));
}

// Only calls to N or T, in either letter case, count. Names that merely start or end with those
// letters (MIN, COUNT, RIGHT, TEXT) do not, nor does text inside a string literal or a quoted
// sheet name, and the empty formula has no call.
TEST(FetchCallTest, OnlyTheFunctionsNAndTThemselvesCount) {
  const std::pair<const char*, bool> cases[] = {
      {"N(\"DB.P(1)\")", true},        {"A1+t(\"DB.P(2)\")", true},   {"SUM(B1,N(\"x\"))", true},
      {"MIN(A1,A2)", false},           {"INT(A1)+COUNT(B1:B3)", false}, {"LEFT(A1,2)&RIGHT(A2,1)", false},
      {"SQRT(A1)+TEXT(A2,\"0\")", false}, {"\"N(1)\"&A1", false},       {"'T(x)'!A1+1", false},
      {"", false}};
  for (const auto& [formula, expected] : cases)
    EXPECT_EQ(ContainsFetchCall(QString::fromUtf8(formula)), expected) << formula;
}

TEST(ScanFormulaCallsTest, FindsCallsWithTheirPositions) {
  struct Case {
    const char* formula;
    CallScanMode mode;
    std::vector<BBFormula> expected;
  };
  // Each result carries the call text, the given row 3 and column 4, and 1-based start and end
  // places, end included: in A1+CHOOSE(...)*2 the call begins at place 4 and its 19 characters end
  // at 22. Pseudo mode finds CHOOSE calls whose first argument is 系统参数 or 它表数据, not CHOOSE(2,...)
  // and not N. Fetch mode finds N and T calls but skips the N inside a literal.
  const Case cases[] = {
      {"A1+CHOOSE(系统参数,0,\"YY\")*2", CallScanMode::Pseudo,
       {{QStringLiteral("CHOOSE(系统参数,0,\"YY\")"), 3, 4, 4, 22}}},
      {"ROUND(CHOOSE(它表数据,0,\"\",\"B3\",\"\",\"\"),2)", CallScanMode::Pseudo,
       {{QStringLiteral("CHOOSE(它表数据,0,\"\",\"B3\",\"\",\"\")"), 3, 4, 7, 34}}},
      {"CHOOSE(2,A1,B1)", CallScanMode::Pseudo, {}},
      {"N(\"DB.P(1)\")+T(\"x\")", CallScanMode::Fetch,
       {{QStringLiteral("N(\"DB.P(1)\")"), 3, 4, 1, 12}, {QStringLiteral("T(\"x\")"), 3, 4, 14, 19}}},
      {"\"N(x)\"&T(\"y\")+MIN(A1)", CallScanMode::Fetch, {{QStringLiteral("T(\"y\")"), 3, 4, 8, 13}}},
      {"N(\"a\")", CallScanMode::Pseudo, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScanFormulaCalls(QString::fromUtf8(c.formula), 3, 4, c.mode), c.expected) << c.formula;
}

// The inner CHOOSE(列运算,...) lies inside the outer call and is not reported. The outer call ends at
// the closing parenthesis before the trailing +1, which is place size - 2.
TEST(ScanFormulaCallsTest, CallsInsideAFoundCallAreNotFoundAgain) {
  const QString formula = QStringLiteral("CHOOSE(它表数据,0,\"\",CHOOSE(列运算,0,\"L(A,B)\"),\"\",\"\")+1");
  const std::vector<BBFormula> calls = ScanFormulaCalls(formula, 1, 1, CallScanMode::Pseudo);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].end, formula.size() - 2);
}

// Slot 0 takes the name in the first argument, and later slots take the arguments in order with
// their quotes removed. Slots past the last argument stay empty, as does a quoted empty argument.
TEST(ReportReferenceTest, ArgumentsFillTenSlotsAndLiteralsAreUnquoted) {
  const ReferenceSlots argumentSlots =
      ReportReferenceSlots(QStringLiteral("CHOOSE(它表数据,0,\"0002\",\"11~14\",\"0101\",\"BN3\")"));
  EXPECT_EQ(argumentSlots[0], QStringLiteral("它表数据"));
  EXPECT_EQ(argumentSlots[1], QStringLiteral("0"));
  EXPECT_EQ(argumentSlots[3], QStringLiteral("11~14"));
  EXPECT_EQ(argumentSlots[5], QStringLiteral("BN3"));
  EXPECT_TRUE(argumentSlots[6].isEmpty());
  EXPECT_TRUE(ReportReferenceSlots(QStringLiteral("CHOOSE(它表数据,\"\",\"0002\")"))[1].isEmpty());
}

// Column A of rows 1 to 7 gets kinds B, C, D, 1, blank, F and E; rows from 8 on have no record at
// all.
class FormulaCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::PrepareFormulaBook(book_);
    const std::pair<int, QChar> kinds[] = {{1, u'B'}, {2, u'C'}, {3, u'D'}, {4, u'1'},
                                           {5, u' '}, {6, u'F'}, {7, u'E'}};
    for (const auto& [row, kind] : kinds) SetReportCell(book_, row, 1, kind);
  }
  Workbook book_;
};

// Each accepted formula comes back as a test text ready to be evaluated for its type. References
// to numeric cells and numeric calls become numbers, while text cells and text calls become an
// empty string literal. Lower case and outer blanks are accepted, and a SUM range becomes one
// constant even over rows 8 and 9, which have no records.
TEST_F(FormulaCheckTest, AcceptsDataCellsAndReplacesThemByConstants) {
  const std::pair<const char*, const char*> cases[] = {
      {"A1+A2", "1+2"},
      {" a1*A6 ", "1*2"},
      {"(A1+A2)/A6", "(1+2)/3"},
      {"A3", "\"\""},
      {"A1+A7", "1+\"\""},
      {"SUM(A8:A9)+A1", "1+1"},
      {"N(\"DB.P(1)\")-A2", "1-1"},
      {"T(\"DB.P(1)\")", "\"\""},
      {"CHOOSE(它表数据,0,\"0002\",\"5\",\"\",\"\")+A2", "1+1"},
      {"CHOOSE(它表数据,\"\",\"0002\",\"5\",\"\",\"\")", "\"\""},
      {"CHOOSE(列运算,\"\",\"L(A,B)\")", "1"},
  };
  for (const auto& [formula, testText] : cases) {
    const FormulaCheck check = TestFormula(book_, QString::fromUtf8(formula));
    EXPECT_TRUE(check.ok()) << formula << ": " << check.message.toStdString();
    EXPECT_EQ(check.testText, QString::fromUtf8(testText)) << formula;
  }
}

// Cells without a record (A8) and names that are no cell (XYZ1) are unknown; cells of kind 1 or
// blank (A4, A5) are illegal. The symbol is quoted in upper case, so a5 shows as A5, and for
// ROUND(A1,2) it shows as ROUNDA1,2.
TEST_F(FormulaCheckTest, RefusesUnknownAndLabelCellsWithTheirMessages) {
  const QString unknown = QStringLiteral("公式设置失败\n\r可能的原因: 公式中包含未知的公式符号<");
  const QString illegal = QStringLiteral("公式设置失败\n\r可能的原因: 公式中包含非法的公式符号<");
  const std::pair<const char*, QString> cases[] = {
      {"A8+1", unknown + QStringLiteral("A8>")},
      {"A1+XYZ1", unknown + QStringLiteral("XYZ1>")},
      {"ROUND(A1,2)", unknown + QStringLiteral("ROUNDA1,2>")},
      {"A4+1", illegal + QStringLiteral("A4>")},
      {"A1*a5", illegal + QStringLiteral("A5>")},
  };
  for (const auto& [formula, message] : cases) {
    const FormulaCheck check = TestFormula(book_, QString::fromUtf8(formula));
    EXPECT_FALSE(check.ok()) << formula;
    EXPECT_EQ(check.message, message) << formula;
  }
}

// B means a number, A a text and W anything else: a comparison, a division by zero, adding an
// empty text to a number and an unfinished formula all give W. A leading = is accepted, and the
// empty cell Z99 reads as a number. With 它表数据 defined as 1, the text form of CHOOSE classifies as
// A.
TEST_F(FormulaCheckTest, KindOfATestTextFollowsItsResultType) {
  const std::pair<const char*, QChar> cases[] = {
      {"1+2", u'B'},      {"\"a\"&\"b\"", u'A'}, {"1>0", u'W'},        {"1/0", u'W'},
      {"1+\"\"", u'W'},   {"N(\"x\")*2", u'B'},  {"T(\"x\")", u'A'},   {"A1+", u'W'},
      {"=Z99", u'B'},     {"CHOOSE(它表数据,\"\",\"0002\",\"5\",\"\",\"\")", u'A'},
  };
  book_.setDefinedName(QStringLiteral("它表数据"), QStringLiteral("1"));
  for (const auto& [formula, kind] : cases)
    EXPECT_EQ(FormulaKindOf(book_, QString::fromUtf8(formula)), kind) << formula;
}

// Classifying evaluates a formula that reads A100, yet that cell keeps its text and gains no
// formula.
TEST_F(FormulaCheckTest, ClassifyingLeavesTheBookUnchanged) {
  book_.setText(1, 100, 1, QStringLiteral("保留"));
  EXPECT_EQ(FormulaKindOf(book_, QStringLiteral("A100&\"x\"")), u'A');
  EXPECT_EQ(book_.value(1, 100, 1).asText(), QStringLiteral("保留"));
  EXPECT_FALSE(book_.hasFormula(1, 100, 1));
}

}  // namespace
}  // namespace kq
