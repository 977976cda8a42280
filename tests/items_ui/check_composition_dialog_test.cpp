// "设置审核公式" opened from the check list on the demo group's H001: a formula composed by
// picking cells is stored with the frame and listed; the calculation formulas are converted
// once; the coefficient keypad.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "items/check_formulas.h"
#include "items/column_letters.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"
#include "items/ui/check_list_dialog.h"
#include "items/ui/check_formula_dialog.h"
#include "items/ui/coefficient_dialog.h"
#include "window_fixture.h"

namespace kq {
namespace {

// Fixture for the check-formula composer tests. The members used below but not declared here
// (db(), context_, frame_, Line, calls(), messages_) come from test::ItemWindowTest, and its
// helpers read back what was stored rather than what the widgets show.
class CheckCompositionDialogTest : public test::ItemWindowTest {
 protected:
  // Loads H001's consolidated frame afresh from the database into a scratch Workbook and reads its
  // check formulas, so assertions see what was persisted and not the dialog's in-memory copy. A
  // failed load is recorded by EXPECT_EQ, but whatever the book yields is still returned.
  std::vector<CheckFormula> Stored() const {
    Workbook stored;
    EXPECT_EQ(LoadStoredFrame(db(), stored, "H001", ReportSide::Consolidated), FrameLoad::Loaded);
    return ReadCheckFormulas(stored);
  }
  // Turns a demo line label into the address of its cell through Line and CellAddress, so
  // expectations follow the demo layout instead of fixed addresses.
  QString At(const QString& label) const {
    const CellPos cell = Line(label);
    return CellAddress(cell.row, cell.col);
  }
  // Gathers the text of every recorded message in order, so one comparison checks both which
  // prompts appeared and their sequence.
  QStringList Messages() {
    QStringList texts;
    for (const auto& call : calls()) texts << call.text;
    return texts;
  }
};

// The composer is modal and opens when setAction is triggered, so its checks run from a zero-delay
// timer that fires inside the modal loop. Closing the composer at the end lets the trigger call
// below return.
TEST_F(CheckCompositionDialogTest, AFormulaComposedFromPickedCellsIsStoredAndListed) {
  CheckListDialog list(db(), context_, frame_);
  list.Populate();
  const CellPos cash = Line(demo::bs::kCash);
  const CellPos receivables = Line(demo::bs::kReceivables);
  QTimer::singleShot(0, [&] {
    auto* composer = qobject_cast<CheckFormulaDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->windowTitle(), "设置审核公式 [ 合并资产负债表 ]");
    // The demo frame starts with four stored check formulas, so the new one is expected at index 4
    // afterwards.
    EXPECT_EQ(composer->formulaList()->count(), 4);
    // Picking the label column, one left of the value, is refused, which yields the first expected
    // message about a non-numeric cell type.
    composer->PickCell(cash.row, cash.col - 1);  // the line's label
    composer->PickCell(cash.row, cash.col);
    composer->AddOperator(u'-');
    // With the earlier pick and '-', this builds the left side "JH(H001,cash) -
    // JH(H001,receivables)" that is checked after the dialog closes.
    composer->PickCell(receivables.row, receivables.col);
    composer->ActivateSide(CheckFormulaDialog::Side::Right);
    composer->rightBox()->setPlainText("0");
    composer->relationBox()->setCurrentIndex(composer->relationBox()->findText(">="));
    // Saving with an empty name is refused with the second expected message and stores nothing.
    composer->SaveClick();  // no name yet
    // The surrounding spaces are trimmed on save, so the stored name is "现金减应收".
    composer->nameEdit()->setText(" 现金减应收 ");
    composer->SaveClick();
    // After a successful save the composer switches from New to Edit mode on the entry just
    // stored.
    EXPECT_EQ(composer->mode(), CheckFormulaDialog::Mode::Edit);
    Screenshot(*composer, "check_formula_dialog.png");
    composer->close();
  });
  list.setAction()->trigger();

  // Built from the demo addresses: if cash were at C5 and receivables at C6, this would read
  // "JH(H001,C5) - JH(H001,C6)".
  const QString left = "JH(H001," + At(demo::bs::kCash) + ") - JH(H001," + At(demo::bs::kReceivables) + ")";
  // Only two messages are expected, because the successful save asks nothing.
  EXPECT_EQ(Messages(), (QStringList{"所选择的单元格类型为非数字类型，请选择正确的单元格！", "审核公式名称不能为空!   "}));
  const std::vector<CheckFormula> stored = Stored();
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[4], (CheckFormula{"现金减应收", left, ">=", "0"}));
  ASSERT_EQ(list.formulaList()->count(), 5);
  // The check list refreshes to show the new entry as "[ name ]" followed by its left side.
  EXPECT_TRUE(list.formulaList()->item(4)->text().startsWith("[ 现金减应收 ]JH(H001,")) << list.formulaList()->item(4)->text().toStdString();
}

TEST_F(CheckCompositionDialogTest, RefusalsKeepTheTextsAndNewAsksBeforeDroppingThem) {
  CheckFormulaDialog composer(db(), context_, OwnReport{"H001", "合并资产负债表", ReportSide::Consolidated}, frame_);
  composer.show();
  composer.nameEdit()->setText("括号");
  // A bare cell reference inside the parentheses is refused. The error names the position "(B5",
  // and the typed text stays in the box.
  composer.leftBox()->setPlainText("(B5+B6)*2");
  composer.rightBox()->setPlainText("0");
  composer.SaveClick();
  EXPECT_EQ(Messages(), QStringList{"审核公式左子式输入错误!   \n\r出错位置: '(B5'"});
  EXPECT_EQ(composer.leftBox()->toPlainText(), "(B5+B6)*2");

  // With JH(...) around the cell and XS(2) as the factor, this left side is accepted by the save
  // that New triggers below.
  composer.leftBox()->setPlainText("(JH(H001,B5)+B6)*XS(2)");
  // The queued yes answers the save prompt that New raises for unsaved text, so New stores the
  // entry before clearing the boxes.
  messages_->queueAnswer(true);
  composer.NewClick();
  EXPECT_EQ(Messages().last(), "是否保存当前设置?   ");
  // No relation was chosen, so the default "=" is stored.
  EXPECT_EQ(Stored().back(), (CheckFormula{"括号", "(JH(H001,B5)+B6)*XS(2)", "=", "0"}));
  EXPECT_TRUE(composer.leftBox()->toPlainText().isEmpty());
  EXPECT_EQ(composer.mode(), CheckFormulaDialog::Mode::New);

  composer.leftBox()->setPlainText("B5");
  composer.rightBox()->setPlainText("B6");
  // Cancelling the close prompt keeps the dialog open with its texts.
  messages_->queueCancel();
  composer.close();
  EXPECT_TRUE(composer.isVisible());
  EXPECT_EQ(Messages().last(), "是否保存审核公式设置?");
  // Answering no to the prompt on Escape discards B5/B6, so the stored count stays at the five
  // reached above.
  messages_->queueAnswer(false);
  composer.reject();  // Escape
  EXPECT_FALSE(composer.isVisible());
  EXPECT_EQ(Stored().size(), 5u);
}

TEST_F(CheckCompositionDialogTest, AChosenEntryIsOverwrittenOnlyWhenChangedAndConfirmed) {
  CheckFormulaDialog composer(db(), context_, OwnReport{"H001", "合并资产负债表", ReportSide::Consolidated}, frame_);
  composer.show();
  composer.SelectEntry(3);
  EXPECT_EQ(composer.mode(), CheckFormulaDialog::Mode::Edit);
  EXPECT_EQ(composer.relationBox()->currentText(), ">=");
  // Saving a chosen entry that is unchanged asks nothing and writes nothing.
  composer.SaveClick();
  EXPECT_TRUE(calls().empty());

  // The right side is stored as typed, spaces included, but the list shows it without them
  // (">=1").
  composer.rightBox()->setPlainText(" 1 ");
  messages_->queueAnswer(true);
  composer.SaveClick();
  EXPECT_EQ(Messages(), QStringList{"确定要保存当前修改吗?   "});
  EXPECT_EQ(Stored()[3].right, " 1 ");
  EXPECT_TRUE(composer.formulaList()->itemText(3).endsWith(">=1"));
  // Overwriting keeps the count at four, so no row is added.
  EXPECT_EQ(composer.formulaList()->count(), 4);
}

TEST_F(CheckCompositionDialogTest, RangesGatheredWithCtrlMakeOneTermAndAWholeColumnEndsIt) {
  CheckFormulaDialog composer(db(), context_, OwnReport{"H001", "合并资产负债表", ReportSide::Consolidated}, frame_);
  composer.show();
  Workbook& shown = composer.bookView()->book();
  const CellPos cash = Line(demo::bs::kCash);
  const CellPos receivables = Line(demo::bs::kReceivables);
  const CellPos inventory = Line(demo::bs::kInventory);
  // This starts from one selected cell. Each addSelection followed by PickSelection(true) then
  // extends the same JH term with " + " instead of starting a new term.
  shown.selectRange(cash.row, cash.col, cash.row, cash.col);
  shown.addSelection(CellRange::cell(receivables.row, receivables.col));
  composer.PickSelection(true);
  shown.addSelection(CellRange::cell(inventory.row, inventory.col));
  composer.PickSelection(true);
  const QString gathered = "JH(H001," + At(demo::bs::kCash) + " + " + At(demo::bs::kReceivables) + " + " +
                           At(demo::bs::kInventory) + ")";
  EXPECT_EQ(composer.leftBox()->toPlainText(), gathered);

  const int column = cash.col;
  // A range running from row 1 to MaxRow in one column is a whole column. Mixing it with single
  // cells in one formula is refused, and the earlier cell selections are dropped.
  shown.addSelection({1, column, shown.worksheet(1).MaxRow(), column});
  composer.PickSelection(true);
  EXPECT_EQ(Messages(), QStringList{"单个单元不能与整列单元同在一个审核公式里!   "});
  ASSERT_EQ(shown.SelectionCount(), 1);  // the column alone stays selected
  // Picked without gathering, the column becomes a term of its own, written as its column letters
  // followed by "1L".
  composer.PickSelection(false);
  // If ColumnLetters(column) gave "C", this would append " + JH(H001,C1L)" to the gathered text.
  const QString withColumn = gathered + " + JH(H001," + ColumnLetters(column) + "1L)";
  EXPECT_EQ(composer.leftBox()->toPlainText(), withColumn);

  // The first undo removes the column term and the second restores it, so undo toggles between the
  // last two texts instead of stepping further back.
  composer.UndoClick();
  EXPECT_EQ(composer.leftBox()->toPlainText(), gathered);
  composer.UndoClick();
  EXPECT_EQ(composer.leftBox()->toPlainText(), withColumn);
}

TEST_F(CheckCompositionDialogTest, CalculationFormulasAreConvertedOnce) {
  CheckFormulaDialog composer(db(), context_, OwnReport{"H001", "合并资产负债表", ReportSide::Consolidated}, frame_);
  composer.show();
  // The queued yes answers the conversion prompt; "转换成功" follows.
  messages_->queueAnswer(true);
  composer.ImportClick();
  EXPECT_EQ(Messages(), (QStringList{"是否将本表中的运算公式转换成审核公式？", "转换成功"}));
  // Import is disabled after one conversion, so the calculation formulas cannot be converted a
  // second time in this dialog.
  EXPECT_FALSE(composer.importAction()->isEnabled());
  const std::vector<CheckFormula> stored = Stored();
  const QString total = At(demo::bs::kTotalAssets);
  // A converted formula is named after the address of the cell its calculation fills, here the
  // total-assets cell.
  const auto converted = std::ranges::find(stored, total, &CheckFormula::name);
  ASSERT_NE(converted, stored.end());
  EXPECT_EQ(converted->left, "JH(H001," + total + ")");
  // The converted relation keeps a leading space, " =", unlike relations chosen in the dialog.
  EXPECT_EQ(converted->relation, " =");
  // The right side is the calculation rewritten as JH terms, possibly in parentheses, with no SUM
  // left in it.
  EXPECT_TRUE(converted->right.startsWith("JH(H001,") || converted->right.startsWith("(JH(H001,"))
      << converted->right.toStdString();
  EXPECT_FALSE(converted->right.contains("SUM")) << converted->right.toStdString();
  // The composer's list refreshes to every stored formula, old and converted.
  EXPECT_EQ(composer.formulaList()->count(), static_cast<int>(stored.size()));
}

// This test runs without the fixture, so it makes sure an application object exists before
// building a widget.
TEST(CoefficientDialog, KeypadAndTypedDigitsMakeTheCoefficient) {
  test::EnsureApplication();
  CoefficientDialog dialog;
  dialog.KeyClick(u'1');
  // Typed keys are filtered: 'a' and the trailing '-' are dropped, while '.' and '5' extend the
  // keypad's "1" to "1.5".
  QTest::keyClicks(dialog.coefficientEdit(), "a.5-");
  EXPECT_EQ(dialog.coefficientEdit()->text(), "1.5");
  dialog.OkClick();
  EXPECT_EQ(dialog.coefficient(), "1.5");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace kq
