// The definition editor's small dialogs shown offscreen on a frame of ten rows: the buttons
// clicked as a user would, questions answered through the message seam.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest/QTest>

#include "define/cell_names.h"
#include "define/print_titles.h"
#include "define/ui/cell_name_dialog.h"
#include "define/ui/cell_kind_dialog.h"
#include "define/ui/operation_mode_dialog.h"
#include "define/ui/cell_edit_dialogs.h"
#include "define/ui/formula_explanation_dialog.h"
#include "define/ui/print_titles_dialog.h"
#include "scripted_messages.h"
#include "ten_row_frame.h"
#include "ui_application.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;

// Every message these tests expect carries this caption; Texts checks it on each call.
const QString kCaption = u"提示:"_s;

// Dialogs are built directly on a ten-row frame in book_, without the editor, and questions are
// answered from messages_.
class EditorDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    test::BuildTenRowFrame(book_);
  }

  // A real mouse click, so a disabled button does not respond. A fatal assertion only leaves this
  // helper.
  static void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // A choice is picked as the keyboard would, whether its page is laid out yet or not.
  static void Choose(QRadioButton* button) {
    ASSERT_NE(button, nullptr);
    button->click();
  }

  // Returns the message texts in the order they were asked.
  std::vector<QString> Texts() {
    std::vector<QString> texts;
    for (const auto& call : messages_->calls()) {
      EXPECT_EQ(call.caption, kCaption);
      texts.push_back(call.text);
    }
    return texts;
  }

  Workbook book_;
  ScriptedMessages messages_;
};

TEST_F(EditorDialogsTest, CellTypeWalksThroughItsPagesToAFetchFormula) {
  CellKindDialog dialog(CellKind::Label, u"YYYY 年"_s, u"Y"_s);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), u"设置单元格类型"_s);
  // A label with a date macro opens on the period label; no formula page.
  EXPECT_TRUE(dialog.option(u"   表 样"_s)->isChecked());
  EXPECT_TRUE(dialog.option(u" 报表时期 "_s)->isChecked());
  EXPECT_FALSE(dialog.option(u" 文字公式"_s)->isVisible());
  EXPECT_TRUE(dialog.pages()->isTabVisible(1));
  EXPECT_FALSE(dialog.pages()->isTabVisible(2));

  // Choosing formula clears the period-label choice, and page 2 stays hidden until a number
  // formula is picked.
  Choose(dialog.option(u"   公 式"_s));
  EXPECT_FALSE(dialog.option(u" 报表时期 "_s)->isChecked());
  EXPECT_FALSE(dialog.option(u" 数字公式"_s)->isChecked());
  EXPECT_FALSE(dialog.pages()->isTabVisible(2));
  dialog.pages()->setCurrentIndex(1);
  Choose(dialog.option(u" 数字公式"_s));
  EXPECT_TRUE(dialog.pages()->isTabVisible(2));
  dialog.pages()->setCurrentIndex(2);
  // With a number formula chosen, the text fetch choice is hidden.
  EXPECT_FALSE(dialog.option(u"文字取数公式"_s)->isVisible());
  Choose(dialog.option(u"数字取数公式"_s));
  Click(dialog.okButton());
  // result() gives the chosen kind; QDialog::result() is called through the base class to read the
  // accept code.
  EXPECT_EQ(dialog.result(), CellKind::NumberFetch);
  EXPECT_EQ(dialog.QDialog::result(), QDialog::Accepted);
  EXPECT_TRUE(messages_->calls().empty());
}

TEST_F(EditorDialogsTest, CellTypeAsksForAMissingFormulaType) {
  CellKindDialog dialog(CellKind::NumberInput, {}, u"Y"_s);
  dialog.show();
  EXPECT_TRUE(dialog.option(u" 数字输入"_s)->isChecked());
  Choose(dialog.option(u"   公 式"_s));
  messages_->queueAnswer(true);  // set it again: the dialog stays
  Click(dialog.okButton());
  EXPECT_TRUE(dialog.isVisible());
  messages_->queueAnswer(false);  // give up: no change
  Click(dialog.okButton());
  EXPECT_FALSE(dialog.isVisible());
  // Giving up leaves result() empty; both questions had the same text.
  EXPECT_FALSE(dialog.result());
  EXPECT_EQ(Texts(), (std::vector<QString>(2, u"未设置公式类型, 该设置无效. 是否重新设置?   "_s)));
}

TEST_F(EditorDialogsTest, CellTypeGivesTheUnitLabelText) {
  CellKindDialog dialog(std::nullopt, {}, u"J"_s);
  dialog.show();
  // With no kind given, page 1 stays hidden until label is chosen.
  EXPECT_FALSE(dialog.pages()->isTabVisible(1));
  Choose(dialog.option(u"   表 样"_s));
  dialog.pages()->setCurrentIndex(1);
  Choose(dialog.option(u" 编制单位"_s));
  Click(dialog.okButton());
  EXPECT_EQ(dialog.result(), CellKind::Label);
  EXPECT_EQ(dialog.labelText(), u"编制单位:DW"_s);
}

TEST_F(EditorDialogsTest, CellNameSavesMovesAndRefusesDuplicates) {
  // 存货 is stored for B3, and the dialog opens on the selected B2.
  WriteCellName(book_, 3, 2, u"存货"_s);
  book_.selectRange(2, 2, 2, 2);
  QLabel status;
  CellNameDialog dialog(book_, &status);
  dialog.show();
  EXPECT_EQ(dialog.addressLabel()->text(), u"B2"_s);
  EXPECT_EQ(dialog.nameEdit()->text(), u""_s);
  EXPECT_EQ(dialog.nameEdit()->maxLength(), 32);

  // A duplicate (spaces ignored) is refused; OK stays on the cell without saving.
  dialog.nameEdit()->setText(u" 存货 "_s);
  messages_->queueAnswer(true);  // save to the report
  messages_->queueAnswer(true);  // set it again
  // Moving down first asks whether to save. The duplicate question answered Yes keeps the dialog
  // on row 2 with nothing saved.
  Click(dialog.downButton());
  EXPECT_EQ(dialog.row(), 2);
  EXPECT_EQ(CellNameAt(book_, 2, 2), u""_s);
  EXPECT_EQ(Texts(),
            (std::vector<QString>{u"是否将名称设置保存到报表？   "_s, u"重复的单元格名称, 是否重新设置？   "_s}));

  // A new name is saved before the move, shown in the status panel, and the next cell loads.
  dialog.askBox()->setChecked(false);
  dialog.nameEdit()->setText(u"现金"_s);
  Click(dialog.downButton());
  EXPECT_EQ(CellNameAt(book_, 2, 2), u"现金"_s);
  EXPECT_EQ(status.text(), u" 单元格名称: 现金"_s);
  EXPECT_EQ(dialog.row(), 3);
  // The workbook's current row follows the dialog's move.
  EXPECT_EQ(book_.Row(), 3);
  EXPECT_EQ(dialog.nameEdit()->text(), u"存货"_s);
  EXPECT_EQ(dialog.addressLabel()->text(), u"B3"_s);

  // Edges: the last row has no down arrow, column 1 no left arrow.
  book_.selectRange(10, 1, 10, 1);
  CellNameDialog corner(book_, nullptr);
  EXPECT_FALSE(corner.downButton()->isEnabled());
  EXPECT_FALSE(corner.leftButton()->isEnabled());
  EXPECT_TRUE(corner.upButton()->isEnabled());
  EXPECT_TRUE(corner.rightButton()->isEnabled());
}

TEST_F(EditorDialogsTest, CellNameExitDropsTheEdit) {
  book_.selectRange(4, 3, 4, 3);
  CellNameDialog dialog(book_, nullptr);
  dialog.show();
  dialog.nameEdit()->setText(u"应收"_s);
  // Exit discards the typed name without asking, so C4 keeps no name.
  Click(dialog.exitButton());
  EXPECT_EQ(CellNameAt(book_, 4, 3), u""_s);
  EXPECT_TRUE(messages_->calls().empty());
}

TEST_F(EditorDialogsTest, PrintTitleEndRowIsBoundedAndStored) {
  // The selection is checked again after OK; the dialog leaves it as B5:C6.
  book_.selectRange(5, 2, 6, 3);
  PrintTitlesDialog dialog(book_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), u"设置打印标题"_s);
  EXPECT_EQ(dialog.sizeLabel()->text(), u"(当前报表共10行4列)"_s);
  EXPECT_FALSE(dialog.breakGroup()->isVisible());  // the editor passes no category
  dialog.endRowEdit()->selectAll();
  QTest::keyClicks(dialog.endRowEdit(), u"25"_s);
  QTest::keyClicks(dialog.endRowEdit(), u"x"_s);  // not a digit: dropped
  // interpretText makes the spin box read its text at once, and the typed 25 comes out as 20, the
  // highest value it takes here.
  dialog.endRowSpin()->interpretText();
  EXPECT_EQ(dialog.endRowSpin()->value(), 20);
  // A row-break setting made before OK; with no category, the dialog clears it.
  book_.setDefinedName(u"行分页"_s, u"\"3\""_s);
  Click(dialog.okButton());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(PrintTitleEndRow(book_), 20);
  EXPECT_EQ(DefinedText(book_, u"行分页"_s), u""_s);
  EXPECT_EQ(book_.selection(0), (CellRange{5, 2, 6, 3}));
}

TEST_F(EditorDialogsTest, ManualPageBreaksAreCheckedForCategoryQ) {
  // The frame's size is given as defined names: 10 rows and 4 columns, with a column break at 2.
  book_.setDefinedName(u"报表行数"_s, u"\"10\""_s);
  book_.setDefinedName(u"报表列数"_s, u"\"4\""_s);
  book_.setDefinedName(u"列分页"_s, u"\"2\""_s);
  PrintTitlesDialog dialog(book_, u"Q"_s);
  dialog.show();
  ASSERT_TRUE(dialog.breakGroup()->isVisible());
  EXPECT_TRUE(dialog.breakGroup()->isChecked());
  EXPECT_EQ(dialog.columnBreaksEdit()->text(), u"2"_s);
  // 0 is below 1, 11 is past the ten rows, and 五 is not a number. Each is refused with the same
  // message, and the dialog stays open.
  for (const QString& bad : {u"0"_s, u"11"_s, u"五"_s}) {
    dialog.rowBreaksEdit()->setText(bad);
    Click(dialog.okButton());
    EXPECT_TRUE(dialog.isVisible()) << bad.toStdString();
  }
  EXPECT_EQ(Texts(), (std::vector<QString>(3, u"行分页参数中包含非法参数，请输入1~最大行之间的数值。"_s)));
  // Surrounding spaces are trimmed before the value is stored.
  dialog.rowBreaksEdit()->setText(u" 4,8 "_s);
  Click(dialog.okButton());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(DefinedText(book_, u"行分页"_s), u"4,8"_s);
  EXPECT_EQ(DefinedText(book_, u"列分页"_s), u"2"_s);
}

TEST_F(EditorDialogsTest, InsertShiftsCellsDownWithNewRecords) {
  // Inserting with shift down at B3:C3 puts new records 1005 and 1006 into B3 and C3. C3's record
  // 303 moves to C4 with its address rewritten.
  book_.selectRange(3, 2, 3, 3);
  CellInsertDialog dialog(book_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), u"插入"_s);
  EXPECT_EQ(dialog.option(1)->text(), u"活动单元格下移"_s);
  Choose(dialog.option(1));
  Click(dialog.okButton());
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 3, 2)), u"1005"_s);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 3, 3)), u"1006"_s);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 4, 3)), u"303"_s);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book_, 4, 3)), u"C4"_s);
}

TEST_F(EditorDialogsTest, DeletingWholeRowsKeepsEightRows) {
  // Deleting three whole rows out of ten would leave 7, below the minimum of 8, so the delete is
  // refused and the frame keeps 10 rows.
  book_.selectRange(2, 2, 4, 2);
  CellDeleteDialog dialog(book_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), u"删除"_s);
  Choose(dialog.option(2));  // 整行
  Click(dialog.okButton());
  EXPECT_EQ(Texts(), (std::vector<QString>{u"报表行数不能少于 8 行.   "_s}));
  EXPECT_EQ(book_.worksheet(1).MaxRow(), 10);

  // Deleting two rows leaves exactly 8, which is allowed after the queued Yes. The record from the
  // old row 4 in column A, 401, now sits in A2.
  book_.selectRange(2, 2, 3, 2);
  CellDeleteDialog two(book_);
  two.show();
  Choose(two.option(2));
  messages_->queueAnswer(true);
  Click(two.okButton());
  EXPECT_EQ(book_.worksheet(1).MaxRow(), 8);
  EXPECT_EQ(CellIdOf(CellAttributeAt(book_, 2, 1)), u"401"_s);
}

TEST_F(EditorDialogsTest, FormulaExplanationShowsFormulaAndWords) {
  // C10 gets a formula and a matching attribute record, so it explains as a number formula.
  book_.setEntry(1, 10, 3, u"=C8+C9"_s);
  book_.setText(kAttributeSheet, 10, 3, test::AttributeRecord(u"1003"_s, u'B', u"C10"_s));
  const ExplainContext context{book_, u"H999"_s, u"Y"_s, u""_s};
  FormulaExplanationDialog dialog(context, 10, 3, u"$C$10"_s);
  EXPECT_EQ(dialog.windowTitle(), u"公式说明"_s);
  EXPECT_EQ(dialog.addressField()->text(), u" C10"_s);
  EXPECT_EQ(dialog.kindField()->text(), CellKindCaption(CellKind::NumberFormula));
  const QString formula = dialog.formulaBox()->toPlainText();
  EXPECT_TRUE(formula.startsWith(u"C10"_s)) << formula.toStdString();
  // The address heads the formula box, with the formula on the next line.
  EXPECT_EQ(formula, u"C10 =\nC8+C9"_s);
  EXPECT_TRUE(dialog.explanationBox()->toPlainText().contains(u"行8"_s));
  EXPECT_FALSE(dialog.explanationBox()->toPlainText().contains(u"\n\n"_s));  // no padding lines

  // An input cell has nothing to explain.
  FormulaExplanationDialog input(context, 10, 2, u"B10"_s);
  EXPECT_TRUE(input.formulaBox()->toPlainText().isEmpty());
  EXPECT_TRUE(input.explanationBox()->toPlainText().isEmpty());
}

TEST_F(EditorDialogsTest, OperationModeAnswersByChoiceAndButton) {
  struct Case {
    std::optional<OperationModeDialog::Mode> chosen;
    bool ok;
    OperationModeDialog::Mode expected;
  };
  // OK with a choice returns that choice; OK with no choice, or Cancel with any choice, gives
  // Cancelled.
  const Case cases[] = {
      {OperationModeDialog::ChangeExisting, true, OperationModeDialog::ChangeExisting},
      {OperationModeDialog::SetMissing, true, OperationModeDialog::SetMissing},
      {std::nullopt, true, OperationModeDialog::Cancelled},
      {OperationModeDialog::SetMissing, false, OperationModeDialog::Cancelled},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh dialog, so one case's choice cannot carry into the next.
    OperationModeDialog dialog(u"B2:C4"_s, 2, 4);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"操作方式"_s);
    if (c.chosen) Choose(dialog.option(*c.chosen));
    Click(c.ok ? dialog.okButton() : dialog.cancelButton());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.mode(), c.expected);
  }
}

}  // namespace
}  // namespace kq
