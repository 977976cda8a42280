// Formulas lose their references to rows or columns about to be deleted.

#include <gtest/gtest.h>

#include "define/formula_services.h"
#include "frame_fixture.h"

namespace kq {
namespace {

using test::SetReportCell;

// Fixture whose first sheet is sized to 10 rows by 4 columns. Every case writes its formula into
// C9, which lies inside that area and outside every deleted band and rectangle below, so the cell
// holding the formula always survives the deletion.
class StripReferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    book_.insertSheets(2);
    book_.worksheet(1).setMaxRow(10);
    book_.worksheet(1).setMaxCol(4);
  }

  // The formula of C9 after deleting `first`..`last` of the band.
  QString Stripped(const QString& formula, DeletedBand band, int first, int last) {
    // The leading '=' is given to SetReportCell, while book_.formula reads the formula back
    // without it, as every expected result shows.
    SetReportCell(book_, 9, 3, u'B', u'=' + formula);
    // Rewrites formulas in place; the result is then read back from sheet 1 at C9.
    StripReferences(book_, band, first, last);
    return book_.formula(1, 9, 3);
  }

  Workbook book_;
};

// One row of the table: the formula, the band kind, the inclusive first..last rows or columns
// deleted, and the formula expected afterwards.
struct StripCase {
  const char* formula;
  DeletedBand band;
  int first;
  int last;
  const char* result;
};

// Worked cases: deleting row 5 turns B5+B6 into B6, so the dropped reference takes its joining
// operator with it. A range goes only when it lies wholly in the band: B3:B5 goes with rows 3 to 5
// but stays when only 4 to 5 are deleted. A leading minus is kept as a sign (B5-B6 gives -B6).
// Absolute references are matched as well. References written inside string literals are kept, and
// constant terms such as 7 are untouched.
TEST_F(StripReferencesTest, DropsReferencesIntoTheBand) {
  const StripCase cases[] = {
      {"B5+B6", DeletedBand::Rows, 5, 5, "B6"},
      {"SUM(B3:B5)+C7", DeletedBand::Rows, 3, 5, "C7"},
      {"SUM(B3:B5)+C7", DeletedBand::Rows, 4, 5, "SUM(B3:B5)+C7"},
      {"B4+B5+B6", DeletedBand::Rows, 5, 5, "B4+B6"},
      {"B5-B6", DeletedBand::Rows, 5, 5, "-B6"},
      {"B6*(B5+B7)", DeletedBand::Rows, 5, 5, "B6*(B7)"},
      {"(B5)*2+B6", DeletedBand::Rows, 5, 5, "2+B6"},
      {"B6+(B5)", DeletedBand::Rows, 5, 5, "B6"},
      {"B6+$B$5", DeletedBand::Rows, 5, 5, "B6"},
      {"B5 + B6 ", DeletedBand::Rows, 5, 5, "B6"},
      {"N(\"01.KM(B5)\")+B5", DeletedBand::Rows, 5, 5, "N(\"01.KM(B5)\")"},
      {"CHOOSE(它表数据,0,\"\",\"B5\",\"\",\"QNTQ\")+B6", DeletedBand::Rows, 5, 5,
       "CHOOSE(它表数据,0,\"\",\"B5\",\"\",\"QNTQ\")+B6"},
      {"B5+C5", DeletedBand::Columns, 2, 2, "C5"},
      {"SUM(A3:B3)+D3", DeletedBand::Columns, 1, 2, "D3"},
      {"B6+7", DeletedBand::Rows, 5, 5, "B6+7"},
  };
  // Every case overwrites C9, so the cases do not depend on each other; a failure is labelled with
  // the input formula.
  for (const StripCase& c : cases)
    EXPECT_EQ(Stripped(QString::fromUtf8(c.formula), c.band, c.first, c.last), QString::fromUtf8(c.result))
        << c.formula;
}

// CellRange is top, left, bottom, right, so {5, 2, 5, 2} is B5 alone. A reference goes only when
// its whole range fits: B3:C5 reaches column C, outside {3, 2, 5, 2}, and stays. C4:B3 covers
// B3:C4 and fits {3, 2, 4, 3}.
TEST_F(StripReferencesTest, DropsReferencesIntoADeletedRectangle) {
  struct Case {
    const char* formula;
    CellRange deleted;
    const char* result;
  };
  const Case cases[] = {
      {"B5+C5", {5, 2, 5, 2}, "C5"},
      {"SUM(B3:B5)+C7", {3, 2, 5, 2}, "C7"},
      {"SUM(B3:C5)+D7", {3, 2, 5, 2}, "SUM(B3:C5)+D7"},  // reaches out of the rectangle
      {"B5+D5", {5, 2, 6, 3}, "D5"},
      {"SUM(C4:B3)+B6", {3, 2, 4, 3}, "B6"},  // corners written the other way round
      {"B2+B6", {3, 2, 5, 2}, "B2+B6"},
  };
  for (const Case& c : cases) {
    SetReportCell(book_, 9, 3, u'B', u'=' + QString::fromUtf8(c.formula));
    StripReferences(book_, c.deleted);
    EXPECT_EQ(book_.formula(1, 9, 3), QString::fromUtf8(c.result)) << c.formula;
  }
}

// Deleting the single cell B5: C5 lies in the same row but outside the rectangle, so its formula
// is rewritten. B5's own formula is left as it is.
TEST_F(StripReferencesTest, ARectangleSparesOnlyItsOwnCells) {
  // The same row as the deleted cell, but outside it: its formula loses the reference.
  SetReportCell(book_, 5, 3, u'B', QStringLiteral("=B5+B6"));
  SetReportCell(book_, 5, 2, u'B', QStringLiteral("=B5+B6"));  // deleted itself
  // The return value counts the formulas rewritten, here only C5's.
  EXPECT_EQ(StripReferences(book_, CellRange{5, 2, 5, 2}), 1);
  EXPECT_EQ(book_.formula(1, 5, 3), QStringLiteral("B6"));
  EXPECT_EQ(book_.formula(1, 5, 2), QStringLiteral("B5+B6"));
}

// When every term refers to deleted rows, nothing remains, and the cell no longer holds a formula
// at all.
TEST_F(StripReferencesTest, FormulaOfOnlyDeletedCellsIsCleared) {
  EXPECT_EQ(Stripped(QStringLiteral("B5+SUM(C4:C5)"), DeletedBand::Rows, 4, 5), QString());
  EXPECT_FALSE(book_.hasFormula(1, 9, 3));
}

// The count is 0 because none of the three formulas is rewritten. B5 lies in the band. B7's kind
// is skipped even though it refers to B5. B8 refers to nothing in row 5.
TEST_F(StripReferencesTest, LeavesTheBandAndOtherKindsAlone) {
  SetReportCell(book_, 5, 2, u'B', QStringLiteral("=B5+B6"));   // inside the band: deleted anyway
  SetReportCell(book_, 7, 2, u'C');
  book_.setFormula(1, 7, 2, QStringLiteral("B5+B6"));           // not a formula kind
  SetReportCell(book_, 8, 2, u'B', QStringLiteral("=B4+B6"));   // nothing to drop
  EXPECT_EQ(StripReferences(book_, DeletedBand::Rows, 5, 5), 0);
  EXPECT_EQ(book_.formula(1, 5, 2), QStringLiteral("B5+B6"));
  EXPECT_EQ(book_.formula(1, 7, 2), QStringLiteral("B5+B6"));
  EXPECT_EQ(book_.formula(1, 8, 2), QStringLiteral("B4+B6"));
}

// Fetch cells are stripped on a sheet named SHEET_01 as well as on the face, but sheet 3's copy is
// not. A calculation cell is stripped on the face only. The count 3 is face B8, sheet 4 B8 and
// face C8.
TEST_F(StripReferencesTest, FetchFormulasOnUnitSheetsFollow) {
  book_.insertSheets(3, 2);
  ASSERT_TRUE(book_.setSheetName(4, QStringLiteral("SHEET_01")));
  SetReportCell(book_, 8, 2, u'F', QStringLiteral("=B5+B6"));
  book_.setFormula(4, 8, 2, QStringLiteral("B5+N(\"01.KM(1001)\")"));
  book_.setFormula(3, 8, 2, QStringLiteral("B5+B6"));  // sheet 3 holds check formulas, not fetches
  SetReportCell(book_, 8, 3, u'B', QStringLiteral("=B5+C6"));
  book_.setFormula(4, 8, 3, QStringLiteral("B5+C6"));  // a calculation cell: the face only

  EXPECT_EQ(StripReferences(book_, DeletedBand::Rows, 5, 5), 3);
  EXPECT_EQ(book_.formula(1, 8, 2), QStringLiteral("B6"));
  EXPECT_EQ(book_.formula(4, 8, 2), QStringLiteral("N(\"01.KM(1001)\")"));
  EXPECT_EQ(book_.formula(3, 8, 2), QStringLiteral("B5+B6"));
  EXPECT_EQ(book_.formula(1, 8, 3), QStringLiteral("C6"));
  EXPECT_EQ(book_.formula(4, 8, 3), QStringLiteral("B5+C6"));
}

}  // namespace
}  // namespace kq
