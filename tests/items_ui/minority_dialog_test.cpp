// "选择少数股东项目" on the demo group's H001: the marks listed on opening, cells added through
// the elimination cell chooser, deleted, and the marks written into the editor's book only
// when the user agrees on leaving.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "calc/cell_attribute.h"
#include "demo/demo_faces.h"
#include "items/minority_marks.h"
#include "items/ui/minority_items_dialog.h"
#include "sheet/ui/workbook_view.h"
#include "vouchers/ui/elimination_cell_chooser.h"
#include "window_fixture.h"

namespace kq {
namespace {

namespace bs = demo::bs;

// Opens the minority dialog on H001 over the fixture's loaded frame.
class MinorityDialogTest : public test::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    // The modified flag is cleared after loading, so a test can tell whether the dialog wrote into
    // the frame.
    frame_.setModified(false);
  }

  // Opens the dialog as the editor shows it.
  std::unique_ptr<MinorityItemsDialog> Open() {
    auto dialog = std::make_unique<MinorityItemsDialog>(db(), "H001", frame_);
    // The dialog is shown modeless and events are processed, so its list is filled before the test
    // reads it.
    dialog->show();
    QApplication::processEvents();
    return dialog;
  }

  QStringList Entries(const MinorityItemsDialog& dialog) const {
    QStringList entries;
    for (int row = 0; row < dialog.cellList()->count(); ++row) entries << dialog.cellList()->item(row)->text();
    return entries;
  }
  // The ids of the cells the frame marks, sorted so that comparisons ignore order.
  QStringList MarkedIds() const {
    QStringList ids;
    for (const MinorityCell& cell : MarkedMinorityCells(frame_)) ids << cell.id;
    ids.sort();
    return ids;
  }
  static QStringList Sorted(QStringList ids) {
    ids.sort();
    return ids;
  }

  // The next elimination cell chooser selects `cell` and chooses it (a refusal leaves it open;
  // it is then cancelled). The text it offered is kept in chosenText_.
  void AnswerSelectItem(const CellPos& cell) {
    // The zero-delay timer fires inside the modal loop that AddClick opens, so activeModalWidget
    // is then the elimination cell chooser.
    QTimer::singleShot(0, [this, cell] {
      auto* chooser = qobject_cast<EliminationCellChooser*>(QApplication::activeModalWidget());
      ASSERT_NE(chooser, nullptr);
      chooser->view()->moveTo(cell.row, cell.col);
      chooser->choose();
      // pick() may be null after a refusal; chosenText_ changes only when a pick exists, so it
      // keeps its previous value otherwise.
      if (chooser->pick()) chosenText_ = chooser->pick()->text;
      // A refused choice leaves the chooser visible; rejecting it ends its modal loop, so AddClick
      // returns.
      if (chooser->isVisible()) chooser->reject();
    });
  }
  void Add(MinorityItemsDialog& dialog, const QString& label) {
    AnswerSelectItem(Line(label));
    dialog.AddClick();
  }
  void Select(MinorityItemsDialog& dialog, int row) {
    dialog.cellList()->setCurrentRow(row);
    ASSERT_EQ(dialog.cellList()->selectedItems().size(), 1);
  }

  QString chosenText_;
};

TEST_F(MinorityDialogTest, ListsTheMarkedCellsAndLeavesUnchangedWithoutAsking) {
  auto dialog = Open();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("选择少数股东项目"));
  // In the demo group only the minority interest cell is marked.
  ASSERT_EQ(dialog->cellIds(), QStringList{IdAt(Line(bs::kMinorityInterest))});
  ASSERT_EQ(dialog->cellList()->count(), 1);
  EXPECT_EQ(dialog->cellList()->item(0)->text(), MarkedMinorityCells(frame_).front().entry);
  Screenshot(*dialog, "minority_items.png");

  // Leaving an unchanged list asks nothing, hides the dialog and leaves the frame unmodified.
  dialog->ExitClick();
  EXPECT_TRUE(calls().empty());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(frame_.Modified());
}

TEST_F(MinorityDialogTest, FrameWithoutMarksShowsAnEmptyList) {
  // StoreMinorityMarks is given an empty first list and the minority interest id; after that the
  // dialog lists nothing.
  StoreMinorityMarks(db(), "H001", frame_, {}, {IdAt(Line(bs::kMinorityInterest))});
  auto dialog = Open();
  EXPECT_EQ(dialog->cellList()->count(), 0);
  dialog->close();
  EXPECT_TRUE(calls().empty());
}

TEST_F(MinorityDialogTest, AddedCellListedTwiceIsMarkedOnceOnSaving) {
  auto dialog = Open();
  Add(*dialog, bs::kCapital);
  Add(*dialog, bs::kCapital);
  const QString capital = IdAt(Line(bs::kCapital));
  const QString minority = IdAt(Line(bs::kMinorityInterest));
  ASSERT_EQ(dialog->cellIds(), QStringList({minority, capital, capital}));
  EXPECT_EQ(Entries(*dialog).mid(1), QStringList({chosenText_, chosenText_}));
  EXPECT_TRUE(chosenText_.contains(bs::kCapital)) << chosenText_.toStdString();
  EXPECT_TRUE(dialog->modified());

  // The queued answer true accepts the OkCancel prompt that leaving raises.
  messages_.sink().queueAnswer(true);
  dialog->ExitClick();
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].kind, MessageKind::OkCancel);
  EXPECT_EQ(calls()[0].caption, QStringLiteral("提示！"));
  EXPECT_EQ(calls()[0].text, QStringLiteral("是否保存当前设置？"));
  EXPECT_EQ(MarkedIds(), Sorted({minority, capital}));
  EXPECT_TRUE(frame_.Modified());

  // Reopened, the chooser's text and the listed entry are the same.
  auto reopened = Open();
  EXPECT_TRUE(Entries(*reopened).contains(chosenText_));
  EXPECT_EQ(Sorted(reopened->cellIds()), Sorted({minority, capital}));
}

// One way of answering the save prompt on leaving, and whether the minority interest cell should
// still be marked afterwards.
struct LeaveCase {
  const char* name;
  bool answer;
  bool minorityStillMarked;
};

class MinorityDeleteTest : public MinorityDialogTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(MinorityDeleteTest, DeletedCellIsUnmarkedOnlyWhenSaved) {
  // The minority interest cell's attribute text is kept, so it can be compared with the text after
  // leaving.
  const QString record = CellAttributeAt(frame_, Line(bs::kMinorityInterest).row, Line(bs::kMinorityInterest).col);
  auto dialog = Open();
  Add(*dialog, bs::kPayables);
  // Row 0 is the minority interest entry that was listed on opening; deleting it leaves only the
  // added payables cell.
  Select(*dialog, 0);
  dialog->DeleteClick();
  EXPECT_EQ(dialog->cellIds(), QStringList{IdAt(Line(bs::kPayables))});
  EXPECT_EQ(Entries(*dialog), QStringList{chosenText_});

  messages_.sink().queueAnswer(GetParam().answer);
  // close() raises the same save prompt as ExitClick.
  dialog->close();
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].text, QStringLiteral("是否保存当前设置？"));
  // With either answer, the dialog is no longer modified after the prompt.
  EXPECT_FALSE(dialog->modified());
  const QString after = CellAttributeAt(frame_, Line(bs::kMinorityInterest).row, Line(bs::kMinorityInterest).col);
  EXPECT_EQ(HasMinorityMark(after), GetParam().minorityStillMarked);
  // Whatever the answer, the first 113 characters of the attribute stay the same.
  EXPECT_EQ(after.left(113), record.left(113));
  // Payables is marked, the minority mark is removed and the frame is flagged modified only when
  // the answer is OK.
  EXPECT_EQ(MarkedIds().contains(IdAt(Line(bs::kPayables))), GetParam().answer);
  EXPECT_EQ(frame_.Modified(), GetParam().answer);
}

// The instances are named after each case's name field, "Ok" and "Cancel".
INSTANTIATE_TEST_SUITE_P(Answers, MinorityDeleteTest,
                         ::testing::Values(LeaveCase{"Ok", true, false}, LeaveCase{"Cancel", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinorityDialogTest, DeleteWithoutSelectionTellsTheUser) {
  auto dialog = Open();
  dialog->DeleteClick();
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].kind, MessageKind::Info);
  EXPECT_EQ(calls()[0].caption, QStringLiteral("提示！"));
  EXPECT_EQ(calls()[0].text, QStringLiteral("请选择单元项！"));
  EXPECT_EQ(dialog->cellList()->count(), 1);
  EXPECT_FALSE(dialog->modified());
}

TEST_F(MinorityDialogTest, CellsTheChooserRefusesAreNotAdded) {
  auto dialog = Open();
  // Cash is not an elimination item, so the chooser refuses it and AnswerSelectItem then cancels
  // the chooser; nothing is added.
  Add(*dialog, bs::kCash);  // a plain consolidation item
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls().back().text, QStringLiteral("您所选的并非抵销单元，请重新选择！"));
  EXPECT_EQ(dialog->cellList()->count(), 1);
  EXPECT_FALSE(dialog->modified());
}

TEST_F(MinorityDialogTest, ReportWithoutEliminationItemsAddsNothing) {
  // With every H001 mode set to "0", AddClick reports this one message and adds nothing.
  test::Sql(db(), "UPDATE TBB_ITEM SET FITEM_DXFS = '0' WHERE FHBB_NO = 'H001'");
  auto dialog = Open();
  dialog->AddClick();
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].text, QStringLiteral("您所选的合并报表没有合并抵销项目！"));
  EXPECT_EQ(dialog->cellList()->count(), 1);
  EXPECT_FALSE(dialog->modified());
}

}  // namespace
}  // namespace kq
