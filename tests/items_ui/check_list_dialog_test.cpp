// "审核公式列表" on the demo group's H001: the list and its explanations, typed formulas with
// their refusals, editing, deleting several entries, exporting and the address query, each
// change stored with the frame.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "items/check_formulas.h"
#include "items/ui/check_list_dialog.h"
#include "window_fixture.h"

namespace kq {
namespace {

// Fixture that builds a populated check list on the demo H001 frame before each test. Its helpers
// type into, select in and read back from that one dialog.
class CheckListDialogTest : public test::ItemWindowTest {
 protected:
  // Populate runs right after construction, so the list and the actions reflect the stored
  // formulas before any test body starts.
  void SetUp() override {
    ItemWindowTest::SetUp();
    dialog_ = std::make_unique<CheckListDialog>(db(), context_, frame_);
    dialog_->Populate();
  }

  QString At(const QString& label) const {
    const CellPos cell = Line(label);
    return CellAddress(cell.row, cell.col);
  }
  // The check formulas of the frame stored for `report`.
  std::vector<CheckFormula> Stored(const QString& report = "H001",
                                   ReportSide side = ReportSide::Consolidated) const {
    // A fresh Workbook on each call keeps these reads independent of the dialog's own frame.
    Workbook stored;
    EXPECT_EQ(LoadStoredFrame(db(), stored, report, side), FrameLoad::Loaded);
    return ReadCheckFormulas(stored);
  }
  // Fills only the name and formula edits; saving is left to the caller.
  void Type(const QString& name, const QString& formula) {
    dialog_->nameEdit()->setText(name);
    dialog_->formulaEdit()->setText(formula);
  }
  // Clears the selection first so only the given rows end up selected. Select mode adds each row
  // while making it current, so the last position given becomes the focused row.
  void Select(std::initializer_list<int> positions) {
    dialog_->formulaList()->clearSelection();
    for (const int position : positions) {
      dialog_->formulaList()->setCurrentRow(position, QItemSelectionModel::Select);
    }
  }
  QStringList Messages() {
    QStringList texts;
    for (const auto& call : calls()) texts << call.text;
    return texts;
  }

  // Owned by the fixture, so each test uses the dialog that SetUp populated and it lives for the
  // whole test.
  std::unique_ptr<CheckListDialog> dialog_;
};

TEST_F(CheckListDialogTest, ListsTheFormulasAndExplainsTheSelectedOne) {
  EXPECT_EQ(dialog_->windowTitle(), "审核公式列表  [ 合并资产负债表 ]");
  ASSERT_EQ(dialog_->formulaList()->count(), 4);
  EXPECT_EQ(dialog_->formulaList()->item(3)->text(),
            "[ 少数股东权益不为负 ]JH(H001," + At(demo::bs::kMinorityInterest) + ")>=0");
  // Delete stays disabled until a row is selected.
  EXPECT_FALSE(dialog_->deleteAction()->isEnabled());
  EXPECT_TRUE(dialog_->setAction()->isEnabled());
  EXPECT_TRUE(dialog_->setAction()->isVisible());

  Select({3});

  EXPECT_TRUE(dialog_->deleteAction()->isEnabled());
  // Selecting a row loads it into the edits and puts the dialog into editing that row.
  EXPECT_TRUE(dialog_->isEditing());
  EXPECT_EQ(dialog_->nameEdit()->text(), "少数股东权益不为负");
  EXPECT_EQ(dialog_->formulaEdit()->text(), "JH(H001," + At(demo::bs::kMinorityInterest) + ")>=0");
  const QString words = dialog_->explanationBox()->toPlainText();
  // The explanation replaces the report number with the report's name and the cell address with
  // its line label.
  EXPECT_TRUE(words.startsWith("审核公式左子式：JH(合并资产负债表,[少数股东权益]")) << words.toStdString();
  EXPECT_TRUE(words.endsWith("\n\n审核关系      ：大于等于\n\n审核公式右子式：0")) << words.toStdString();
  Screenshot(*dialog_, "check_list_dialog.png");
}

TEST_F(CheckListDialogTest, ATypedFormulaIsRefusedWithItsMessageOrStoredAsANewRow) {
  dialog_->EntryClick();
  // Three refusals follow in turn: a name already in use, the relation "=>" that is not
  // recognised, and a formula with no relation. None of them stores anything.
  Type("资产负债平衡", "JH(H001,C5)>=0");
  dialog_->SaveClick();
  Type("现金", "JH(H001,C5)=>0");
  dialog_->SaveClick();
  Type("现金", "JH(H001,C5)");
  dialog_->SaveClick();
  EXPECT_EQ(Messages(), (QStringList{"该审核公式名称已经存在!   ", "无效的审核关系, 请重新输入.   ",
                                     "审核公式录入不完整, 请重新输入.   "}));
  EXPECT_EQ(Stored().size(), 4u);
  EXPECT_EQ(dialog_->formulaEdit()->text(), "JH(H001,C5)");  // the typed text is kept

  // The name is trimmed, and the spaces inside the JH term and around the relation are removed
  // before the text is split into left side, relation and right side.
  Type(" 现金 ", "JH(H001, C5) >= 0");
  dialog_->SaveClick();

  const std::vector<CheckFormula> stored = Stored();
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[4], (CheckFormula{"现金", "JH(H001,C5)", ">=", "0"}));
  // The saved row becomes the only selection, and the dialog stays in editing on it.
  ASSERT_EQ(dialog_->formulaList()->selectedItems().size(), 1);
  EXPECT_EQ(dialog_->formulaList()->selectedItems()[0]->text(), "[ 现金 ]JH(H001,C5)>=0");
  EXPECT_TRUE(dialog_->isEditing());
}

TEST_F(CheckListDialogTest, EditingAsksBeforeOverwritingTheFocusedRow) {
  Select({3});
  dialog_->formulaEdit()->setText("JH(H001," + At(demo::bs::kMinorityInterest) + ")>1");
  // A no to the confirmation leaves the stored relation ">=" as it was. The second save, answered
  // yes, then writes ">" and "1".
  messages_->queueAnswer(false);
  dialog_->SaveClick();
  EXPECT_EQ(Stored()[3].relation, ">=");

  messages_->queueAnswer(true);
  dialog_->SaveClick();
  EXPECT_EQ(Messages(), (QStringList{"确定要保存当前修改吗?   ", "确定要保存当前修改吗?   "}));
  EXPECT_EQ(Stored()[3].right, "1");
  EXPECT_TRUE(dialog_->formulaList()->item(3)->text().endsWith(")>1"));
}

TEST_F(CheckListDialogTest, EntryOffersToKeepOnlyAFormulaNotStoredYet) {
  Select({0});
  // With no unsaved text, Entry clears the edits without asking.
  dialog_->EntryClick();
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(dialog_->formulaEdit()->text().isEmpty());
  EXPECT_FALSE(dialog_->isEditing());

  Type("新公式", "JH(H001,C5) < 100");
  // Yes to the save prompt stores the typed formula as a fifth row before the edits are cleared.
  messages_->queueAnswer(true);
  dialog_->EntryClick();
  EXPECT_EQ(Messages(), QStringList{"是否保存当前设置?   "});
  EXPECT_EQ(Stored().size(), 5u);
  EXPECT_TRUE(dialog_->nameEdit()->text().isEmpty());
}

TEST_F(CheckListDialogTest, DeletingTheFirstAndThirdOfFiveKeepsTheOthersInOrder) {
  // "1<2" contains no cell reference, yet it is stored, giving five rows to delete from.
  Type("第五", "1<2");
  dialog_->SaveClick();
  const std::vector<CheckFormula> before = Stored();
  ASSERT_EQ(before.size(), 5u);

  // Rows 0 and 2 are selected; after deletion the remaining rows 1, 3 and 4 move up in their
  // order.
  Select({0, 2});
  messages_->queueAnswer(true);
  dialog_->DeleteClick();

  EXPECT_EQ(Messages(), QStringList{"请确定是否要删除选定的审核公式.   "});
  const std::vector<CheckFormula> after = Stored();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0], before[1]);
  EXPECT_EQ(after[1], before[3]);
  EXPECT_EQ(after[2], before[4]);
  // The defined name 审核公式 holds the formula count as text and is kept in step with the stored
  // rows.
  EXPECT_EQ(frame_.definedNameValue("审核公式").toString(), "3");
  EXPECT_EQ(dialog_->formulaList()->count(), 3);
  EXPECT_FALSE(dialog_->isEditing());
  EXPECT_TRUE(dialog_->explanationBox()->toPlainText().isEmpty());
}

TEST_F(CheckListDialogTest, ExportAppendsToTheTxtFileEachTime) {
  QTemporaryDir dir;
  // One queued name has no extension and the other ends in ".Txt". Both exports land in
  // checks.Txt, so the extension is added when it is missing and the file is appended to, which
  // gives each line twice.
  messages_->queueFileName(dir.filePath("checks"));
  messages_->queueFileName(dir.filePath("checks.Txt"));
  dialog_->ExportClick();
  dialog_->ExportClick();
  EXPECT_EQ(Messages(), (QStringList{"公式导出成功！   ", "公式导出成功！   "}));
  QFile exported(dir.filePath("checks.Txt"));
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(exported.readAll());
  EXPECT_EQ(text.count("       H001    合并资产负债表审核公式\r\n"), 2);
  EXPECT_EQ(text.count("资产负债平衡   JH(H001,"), 2);
}

TEST_F(CheckListDialogTest, TheQueryExplainsAnAddressOfTheFrame) {
  dialog_->addressEdit()->setText(At(demo::bs::kCash));
  dialog_->QueryClick();
  EXPECT_TRUE(dialog_->meaningBox()->toPlainText().startsWith("[货币资金]\n["));
  // Row 0 does not exist, so "C0" is reported invalid. Blank input then clears the meaning box
  // instead of reporting an error.
  dialog_->addressEdit()->setText("C0");
  dialog_->QueryClick();
  EXPECT_EQ(dialog_->meaningBox()->toPlainText(), " 无效的输入项!");
  dialog_->addressEdit()->setText("  ");
  dialog_->QueryClick();
  EXPECT_TRUE(dialog_->meaningBox()->toPlainText().isEmpty());
}

TEST_F(CheckListDialogTest, ABaseFrameStoresItsFormulasWithTheBaseReport) {
  // Setting 报表种类 to "Q" makes the frame count as a base report, so after repopulating the dialog
  // works on base report 0001.
  frame_.setDefinedName("报表种类", "\"Q\"");
  dialog_->Populate();
  EXPECT_EQ(dialog_->ownReport().number, "0001");
  EXPECT_EQ(dialog_->windowTitle(), "审核公式列表  [ 资产负债表 ]");
  const size_t baseCount = Stored("0001", ReportSide::Base).size();

  Type("基本表", "1=1");
  dialog_->SaveClick();

  EXPECT_EQ(Stored("0001", ReportSide::Base).size(), 5u);
  // Shows that the five came from this save and not from a base frame that already held five.
  EXPECT_NE(baseCount, 5u);
  // H001's consolidated formulas are left alone and still number four.
  EXPECT_EQ(Stored().size(), 4u);
}

TEST_F(CheckListDialogTest, AnEmptyListHasNothingToPrintOrExport) {
  Select({0, 1, 2, 3});
  // No answer is queued for the delete prompt, yet the list ends empty. Messages().mid(1) skips
  // that prompt's text and checks only the two refusals.
  dialog_->DeleteClick();
  ASSERT_EQ(dialog_->formulaList()->count(), 0);
  dialog_->PrintClick();
  dialog_->ExportClick();
  EXPECT_EQ(Messages().mid(1), (QStringList{"当前报表无审核公式可供打印！   ", "当前报表无审核公式可供导出！   "}));
}

}  // namespace
}  // namespace kq
