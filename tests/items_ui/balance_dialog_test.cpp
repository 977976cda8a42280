// "设置平衡公式" on the demo group's H001: marked elimination cells, picking terms, saving,
// editing, deleting, exporting, and the editor's book stored after every change.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "demo/demo_frames.h"
#include "items/balance_formulas.h"
#include "items/ui/balance_formulas_dialog.h"
#include "sheet/ui/workbook_view.h"
#include "window_fixture.h"

namespace kq {
namespace {

using demo::bs::kCash;
using demo::bs::kOtherPayables;
using demo::bs::kPayables;
using demo::bs::kReceivables;

// The dialog works on the fixture's database, context and frame, and Open must succeed before any
// test drives it.
class BalanceDialogTest : public test::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    dialog_ = std::make_unique<BalanceFormulasDialog>(db(), context_, frame_);
    ASSERT_TRUE(dialog_->Open());
  }

  // A term is BLN(...) around the database cell id of the line's value cell.
  QString Term(const QString& label) const { return "BLN(" + IdAt(Line(label)) + ")"; }
  // Picking passes the line's row and column, standing in for a click on that cell of the shown
  // book.
  void Pick(const QString& label) { dialog_->PickCell(Line(label).row, Line(label).col); }
  void Type(const QString& left, const QString& right) {
    dialog_->leftBox()->setPlainText(left);
    dialog_->rightBox()->setPlainText(right);
  }
  // The formulas of the frame stored in the database.
  std::vector<BalanceFormula> Stored() const {
    Workbook stored;
    EXPECT_EQ(LoadStoredFrame(db(), stored, "H001", ReportSide::Consolidated), FrameLoad::Loaded);
    return ReadBalanceFormulas(stored);
  }
  // The texts of every message recorded by the scripted messages, in the order they were shown.
  QStringList Messages() {
    QStringList texts;
    for (const auto& call : calls()) texts << call.text;
    return texts;
  }

  std::unique_ptr<BalanceFormulasDialog> dialog_;
};

// The demo stores three formulas. Elimination cells show fill pattern 2 and a "√", while cash, a
// plain item, has pattern 0. The dialog opens in New mode.
TEST_F(BalanceDialogTest, OpensWithTheStoredFormulasAndOnlyEliminationCellsMarked) {
  ASSERT_EQ(dialog_->formulaList()->count(), 3);
  EXPECT_EQ(dialog_->formulaList()->itemText(0), Term(kReceivables) + " = " + Term(kPayables));
  const Workbook& shown = dialog_->bookView()->book();
  EXPECT_EQ(shown.format(1, Line(kReceivables).row, Line(kReceivables).col).fill.pattern, 2);
  EXPECT_EQ(shown.value(1, Line(kReceivables).row, Line(kReceivables).col).toString(), "√");
  EXPECT_EQ(shown.format(1, Line(kCash).row, Line(kCash).col).fill.pattern, 0);
  EXPECT_EQ(dialog_->mode(), BalanceFormulasDialog::Mode::New);
  Screenshot(*dialog_, "balance_formulas_dialog.png");
}

// Picks are joined by " + " unless a sign was added just before the pick. Picking cash, a
// non-elimination cell, raises a message and adds nothing.
TEST_F(BalanceDialogTest, PickedTermsJoinWithPlusOrTheTypedSignAndPlainCellsAreRefused) {
  Pick(kReceivables);
  Pick(kOtherPayables);
  dialog_->AddSign(u'-');
  Pick(kPayables);
  EXPECT_EQ(dialog_->leftBox()->toPlainText(), Term(kReceivables) + " + " + Term(kOtherPayables) + " - " + Term(kPayables));

  Pick(kCash);
  EXPECT_EQ(Messages(), QStringList{"只能选择带有绿色底纹的抵消项目单元.   "});
  EXPECT_FALSE(dialog_->leftBox()->toPlainText().contains(Term(kCash)));

  // Once the right side is active, only its clear button is enabled, and a sign typed on the
  // still-empty right side is dropped.
  dialog_->ActivateSide(BalanceFormulasDialog::Side::Right);
  EXPECT_FALSE(dialog_->clearLeftButton()->isEnabled());
  EXPECT_TRUE(dialog_->clearRightButton()->isEnabled());
  dialog_->AddSign(u'+');  // an empty side takes no sign
  Pick(kPayables);
  EXPECT_EQ(dialog_->rightBox()->toPlainText(), Term(kPayables));
}

// An empty left side, a whitespace-only right side, and a duplicate that differs only by spaces
// and CRLF are each refused, and the count stays 3. The accepted formula is stored with its spaces
// removed, selected in the list, and switches the dialog to Edit.
TEST_F(BalanceDialogTest, SavingRefusesEmptySidesAndDuplicatesAndStoresANewFormula) {
  Type("", "x");
  dialog_->SaveClick();
  Type("x", " ");
  dialog_->SaveClick();
  Type(Term(kReceivables) + " \r\n", " " + Term(kPayables));
  dialog_->SaveClick();
  EXPECT_EQ(Messages(), (QStringList{"平衡公式左子式不能为空!   ", "平衡公式右子式不能为空!   ", "平衡公式已经存在!   "}));
  EXPECT_EQ(Stored().size(), 3u);

  Type(Term(kReceivables) + " + " + Term(kOtherPayables), Term(kPayables));
  dialog_->SaveClick();

  const std::vector<BalanceFormula> stored = Stored();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[3].left, Term(kReceivables) + "+" + Term(kOtherPayables));
  EXPECT_EQ(dialog_->formulaList()->currentText(), stored[3].left + "=" + stored[3].right);
  EXPECT_EQ(dialog_->mode(), BalanceFormulasDialog::Mode::Edit);
  EXPECT_TRUE(dialog_->explanationBox()->toPlainText().startsWith("平衡公式左子式: 抵消项目( [应收账款]"));
}

// With entry 1 selected, answering no keeps the stored right side and answering yes writes it. A
// third save with nothing changed asks nothing, so only two calls are recorded.
TEST_F(BalanceDialogTest, EditingAsksBeforeOverwritingTheSelectedFormula) {
  dialog_->SelectEntry(1);
  EXPECT_EQ(dialog_->leftBox()->toPlainText(), Term(demo::bs::kOtherReceivables));
  messages_->queueAnswer(false);
  dialog_->rightBox()->setPlainText(Term(kPayables));
  dialog_->SaveClick();
  EXPECT_EQ(Stored()[1].right, Term(kOtherPayables));

  messages_->queueAnswer(true);
  dialog_->SaveClick();
  EXPECT_EQ(Messages(), (QStringList{"确定要保存当前修改吗?   ", "确定要保存当前修改吗?   "}));
  EXPECT_EQ(Stored()[1].right, Term(kPayables));
  EXPECT_EQ(dialog_->formulaList()->itemText(1), Term(demo::bs::kOtherReceivables) + "=" + Term(kPayables));

  dialog_->SaveClick();  // nothing changed since: no question
  EXPECT_EQ(calls().size(), 2u);
}

// Answering yes saves the typed formula (now 4 stored), then clears both sides, deselects the list
// and reactivates the left side. Typing the same formula again and pressing New meets the
// duplicate refusal, and nothing more is stored.
TEST_F(BalanceDialogTest, NewOffersToKeepTheTypedFormulaAndStartsEmpty) {
  Type(Term(kPayables), Term(kReceivables));
  messages_->queueAnswer(true);
  dialog_->NewClick();
  EXPECT_EQ(Messages(), QStringList{"是否保存当前设置?   "});
  EXPECT_EQ(Stored().size(), 4u);
  EXPECT_EQ(dialog_->formulaList()->currentIndex(), -1);
  EXPECT_TRUE(dialog_->leftBox()->toPlainText().isEmpty());
  EXPECT_EQ(dialog_->activeSide(), BalanceFormulasDialog::Side::Left);

  Type(Term(kPayables), Term(kReceivables));
  dialog_->NewClick();
  EXPECT_EQ(Messages().last(), "平衡公式已经存在!   ");
  EXPECT_EQ(Stored().size(), 4u);
}

// Deleting in New mode raises no message at all. Deleting entry 1 of 3 after confirming moves the
// old third formula into second place in the stored frame, and the dialog returns to New.
TEST_F(BalanceDialogTest, DeletingTheSecondOfThreeMovesTheThirdUpInTheStoredFrame) {
  const std::vector<BalanceFormula> before = Stored();
  dialog_->DeleteClick();  // new mode: nothing to delete
  EXPECT_TRUE(calls().empty());

  dialog_->SelectEntry(1);
  messages_->queueAnswer(true);
  dialog_->DeleteClick();

  EXPECT_EQ(Messages(), QStringList{"请确定是否删除当前平衡公式.   "});
  const std::vector<BalanceFormula> after = Stored();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].left, before[2].left);
  EXPECT_EQ(dialog_->formulaList()->count(), 2);
  EXPECT_EQ(dialog_->mode(), BalanceFormulasDialog::Mode::New);
}

// Two exports to one path leave the heading and the first formula's line there twice each. That
// line is the number followed by the left and right terms without "=". Printing the demo's
// formulas takes one page.
TEST_F(BalanceDialogTest, ExportAppendsTheListingEachTimeAndPrintingMakesAPage) {
  QTemporaryDir dir;
  const QString path = dir.filePath("balance.txt");
  messages_->queueFileName(path);
  messages_->queueFileName(path);
  dialog_->ExportClick();
  dialog_->ExportClick();
  EXPECT_EQ(Messages(), (QStringList{"平衡公式导出成功！   ", "平衡公式导出成功！   "}));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_EQ(text.count("       H001    合并资产负债表平衡公式\r\n"), 2);
  EXPECT_EQ(text.count("1    " + Term(kReceivables) + Term(kPayables) + "\r\n"), 2);

  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("balance.pdf"));
  EXPECT_EQ(dialog_->PrintFormulas(printer), 1);
}

// After all three formulas are deleted, the frame's "平衡公式" name holds "0". The mid(3) skips the
// three messages the deletions raised.
TEST_F(BalanceDialogTest, AnEmptyListHasNothingToPrintOrExport) {
  for (int i = 0; i < 3; ++i) {
    dialog_->SelectEntry(0);
    dialog_->DeleteClick();
  }
  ASSERT_EQ(dialog_->formulaList()->count(), 0);
  EXPECT_EQ(frame_.definedNameValue("平衡公式").toString(), "0");
  dialog_->PrintClick();
  dialog_->ExportClick();
  EXPECT_EQ(Messages().mid(3), (QStringList{"当前报表无平衡公式可供打印！   ", "当前报表无平衡公式可供导出！   "}));
}

// The dialog is reset first so that the one EditBalanceFormulas opens is the only modal. The
// single-shot timer closes it once the event loop runs, and the frame's modified flag must still
// be true afterwards.
TEST_F(BalanceDialogTest, TheEditorsModifiedFlagIsKeptAcrossTheDialog) {
  dialog_.reset();
  frame_.setModified(true);
  QTimer::singleShot(0, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  EditBalanceFormulas(db(), "H001", frame_, nullptr);
  EXPECT_TRUE(frame_.Modified());
}

}  // namespace
}  // namespace kq
