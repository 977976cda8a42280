// The list of formulas an export writes: which cells and sheets by mode and report category.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "define/formula_services.h"
#include "frame_fixture.h"

namespace kq {
namespace {

using test::SetReportCell;

// The fixture adds two sheets at index 3 and names sheet 4 SHEET_0102. The export's report code
// "0102" matches that sheet, which holds B2's per-unit fetch formula.
class FormulaExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::BuildBalanceFrame(book_);
    // B2 fetches its figure: on the face for a consolidated report, per unit otherwise.
    book_.setFormula(1, 2, 2, QStringLiteral("N(\"face\")"));
    book_.insertSheets(3, 2);
    book_.setSheetName(4, QStringLiteral("SHEET_0102"));
    book_.setFormula(4, 2, 2, QStringLiteral("N(\"unit\")"));
  }

  // Only the first of every three lines is kept, the "address=formula" line. The explanation and
  // blank line after it are skipped, so this assumes the line count is a multiple of three.
  QStringList Addresses(FormulaExportMode mode) {
    QStringList addresses;
    const QStringList lines = ExportFormulas(Context(), QStringLiteral("0102"), mode);
    for (qsizetype i = 0; i < lines.size(); i += 3) addresses << lines[i];
    return addresses;
  }

  ExplainContext Context() const { return {book_, QStringLiteral("0101"), QStringLiteral("Y"), QStringLiteral("0001")}; }

  Workbook book_;
};

TEST_F(FormulaExportTest, ThreeLinesPerFormulaCell) {
  const QStringList lines = ExportFormulas(Context(), QStringLiteral("0102"), FormulaExportMode::Calculation);
  // Each formula cell gives three lines: address and formula, its explanation in cell
  // descriptions, and an empty line. Cells come in row order, B4 before C4.
  EXPECT_EQ(lines, (QStringList{"B4=B2+B3", "[合计][期初]=[货币资金][期初]+[应收账款][期初]", "",
                                "C4=SUM(C2:C3)", "[合计][期末]=求和( [货币资金][期末] + [应收账款][期末] )", ""}));
}

TEST_F(FormulaExportTest, ModesAndReportCategoriesChooseCellsAndSheets) {
  const struct {
    const char* category;  // the defined name 报表种类; nullptr: none
    FormulaExportMode mode;
    QStringList addresses;
  } cases[] = {
      {nullptr, FormulaExportMode::Calculation, {"B4=B2+B3", "C4=SUM(C2:C3)"}},
      {nullptr, FormulaExportMode::Fetch, {"B2=N(\"unit\")"}},
      {nullptr, FormulaExportMode::Both, {"B2=N(\"unit\")", "B4=B2+B3", "C4=SUM(C2:C3)"}},
      {"\"A\"", FormulaExportMode::Fetch, {"B2=N(\"face\")"}},
      {"\"Q\"", FormulaExportMode::Both, {"B2=N(\"unit\")", "B4=B2+B3", "C4=SUM(C2:C3)"}},
      // A report of category D keeps its first three rows and columns out of the list.
      {"\"D\"", FormulaExportMode::Both, {}},
  };
  // book_ is shared by all cases, and a category once set is never removed. That is why the cases
  // with no category come before any that sets one.
  for (const auto& c : cases) {
    if (c.category) book_.setDefinedName(QStringLiteral("报表种类"), QString::fromUtf8(c.category));
    EXPECT_EQ(Addresses(c.mode), c.addresses) << (c.category ? c.category : "none") << " " << int(c.mode);
  }
}

// Under category D the area starts at row and column 4, so only D5 and E4 are read.
TEST_F(FormulaExportTest, CategoryDStartsAtRowAndColumnFour) {
  book_.setDefinedName(QStringLiteral("报表种类"), QStringLiteral("\"D\""));
  SetReportCell(book_, 5, 4, u'B', QStringLiteral("=B2"));
  SetReportCell(book_, 4, 5, u'B', QStringLiteral("=C2"));
  // E4 is listed before D5 because cells are walked row by row.
  EXPECT_EQ(Addresses(FormulaExportMode::Calculation), (QStringList{"E4=C2", "D5=B2"}));
}

// The callback fires once per cell of the area, whether or not the cell holds a formula. The total
// is passed each time, with done running from 1 to 35.
TEST_F(FormulaExportTest, ReportsProgressOverTheWholeArea) {
  std::vector<std::pair<int, int>> steps;
  ExportFormulas(Context(), QStringLiteral("0102"), FormulaExportMode::Both,
                 [&steps](int done, int total) { steps.emplace_back(done, total); });
  ASSERT_EQ(steps.size(), 35u);
  EXPECT_EQ(steps.front(), std::make_pair(1, 35));
  EXPECT_EQ(steps.back(), std::make_pair(35, 35));
  // ExportProgressText puts the total and the current count into the message.
  EXPECT_EQ(ExportProgressText(3, 35), QStringLiteral("共 35 个单元项，正在导出第 3 个，请稍等......"));
}

}  // namespace
}  // namespace kq
