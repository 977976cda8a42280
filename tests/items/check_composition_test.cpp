// Composing check formula sides: picked ranges, operators, coefficients, the side check, and
// calculation formulas turned into check formulas, on a small frame with typed cells.

#include <gtest/gtest.h>

#include "calc/cell_attribute.h"
#include "items/check_composition.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kq {
namespace {

const QString kPrefix = QStringLiteral("JH(0001,");

// Rows 1 to 8, columns A to D: B5 B6 C5 numeric formulas and inputs, C6 a fetch, B7 a text,
// column D only fetch cells.
class CompositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_.insertSheets(2);
    frame_.worksheet(1).setMaxRow(8);
    frame_.worksheet(1).setMaxCol(4);
    Kind(5, 2, CellKind::NumberFormula);
    Kind(6, 2, CellKind::NumberFormula);
    Kind(5, 3, CellKind::NumberInput);
    Kind(6, 3, CellKind::NumberFetch);
    Kind(7, 2, CellKind::TextInput);
    Kind(5, 4, CellKind::NumberFetch);
    Kind(6, 4, CellKind::NumberFetch);
  }
  void Kind(int row, int column, CellKind kind) {
    frame_.setText(2, row, column, WithCellKind(NewCellAttribute(frame_, CellAddress(row, column)), kind));
  }

  Workbook frame_;
};

TEST_F(CompositionTest, PickedRangesGiveTheirTerms) {
  struct Case {
    CellRange range;
    QString term;
  };
  const Case cases[] = {
      {{5, 2, 6, 3}, "JH(0001,B5 + B6 + C5 + C6)"},  // column by column, each top to bottom
      {{5, 2, 7, 2}, "JH(0001,B5 + B6)"},            // the text cell is left out
      {{1, 1, 4, 4}, ""},                            // no numeric cell
      {{5, 2, 5, 2}, ""},                            // a single cell is picked by double click
      {{1, 3, 8, 3}, "JH(0001,C1L)"},                // whole column
      {{1, 4, 8, 4}, ""},                            // a column of fetch cells only
      {{1, 2, 8, 4}, "JH(0001,B1L)"},                // several columns: the first
      {{6, 1, 6, 4}, "JH(0001,HA6)"},                // whole row
      {{7, 1, 8, 4}, ""},                            // rows without B or C
      {{1, 1, 8, 4}, ""},                            // the whole sheet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickedTerm(frame_, kPrefix, c.range), c.term) << RangeAddress(c.range).toStdString();
  }
}

TEST_F(CompositionTest, AnotherUnitOrPeriodGivesReferenceTerms) {
  EXPECT_EQ(CellTerm(CheckTermPrefix("0001"), 5, 2), "JH(0001,B5)");
  EXPECT_EQ(CellTerm(CheckTermPrefix("0002", "11", "TQ"), 5, 2), "JH(0002,B5)");
  EXPECT_EQ(CellTerm(CheckTermPrefix("0002", "0101", "TQ"), 5, 2), "DZJH(0002,0101,TQ,B5)");
  EXPECT_EQ(CellTerm(CheckTermPrefix("0002", "11", "SQ"), 52, 78), "DZJH(0002,11,SQ,BZ52)");
  // A code that is not letters and digits is written as a literal, never spliced.
  EXPECT_EQ(CellTerm(CheckTermPrefix("0002", "3'A", "TQ"), 5, 2), "DZJH(0002,\"3'A\",TQ,B5)");
  EXPECT_EQ(CellTerm(CheckTermPrefix("0002", "5%_ \"B", "SQ"), 5, 2), "DZJH(0002,\"5%_ \"\"B\",SQ,B5)");
}

TEST(CheckSideEditing, OperatorsAndCoefficients) {
  struct Case {
    QString side;
    QChar sign;
    QString coefficient;
    QString result;
  };
  const Case cases[] = {
      {"JH(0001,B5)", u'-', {}, "JH(0001,B5) - "},
      {"  ", u'+', {}, "  "},
      {"", u'(', {}, " ("},
      {"JH(0001,B5)", u')', {}, "JH(0001,B5) )"},
      {" JH(0001,B5) + ", {}, "1.5", "JH(0001,B5) *XS(1.5)"},
      {"JH(0001,B5)", {}, "2", "JH(0001,B5)*XS(2)"},
      {"   ", {}, "2", "   "},
  };
  for (const Case& c : cases) {
    const QString result = c.coefficient.isEmpty() ? WithOperator(c.side, c.sign) : WithCoefficient(c.side, c.coefficient);
    EXPECT_EQ(result, c.result) << c.side.toStdString();
  }
}

TEST(CheckSideValidation, NamesTheErroneousPosition) {
  struct Case {
    QString text;
    QString error;
  };
  const Case cases[] = {
      {"JH(0001,B5) + JH(0001,C7)", ""},
      {"(JH(0001,B5)+JH(0001,B6))*XS(2)", ""},
      {"DZJH(0001,0101,SQ,B5) - 12.5", ""},
      {"(B5+B6)*2", "(B5"},
      {"JH(0001,B5", "JH(0001,B5,括号不对称"},
      {"JH(0001,B5) + * 2", "*"},
      {"JH(0001,B5) +", "+"},
      {"1.2.3", "1.2.3"},
      {"B5 - 1+2", ""},
      {"B5 + #", "#"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidateCheckExpression(c.text), c.error) << c.text.toStdString();
}

TEST(CalculationConversion, FormulasBecomeCheckNotation) {
  const CellLocator locate = [](const QString& id, const QString& report) {
    if (report != "0002") return CellPlace{};
    if (id == "12") return CellPlace{5, 2};
    if (id == "14") return CellPlace{7, 2};
    return CellPlace{};  // 13 is not a cell of the report
  };
  struct Case {
    QString formula;
    QString check;
  };
  const Case cases[] = {
      {"SUM(B5:B7)*2", "(JH(0001,B5)+JH(0001,B6)+JH(0001,B7))*2"},
      {"sum(B5:D5)", "(JH(0001,B5)+JH(0001,C5)+JH(0001,D5))"},
      {"B5+C6-D7", "JH(0001,B5)+JH(0001,C6)-JH(0001,D7)"},
      {"(B5+B6)/3", "(JH(0001,B5)+JH(0001,B6))/3"},
      {"SUM(B5:C6)", "()"},
      {"SUM($B$5:$B$6)", "(JH(0001,B5)+JH(0001,B6))"},
      {"B5+SUM(B6:X)", "JH(0001,B5)+()"},
      {"CHOOSE(\"BBJS\",\"N\",\"0002\",\"12~14\",\"0101\",\"SQ\")+B5",
       "(DZJH(0002,0101,SQ,B5)+DZJH(0002,0101,SQ,B7))+JH(0001,B5)"},
      {"ABS(B5)", "ABS(JH(0001,B5))"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertCalculationFormula(c.formula, kPrefix, locate), c.check) << c.formula.toStdString();
  }
}

TEST_F(CompositionTest, ImportStopsAtTheFirstNameAlreadyUsed) {
  frame_.setFormula(1, 5, 2, "SUM(B6:B7)");
  frame_.setFormula(1, 6, 2, "C5*2");
  frame_.setFormula(1, 5, 4, "B5");  // a fetch cell takes no part
  const std::vector<CheckFormula> added = ImportCalculationFormulas(frame_, kPrefix);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0], (CheckFormula{"B5", "JH(0001,B5)", " =", "(JH(0001,B6)+JH(0001,B7))"}));
  EXPECT_EQ(ReadCheckFormulas(frame_), added);
  EXPECT_EQ(added[1].right, "JH(0001,C5)*2");

  frame_.setFormula(1, 7, 3, "B5");
  Kind(7, 3, CellKind::NumberFormula);
  EXPECT_TRUE(ImportCalculationFormulas(frame_, kPrefix).empty());  // B5 comes first and is taken
  EXPECT_EQ(ReadCheckFormulas(frame_).size(), 2u);
}

}  // namespace
}  // namespace kq
