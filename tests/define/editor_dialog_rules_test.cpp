// Rules behind the definition editor's small dialogs, on small frames: kind choices, cell
// names, print titles and page breaks, border patterns and shifted cells.

#include <gtest/gtest.h>

#include "define/border_patterns.h"
#include "define/cell_kind_choice.h"
#include "define/cell_names.h"
#include "define/cell_shift.h"
#include "define/definition_fill.h"
#include "define/print_titles.h"
#include "frame_fixture.h"
#include "sheet/cell_format.h"
#include "ten_row_frame.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;

// For label cells the text decides the detail. The unit label's text gives UnitLabel, a text with
// year or quarter placeholders gives PeriodLabel, and any other text gives PlainLabel.
TEST(CellKindChoiceTest, CurrentKindPreselectsTheChoice) {
  struct Case {
    std::optional<CellKind> kind;
    QString text;
    // Members left out of the braces keep their defaults, e.g. {KindGroup::RowNumber} has no
    // detail or mode.
    KindChoice expected;
  };
  // Both a missing record (nullopt) and an Unset kind give an empty choice.
  const Case cases[] = {
      {std::nullopt, u"x"_s, {}},
      {CellKind::Unset, u""_s, {}},
      {CellKind::Label, u"编制单位:DW"_s, {KindGroup::Label, KindDetail::UnitLabel}},
      {CellKind::Label, u"YYYY 年 MM 月"_s, {KindGroup::Label, KindDetail::PeriodLabel}},
      {CellKind::Label, u"第 JJ 季"_s, {KindGroup::Label, KindDetail::PeriodLabel}},
      {CellKind::Label, u"资产"_s, {KindGroup::Label, KindDetail::PlainLabel}},
      {CellKind::RowNumber, u"1"_s, {KindGroup::RowNumber}},
      {CellKind::TextFetch, u""_s, {KindGroup::Formula, KindDetail::TextFormula, FormulaMode::Fetch}},
      {CellKind::NumberFormula, u""_s, {KindGroup::Formula, KindDetail::NumberFormula, FormulaMode::Calculation}},
      {CellKind::TextInput, u""_s, {KindGroup::Input, KindDetail::TextInput}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const KindChoice choice = ChoiceForCell(c.kind, c.text);
    EXPECT_EQ(choice, c.expected);
    // A complete choice gives back the kind it came from.
    if (c.kind && *c.kind != CellKind::Unset) EXPECT_EQ(KindOfChoice(choice), *c.kind);
  }
}

// A choice that stops at a group, or at a formula detail without a mode, gets its own question.
// RowNumber and a complete input choice give an empty string, meaning nothing to ask. The trailing
// spaces are part of each text.
TEST(CellKindChoiceTest, UnfinishedChoicesAskTheirQuestion) {
  struct Case {
    KindChoice choice;
    QString question;
  };
  const Case cases[] = {
      {{KindGroup::Label}, u"未设置表样类型, 该设置无效. 是否重新设置?   "_s},
      {{KindGroup::Formula}, u"未设置公式类型, 该设置无效. 是否重新设置?   "_s},
      {{KindGroup::Formula, KindDetail::TextFormula}, u"未设置文字公式类型, 该设置无效. 是否重新设置?   "_s},
      {{KindGroup::Formula, KindDetail::NumberFormula}, u"未设置数字公式类型, 该设置无效. 是否重新设置?   "_s},
      {{KindGroup::Input}, u"未设置输入类型, 该设置无效. 是否重新设置?   "_s},
      {{KindGroup::RowNumber}, u""_s},
      {{KindGroup::Input, KindDetail::NumberInput}, u""_s},
  };
  for (const Case& c : cases) EXPECT_EQ(MissingChoiceQuestion(c.choice), c.question);
}

// For a period label each time-kind letter adds placeholders after "YYYY 年": N adds nothing, J, Y,
// X and Z add one each, and R adds two. A unit label ignores the letter, and a plain label gives
// empty text.
TEST(CellKindChoiceTest, LabelTextsFollowTheTimeKind) {
  const KindChoice period{KindGroup::Label, KindDetail::PeriodLabel};
  const std::pair<QString, QString> cases[] = {{u"N"_s, u"YYYY 年"_s},       {u"J"_s, u"YYYY 年 JJ 季"_s},
                                               {u"Y"_s, u"YYYY 年 MM 月"_s}, {u"X"_s, u"YYYY 年 XX 旬"_s},
                                               {u"Z"_s, u"YYYY 年 ZZ 周"_s}, {u"R"_s, u"YYYY 年 MM 月 DD 日"_s}};
  for (const auto& [kind, text] : cases) EXPECT_EQ(LabelTextOfChoice(period, kind), text);
  EXPECT_EQ(LabelTextOfChoice({KindGroup::Label, KindDetail::UnitLabel}, u"Y"_s), u"编制单位:DW"_s);
  EXPECT_EQ(LabelTextOfChoice({KindGroup::Label, KindDetail::PlainLabel}, u"Y"_s), u""_s);
}

// The ten-row frame gives each cell an id made of its row followed by a two-digit column, e.g. B2
// has 2 and 02, giving "202". A moved record keeps its id, which lets the shift tests follow
// records.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { test::BuildTenRowFrame(book_); }
  Workbook book_;
};

TEST_F(FrameTest, CellNamesAreUniqueIgnoringSpaces) {
  // The name is written with spaces around it, and it is read back trimmed.
  WriteCellName(book_, 2, 2, u"  现金 "_s);
  EXPECT_EQ(CellNameAt(book_, 2, 2), u"现金"_s);
  const QString record = CellAttributeAt(book_, 2, 2);
  // The record has a fixed width. The name takes 32 characters from offset 41, left-justified and
  // padded with spaces, and the whole record keeps kAttributeLength.
  EXPECT_EQ(record.mid(41, 32), u"现金"_s.leftJustified(32, u' '));
  EXPECT_EQ(CellIdOf(record), u"202"_s);
  EXPECT_EQ(CellAddressOf(record), u"B2"_s);
  EXPECT_EQ(record.size(), kAttributeLength);

  // The comparison trims both names, and the cell being named is left out of the search.
  EXPECT_TRUE(CellNameTaken(book_, 3, 3, u"现金"_s));
  EXPECT_TRUE(CellNameTaken(book_, 3, 3, u" 现金  "_s));
  EXPECT_FALSE(CellNameTaken(book_, 2, 2, u"现金"_s));  // its own name
  EXPECT_FALSE(CellNameTaken(book_, 3, 3, u"现金2"_s));

  // A cell's name is never taken by blanks; an empty name blanks the positions again.
  EXPECT_FALSE(CellNameTaken(book_, 3, 3, u"  "_s));
  // Writing an empty name fills the 32 name positions with spaces again.
  WriteCellName(book_, 2, 2, u""_s);
  EXPECT_EQ(CellAttributeAt(book_, 2, 2).mid(41, 32), QString(32, u' '));
}

TEST_F(FrameTest, ShortRecordsReadBlankAndArePaddedOnWrite) {
  // This record is only nine characters long, shorter than the name field's offset, so the name
  // reads empty.
  book_.setText(kAttributeSheet, 4, 4, u"404     C"_s);
  EXPECT_EQ(CellNameAt(book_, 4, 4), u""_s);
  // Writing pads the record out, and the kind it already carried survives: NumberInput is expected
  // afterwards.
  WriteCellName(book_, 4, 4, u"合计"_s);
  EXPECT_EQ(CellNameAt(book_, 4, 4), u"合计"_s);
  EXPECT_EQ(CellKindOf(CellAttributeAt(book_, 4, 4)), CellKind::NumberInput);
}

TEST_F(FrameTest, PrintTitlesAndTheirEndRow) {
  // With no print titles set, the end row is an empty optional.
  EXPECT_FALSE(PrintTitleEndRow(book_));
  SetPrintTitleRows(book_, 3);
  EXPECT_EQ(PrintTitleEndRow(book_), 3);
  // The text is read as a number and bounded: "25" becomes 20, empty text becomes 1, and "7" stays
  // 7.
  EXPECT_EQ(BoundedTitleEndRow(u"25"_s), 20);
  EXPECT_EQ(BoundedTitleEndRow(u""_s), 1);
  EXPECT_EQ(BoundedTitleEndRow(u"7"_s), 7);
}

// The report here has 10 rows and 4 columns. Each list must hold comma-separated whole numbers
// from 1 to that size, and an empty list is accepted. Zero, 11, letters, an empty item between
// commas, 5 columns and a fraction are refused.
TEST_F(FrameTest, PageBreakListsAreCheckedAgainstTheReportSize) {
  const QString rowMessage = u"行分页参数中包含非法参数，请输入1~最大行之间的数值。"_s;
  const QString columnMessage = u"列分页参数中包含非法参数，请输入1~最大行之间的数值。"_s;
  struct Case {
    QString rows, columns;
    std::optional<QString> refusal;
  };
  const Case cases[] = {
      {u"5,8"_s, u"2"_s, std::nullopt}, {u"10"_s, u""_s, std::nullopt},    {u"0"_s, u"2"_s, rowMessage},
      {u"11"_s, u"2"_s, rowMessage},    {u"abc"_s, u"2"_s, rowMessage},    {u"3,,4"_s, u"2"_s, rowMessage},
      {u"3"_s, u"5"_s, columnMessage},  {u"3"_s, u"1.5"_s, columnMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.rows + u" / "_s + c.columns).toStdString());
    // nullopt means the lists are accepted; otherwise the refusal names the list that failed.
    EXPECT_EQ(PageBreakRefusal(c.rows, c.columns, 10, 4), c.refusal);
  }
}

TEST_F(FrameTest, ReportSizeComesFromTheNamesWithFallbacks) {
  // With neither defined name present the counts fall back to 65536 rows and 256 columns.
  EXPECT_EQ(ReportRowCount(book_), 65536);
  EXPECT_EQ(ReportColumnCount(book_), 256);
  // A quoted value and a bare one are both read as numbers.
  book_.setDefinedName(u"报表行数"_s, u"\"10\""_s);
  book_.setDefinedName(u"报表列数"_s, u"4"_s);
  EXPECT_EQ(ReportRowCount(book_), 10);
  EXPECT_EQ(ReportColumnCount(book_), 4);
  // The lists are stored trimmed, under their own defined names.
  SetPageBreaks(book_, u" 3,6 "_s, u"2"_s);
  EXPECT_EQ(DefinedText(book_, u"行分页"_s), u"3,6"_s);
  EXPECT_EQ(DefinedText(book_, u"列分页"_s), u"2"_s);
}

// Each call rewrites every border of every cell in the range. After pattern 12, B2 has no bottom
// or right line, so the inner lines of pattern 10 are gone, and pattern 1 leaves default borders
// everywhere.
TEST_F(FrameTest, BorderPatternsDrawOutlineAndInsideLines) {
  const CellRange range{2, 2, 3, 3};
  ApplyBorderPattern(book_, 1, range, 10);  // every line thin
  for (int row = 2; row <= 3; ++row)
    for (int column = 2; column <= 3; ++column) {
      const CellBorders b = book_.format(1, row, column).borders;
      EXPECT_EQ(b.top.style, BorderStyle::Thin);
      EXPECT_EQ(b.left.style, BorderStyle::Thin);
      EXPECT_EQ(b.bottom.style, BorderStyle::Thin);
      EXPECT_EQ(b.right.style, BorderStyle::Thin);
    }
  ApplyBorderPattern(book_, 1, range, 12);  // a medium outline, nothing inside
  EXPECT_EQ(book_.format(1, 2, 2).borders.top.style, BorderStyle::Medium);
  EXPECT_EQ(book_.format(1, 2, 2).borders.left.style, BorderStyle::Medium);
  EXPECT_EQ(book_.format(1, 2, 2).borders.bottom.style, BorderStyle::None);
  EXPECT_EQ(book_.format(1, 2, 2).borders.right.style, BorderStyle::None);
  EXPECT_EQ(book_.format(1, 3, 3).borders.bottom.style, BorderStyle::Medium);
  ApplyBorderPattern(book_, 1, range, 8);  // thin top, double bottom
  EXPECT_EQ(book_.format(1, 2, 3).borders.top.style, BorderStyle::Thin);
  EXPECT_EQ(book_.format(1, 3, 3).borders.bottom.style, BorderStyle::Double);
  EXPECT_EQ(book_.format(1, 3, 3).borders.right.style, BorderStyle::None);
  ApplyBorderPattern(book_, 1, range, 1);
  EXPECT_EQ(book_.format(1, 3, 3).borders, CellBorders{});
}

TEST_F(FrameTest, InsertedCellsGetRecordsAndMovedRecordsTheirAddresses) {
  // C10 refers only to column C, which the insertion into column B leaves alone.
  book_.setEntry(1, 10, 3, u"=C2+C3"_s);
  // B2:B3 is inserted with a downward shift, so each cell of column B from row 2 moves two rows
  // down: B2 to B4.
  InsertShiftedCells(book_, {2, 2, 3, 2}, ShiftDirection::Down);
  // The new cells have new ids and no kind; the old B2 record moved to B4 and names B4.
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 2, 2)), u"1005"_s);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 3, 2)), u"1006"_s);
  EXPECT_EQ(CellKindOf(CellAttributeAt(book_, 2, 2)), CellKind::Unset);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 4, 2)), u"202"_s);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book_, 4, 2)), u"B4"_s);
  // Column C did not move.
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 2, 3)), u"203"_s);
  EXPECT_EQ(book_.formula(1, 10, 3), u"C2+C3"_s);

  // Inserting at A5 with a right shift moves the A5 record (id 501) to B5. Its address is
  // rewritten and its displayed text moves along with it.
  InsertShiftedCells(book_, {5, 1, 5, 1}, ShiftDirection::Right);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 5, 2)), u"501"_s);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book_, 5, 2)), u"B5"_s);
  EXPECT_EQ(book_.formattedText(1, 5, 2), u"行5"_s);
}

TEST_F(FrameTest, DeletedCellsPullTheirNeighboursWithRecordsAndFormulas) {
  // C10 sums C8 and C9, both below the cells to be deleted.
  book_.setEntry(1, 10, 3, u"=C8+C9"_s);
  // Deleting C2:C3 upward lifts column C by two rows: C4 (id 403) lands in C2 and C10 in C8. Each
  // reference also drops two rows, C8 to C6 and C9 to C7.
  DeleteShiftedCells(book_, {2, 3, 3, 3}, ShiftDirection::Up);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 2, 3)), u"403"_s);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book_, 2, 3)), u"C2"_s);
  // The formula moved up with its cell and follows the cells it adds.
  EXPECT_EQ(book_.formula(1, 8, 3), u"C6+C7"_s);

  // Deleting A4 to the left pulls B4 (id 402) into A4 with its address rewritten.
  DeleteShiftedCells(book_, {4, 1, 4, 1}, ShiftDirection::Left);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 4, 1)), u"402"_s);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book_, 4, 1)), u"A4"_s);
}

TEST_F(FrameTest, ShiftedDeletionStripsReferencesIntoTheDeletedCells) {
  // D9 adds B4, B5 and B6; D8 adds a SUM over column C to C7.
  test::SetReportCell(book_, 9, 4, u'B', u"=B4+B5+B6"_s);
  test::SetReportCell(book_, 8, 4, u'B', u"=SUM(C5:C6)+C7"_s);
  // Deleting B5 removes its term together with the operator in front of it, and B6 is renumbered
  // to B5.
  DeleteShiftedCells(book_, {5, 2, 5, 2}, ShiftDirection::Up);
  // B5 went; B6 moved up into its place. No "#REF!" is left behind.
  EXPECT_EQ(book_.formula(1, 9, 4), u"B4+B5"_s);
  // D8 refers only to column C, which the deletion in column B did not touch.
  EXPECT_EQ(book_.formula(1, 8, 4), u"SUM(C5:C6)+C7"_s);

  // C5:C6 is deleted to the left. The SUM over it is dropped whole with its "+", leaving C7.
  DeleteShiftedCells(book_, {5, 3, 6, 3}, ShiftDirection::Left);
  EXPECT_EQ(book_.formula(1, 8, 4), u"C7"_s);  // the SUM lay wholly inside
}

TEST_F(FrameTest, FillingCopiesTheFirstRowWithItsKindsAndMovedAddresses) {
  // D2 holds the numeric formula B2+C2; D3:D5 are cells without kind.
  test::SetReportCell(book_, 2, 4, u'B', u"=B2+C2"_s);
  // D2 is copied into D3:D5, with references moved by the row offset. D5 is three rows down, so
  // B2+C2 becomes B5+C5, while the id and address are D5's own.
  FillDefinitionCells(book_, {2, 4, 5, 4}, FillDirection::Down);
  EXPECT_EQ(book_.formula(1, 5, 4), u"B5+C5"_s);
  EXPECT_EQ(CellKindOf(CellAttributeAt(book_, 5, 4)), CellKind::NumberFormula);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 5, 4)), u"504"_s);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book_, 5, 4)), u"D5"_s);

  // Across a row, and clipped to the report area of four columns.
  book_.setNumber(1, 7, 2, 12.5);
  // B7 is filled across B7:I7 with its kind, but only D7 is checked to hold the copy; E7, beyond
  // the four report columns, stays empty.
  FillDefinitionCells(book_, {7, 2, 7, 9}, FillDirection::Right);
  EXPECT_EQ(book_.number(1, 7, 4), 12.5);
  EXPECT_EQ(CellKindOf(CellAttributeAt(book_, 7, 4)), CellKind::NumberInput);
  EXPECT_TRUE(book_.value(1, 7, 5).isEmpty());
}

// Several rows fill down even when the range is several columns wide, and a single row of several
// cells fills right. A single cell has no direction.
TEST(FillDirectionTest, RowsGoDownOneRowGoesRight) {
  EXPECT_EQ(FillDirectionOf({2, 2, 5, 4}), FillDirection::Down);
  EXPECT_EQ(FillDirectionOf({2, 2, 2, 4}), FillDirection::Right);
  EXPECT_EQ(FillDirectionOf({2, 2, 2, 2}), std::nullopt);
}

}  // namespace
}  // namespace kq
