// Addresses, period names, cell descriptions and formula explanations that need no database.

#include <gtest/gtest.h>

#include "define/formula_services.h"
#include "frame_fixture.h"

namespace kq {
namespace {

// The place is written {row, column}, so "B7" is {7, 2}; {0, 0} means the text was refused.
struct AddressCase {
  const char* address;
  CellPlace place;
};

// Only plain letters-then-digits are accepted, in any case, with columns up to CU and rows 1 to
// 9999. As examples, BZ is 2*26+26 = 78 and CU is 3*26+21 = 99. Dollar signs, ranges, row 0,
// five-digit rows and empty text all give {0, 0}.
TEST(AddressToPositionTest, ReadsAddressesUpToColumnCU) {
  const AddressCase cases[] = {
      {"A1", {1, 1}},      {"B7", {7, 2}},       {"Z9999", {9999, 26}}, {"AA1", {1, 27}},
      {"CU9", {9, 99}},    {"BZ12", {12, 78}},   {"b3", {3, 2}},        {"CV9", {0, 0}},
      {"IV65", {0, 0}},    {"DA1", {0, 0}},      {"A10000", {0, 0}},    {"AB1234", {0, 0}},
      {"A", {0, 0}},       {"1A", {0, 0}},       {"A0", {0, 0}},        {"B3:", {0, 0}},
      {"$B$3", {0, 0}},    {"", {0, 0}},
  };
  for (const AddressCase& c : cases)
    EXPECT_EQ(AddressToPosition(QString::fromUtf8(c.address)), c.place) << c.address;
}

// The kind is the index PeriodKindIndex returns, with -1 for none.
struct PeriodCase {
  int kind;
  const char* token;
  const char* editor;
  const char* dialogs;  // nullptr: the same as the editor's
};

// A token PeriodName does not understand for a kind comes back unchanged, e.g. QNTQ under kinds -1
// and 0 and BNTQ under kind 2. Bracketed tokens start with a literal year. Only QNSQ and QNSY
// under kind 2 read differently in the dialogs set.
TEST(PeriodNameTest, NamesEveryTokenFormByKind) {
  const PeriodCase cases[] = {
      {-1, "TQ", "同期", nullptr},
      {-1, "QNTQ", "QNTQ", nullptr},
      {0, "TQ", "同期", nullptr},
      {0, "QN", "去年", nullptr},
      {0, "QNTQ", "QNTQ", nullptr},
      {0, "[2004]", "[2004]", nullptr},
      {1, "QNTQ", "去年同期", nullptr},
      {1, "SQ", "上期", nullptr},
      {1, "BNSQ", "本年上期", nullptr},
      {1, "BN03", "本年第3季", nullptr},
      {1, "QN02", "去年第2季", nullptr},
      {1, "[200404]", "2004年第4季", nullptr},
      {2, "QNSQ", "去年上期", "QNSQ"},
      {2, "QNSY", "QNSY", "去年上月"},
      {2, "JLJ", "季累计", nullptr},
      {2, "NLJ", "年累计", nullptr},
      {2, "NLJPJ", "NLJPJ", nullptr},
      {2, "BN07", "本年07月", nullptr},
      {2, "QN12", "去年12月", nullptr},
      {2, "[200411]", "2004年11月", nullptr},
      {2, "BNTQ", "BNTQ", nullptr},
      {3, "BNBY03", "本年本月下旬", nullptr},
      {3, "BN0302", "本年03月中旬", nullptr},
      {3, "BN0309", "本年03月上旬", nullptr},
      {3, "[20040301]", "2004年03月上旬", nullptr},
      {3, "[20040303]", "2004年03月下旬", nullptr},
      {4, "BN05", "本年第05周", nullptr},
      {4, "QN52", "去年第52周", nullptr},
      {4, "[200452]", "2004年第52周", nullptr},
      {5, "BNBY15", "本年本月15日", nullptr},
      {5, "BN0315", "本年03月15日", nullptr},
      {5, "[20040315]", "2004年03月15日", nullptr},
      {5, "SQ", "上期", nullptr},
  };
  for (const PeriodCase& c : cases) {
    const QString token = QString::fromUtf8(c.token);
    EXPECT_EQ(PeriodName(c.kind, token), QString::fromUtf8(c.editor)) << c.kind << " " << c.token;
    EXPECT_EQ(PeriodName(c.kind, token, ServiceSet::Dialogs), QString::fromUtf8(c.dialogs ? c.dialogs : c.editor))
        << c.kind << " " << c.token;
  }
}

// The six letters map to 0 to 5 in the order N, J, Y, X, Z, R. Blank, empty, doubled or other
// letters give -1.
TEST(PeriodNameTest, KindIndexByLetter) {
  const std::pair<const char*, int> cases[] = {{"N", 0}, {"J", 1}, {"Y", 2}, {"X", 3}, {"Z", 4},
                                               {"R", 5}, {" ", -1}, {"", -1}, {"YY", -1}, {"Q", -1}};
  for (const auto& [kind, index] : cases) EXPECT_EQ(PeriodKindIndex(QString::fromUtf8(kind)), index) << kind;
}

class BalanceFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { test::BuildBalanceFrame(book_); }

  // Every explanation uses the same fixed context, which, as the case below notes, has no fetch
  // dictionary.
  QString Explain(const QString& formula) {
    return ExplainFormula({book_, QStringLiteral("0101"), QStringLiteral("Y"), QStringLiteral("0001")}, formula);
  }

  Workbook book_;
};

struct DescriptionCase {
  int row;
  int col;
  const char* text;
};

// A cell is named by its row heading and column heading. B2 gives both, E2 only its row and F2
// only its column. Label, row-number, text-formula and text-input cells are named by their kind
// instead. Other cells, and positions off the frame such as row 0, get the unknown-item text.
TEST_F(BalanceFrameTest, DescribesCellsByHeadingsOrKind) {
  const DescriptionCase cases[] = {
      {2, 2, "[货币资金][期初]"},   {3, 3, "[应收账款][期末]"},  {2, 5, "[货币资金]"},
      {6, 2, "[期初]"},             {7, 5, "[未知项]"},          {7, 4, "[未知项]"},
      {1, 2, "[表样类型单元格]"},   {5, 2, "[行次类型单元格]"},  {4, 4, "[文字公式类型单元格]"},
      {5, 3, "[文字输入类型单元格]"}, {3, 4, "[未知项]"},        {8, 2, "[未知项]"},
      {2, 6, "[未知项]"},           {0, 1, "[未知项]"},
  };
  for (const DescriptionCase& c : cases)
    EXPECT_EQ(DescribeCell(book_, c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
}

TEST_F(BalanceFrameTest, DialogsNameCellsOutsideTheFrame) {
  // Only for cells outside the frame, like row 8, does the dialogs set use its own text; cells
  // inside read the same as in the editor.
  EXPECT_EQ(DescribeCell(book_, 8, 2, ServiceSet::Dialogs), QStringLiteral("[不存在的报表单元]"));
  EXPECT_EQ(DescribeCell(book_, 2, 2, ServiceSet::Dialogs), QStringLiteral("[货币资金][期初]"));
}

TEST_F(BalanceFrameTest, DescribesRangesRowByRow) {
  // The range is walked row by row and joined with " + ".
  EXPECT_EQ(DescribeRange(book_, QStringLiteral("B2:C3")),
            QStringLiteral("[货币资金][期初] + [货币资金][期末] + [应收账款][期初] + [应收账款][期末]"));
  // A reversed range reads the same as the forward one.
  EXPECT_EQ(DescribeRange(book_, QStringLiteral("C3:B3")), QStringLiteral("[应收账款][期初] + [应收账款][期末]"));
  EXPECT_EQ(DescribeRange(book_, QStringLiteral("C2")), QStringLiteral("[货币资金][期末]"));
  // A range reaching past the frame collapses to a single unknown item.
  EXPECT_EQ(DescribeRange(book_, QStringLiteral("B2:ZZ9")), QStringLiteral("[未知项]"));
}

// Addresses become cell descriptions, and a SUM becomes the spaced-out sum of its range. Other
// functions, constants and operators stay as written, and a leading "=" is dropped. A MIN turns
// the whole formula into a single unknown item.
TEST_F(BalanceFrameTest, ExplainsCellsSumsAndConstants) {
  const std::pair<const char*, const char*> cases[] = {
      {"B3+C2", "[应收账款][期初]+[货币资金][期末]"},
      {"SUM(B2:B3)", "求和( [货币资金][期初] + [应收账款][期初] )"},
      {"SUM(C2:C3)*2-B2/100", "求和( [货币资金][期末] + [应收账款][期末] )*2-[货币资金][期初]/100"},
      {"(B2+B3)*0.5", "([货币资金][期初]+[应收账款][期初])*0.5"},
      {"ROUND(SUM(B2:B3),2)", "ROUND(求和( [货币资金][期初] + [应收账款][期初] ),2)"},
      {"-B2", "-[货币资金][期初]"},
      {"=B2*12", "[货币资金][期初]*12"},
      {"B2&\"a-b\"+C2", "B2&\"a-b\"+[货币资金][期末]"},
      {"\"a-b\"+12", "\"a-b\"+12"},
      {"CHOOSE(列运算,0,\"L(B,C)\")+B2", "CHOOSE(列运算,0,\"L(B,C)\")+[货币资金][期初]"},
      {"CHOOSE(系统参数,0,\"YY\")", "CHOOSE(系统参数,0,\"YY\")"},
      // No fetch dictionary here: the fetch call cannot be explained.
      {"N(\"01.KM(1001-1002)\")+B2", "业务数据错误+[货币资金][期初]"},
      {"MIN(B2,B3)", "[未知项]"},
  };
  for (const auto& [formula, text] : cases)
    EXPECT_EQ(Explain(QString::fromUtf8(formula)), QString::fromUtf8(text)) << formula;
}

}  // namespace
}  // namespace kq
