// Minority-interest marks in the attribute records of a frame book: writing and clearing the
// mark, and the marks of the demo group's H001 listed and stored through its cell table.

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "calc/cell_attribute.h"
#include "demo/demo_faces.h"
#include "demo/demo_group.h"
#include "item_fixture.h"
#include "items/column_letters.h"
#include "items/item_context.h"
#include "items/minority_marks.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"

namespace kq {
namespace {

namespace bs = demo::bs;

// A record of `length` characters cycling through the digits, so that every position is
// told from its neighbours.
QString Record(int length) {
  // Digits start at 3 and wrap, so for example Record(4) gives "3456" and Record(12) gives
  // "345678901234".
  QString record;
  for (int i = 0; i < length; ++i) record += QChar(u'0' + (i + 3) % 10);
  return record;
}

// The name becomes the suffix of each instantiated test.
struct MarkCase {
  const char* name;
  QString record;
  QString expected;
};

class WithMinorityMarkTest : public ::testing::TestWithParam<MarkCase> {};

// The mark is a "1" at position 114, which is index 113. Shorter records are padded with spaces up
// to that position, any character already there is replaced, and anything after it is kept.
// Marking a marked record changes nothing.
TEST_P(WithMinorityMarkTest, SetsPosition114AndKeepsTheRest) {
  const QString marked = WithMinorityMark(GetParam().record);
  EXPECT_EQ(marked, GetParam().expected);
  EXPECT_TRUE(HasMinorityMark(marked));
  EXPECT_EQ(WithMinorityMark(marked), marked);
}

// Padding examples: a 105-character record gains 8 spaces before the "1", a 20-character one gains
// 93, and an empty record becomes 113 spaces and the "1".
INSTANTIATE_TEST_SUITE_P(
    Records, WithMinorityMarkTest,
    ::testing::Values(MarkCase{"Attribute105", Record(105), Record(105) + QString(8, u' ') + "1"},
                      MarkCase{"Short", Record(20), Record(20) + QString(93, u' ') + "1"},
                      MarkCase{"Empty", QString(), QString(113, u' ') + "1"},
                      MarkCase{"Unmarked114", Record(113) + " ", Record(113) + "1"},
                      MarkCase{"LongerKeepsTail", Record(113) + "x" + "TAIL", Record(113) + "1" + "TAIL"}),
    [](const auto& info) { return std::string(info.param.name); });

// The marked length is expected to equal kMarkedAttributeLength, with positions 106 to 113 blank.
TEST(WithMinorityMark, Gives114CharactersForA105CharacterRecord) {
  const QString marked = WithMinorityMark(Record(105));
  EXPECT_EQ(marked.size(), kMarkedAttributeLength);
  EXPECT_EQ(marked.mid(105, 8), QString(8, u' '));
}

// Clearing puts a space at position 114 and keeps the tail. Records of 113 characters or fewer
// have no position 114 and come back unchanged, not padded.
TEST(WithoutMinorityMark, BlanksOnlyPosition114) {
  const QString marked = Record(113) + "1" + "TAIL";
  const QString cleared = WithoutMinorityMark(marked);
  EXPECT_EQ(cleared, Record(113) + " " + "TAIL");
  EXPECT_FALSE(HasMinorityMark(cleared));
  for (const QString& unmarkable : {Record(105), Record(113), QString()}) {
    EXPECT_EQ(WithoutMinorityMark(unmarkable), unmarkable);
  }
}

// Each test loads H001's stored frame from a freshly created demo group, so the marks it checks
// are the demo's own.
class MinorityMarksTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (IsSkipped()) return;
    demo::DemoSummary summary;
    ASSERT_EQ(demo::CreateDemoGroup(db(), summary).error(), QString());
    ASSERT_EQ(LoadStoredFrame(db(), frame_, demo::kDemoConsolidatedReport, ReportSide::Consolidated),
              FrameLoad::Loaded);
  }

  CellPos Line(const QString& label) const { return face_.valueCell(label); }
  // The cell id is read from TBB_HCELL for H001 at the line's row and column, trimmed. An empty
  // string means no such cell.
  QString IdAt(const QString& label) const {
    QSqlQuery query(db());
    query.prepare("SELECT FHCELL_ID FROM TBB_HCELL WHERE FHBB_NO = 'H001' AND FHCELL_RNO = ? AND FHCELL_CNO = ?");
    query.addBindValue(Line(label).row);
    query.addBindValue(Line(label).col);
    return query.exec() && query.next() ? query.value(0).toString().trimmed() : QString();
  }
  // The attribute record of the line's value cell, as held in the loaded frame.
  QString RecordAt(const QString& label) const { return CellAttributeAt(frame_, Line(label).row, Line(label).col); }
  QStringList MarkedIds() const {
    QStringList ids;
    for (const MinorityCell& cell : MarkedMinorityCells(frame_)) ids << cell.id;
    return ids;
  }

  ScriptedMessages messages_;
  Workbook frame_;
  demo::ReportFace face_ = demo::BalanceSheetFace(QStringLiteral("合并资产负债表"));
};

// The demo marks exactly one cell, the minority-interest line. Its entry starts with that cell's
// address, column letters then row, followed by "=[".
TEST_P(MinorityMarksTest, ListsTheDemoMarkWithItsAddressAndHeadings) {
  const std::vector<MinorityCell> cells = MarkedMinorityCells(frame_);
  ASSERT_EQ(cells.size(), 1u);
  const CellPos cell = Line(bs::kMinorityInterest);
  EXPECT_EQ(cells[0].id, IdAt(bs::kMinorityInterest));
  EXPECT_TRUE(cells[0].entry.startsWith(ColumnLetters(cell.col) + QString::number(cell.row) + "=[")) << cells[0].entry.toStdString();
  EXPECT_TRUE(cells[0].entry.contains(bs::kMinorityInterest)) << cells[0].entry.toStdString();
}

TEST_P(MinorityMarksTest, StoresNewMarksAndClearsDroppedOnes) {
  const QString capitalBefore = RecordAt(bs::kCapital);
  const QString minorityBefore = RecordAt(bs::kMinorityInterest);
  const QString minority = IdAt(bs::kMinorityInterest);
  const QString capital = IdAt(bs::kCapital);
  const QString payables = IdAt(bs::kPayables);
  ASSERT_FALSE(capital.isEmpty());

  // The new list holds capital twice and an id that matches no cell, and the second list holds the
  // previously marked minority id. Only capital and payables end up marked, so duplicates collapse
  // and the unknown id is skipped.
  StoreMinorityMarks(db(), "H001", frame_, {capital, "99999", payables, capital}, {minority});

  QStringList marked = MarkedIds();
  marked.sort();
  QStringList expected{capital, payables};
  expected.sort();
  EXPECT_EQ(marked, expected);
  // Marking capital keeps its first 113 characters, padded with spaces if the record was shorter.
  EXPECT_EQ(RecordAt(bs::kCapital).left(113), capitalBefore.left(113).leftJustified(113));
  // Dropping the mark blanks position 114 only, leaving the rest of the minority record as it was.
  EXPECT_EQ(RecordAt(bs::kMinorityInterest), WithoutMinorityMark(minorityBefore));
  EXPECT_EQ(RecordAt(bs::kMinorityInterest).left(113), minorityBefore.left(113));
}

// Storing the same set of marks that is already there leaves the frame's modified flag false.
TEST_P(MinorityMarksTest, KeepsMarksOfIdsStillListed) {
  const QString minority = IdAt(bs::kMinorityInterest);
  frame_.setModified(false);
  StoreMinorityMarks(db(), "H001", frame_, {minority}, {minority});
  EXPECT_EQ(MarkedIds(), QStringList{minority});
  EXPECT_FALSE(frame_.Modified());
}

// In report "XXXX" no id resolves to a cell, so capital gains no mark and the minority mark is not
// cleared either.
TEST_P(MinorityMarksTest, LooksCellsUpInTheGivenReportOnly) {
  const QString capital = IdAt(bs::kCapital);
  StoreMinorityMarks(db(), "XXXX", frame_, {capital}, {IdAt(bs::kMinorityInterest)});
  EXPECT_EQ(MarkedIds(), QStringList{IdAt(bs::kMinorityInterest)});
}

KQ_INSTANTIATE_REPORT_DB_TEST(MinorityMarksTest);

}  // namespace
}  // namespace kq
