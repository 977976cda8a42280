/*
 * Tests the voucher editor on the demo group through EditorTest: opening and holding vouchers,
 * entering lines by keyboard and pickers, refusing invalid or unbalanced vouchers, read-only
 * vouchers held elsewhere, deleting vouchers and lines, and print preview. Held reads FPZ_USED in
 * TBB_DXPZ, where 1 means the voucher is held and 0 that it is released. HoldElsewhere claims a
 * voucher on a separate connection, so this editor must open that voucher read-only. Messages are
 * scripted: every question is answered by queueAnswer before the call that asks it, and the texts
 * shown are compared afterwards.
 */
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <QToolButton>

#include "editor_fixture.h"
#include "print/ui/print_preview_dialog.h"

namespace kq::test {
namespace {

// Texts of every scripted message in the order shown, so a whole sequence can be compared at once.
QStringList MessageTexts(const ScriptedMessageSink& sink) {
  QStringList texts;
  for (const auto& call : sink.calls()) texts << call.text;
  return texts;
}

TEST_F(EditorTest, OpensOnTheNewestVoucherAndHoldsIt) {
  const QStringList numbers = Numbers();
  auto editor = OpenEditor();
  EXPECT_EQ(editor->windowTitle(), "设置抵销凭证");
  // Numbers sorts ascending, so the editor opens on the highest number and marks it held; closing
  // the editor releases it.
  EXPECT_EQ(editor->currentVoucher(), numbers.last());
  EXPECT_FALSE(editor->isReadOnly());
  EXPECT_TRUE(editor->navigator()->isVisible());
  EXPECT_EQ(Held(numbers.last()), 1);
  // Status field 0 gives the voucher count, field 1 the voucher's period and field 4 the
  // debit-credit difference.
  EXPECT_EQ(editor->statusText(0), "凭证总数：" + QString::number(numbers.size()));
  EXPECT_EQ(editor->statusText(1), "当前凭证时间：2025年12月");
  EXPECT_EQ(editor->statusText(4), "差额：0.00");
  EXPECT_TRUE(editor->button("importTemplateButton")->isEnabled());
  EXPECT_TRUE(editor->button("holdingRatiosButton")->isEnabled());
  EXPECT_TRUE(editor->close());
  EXPECT_EQ(Held(numbers.last()), 0);
}

TEST_F(EditorTest, ABalancedVoucherEnteredByKeyboardIsSavedAndFoundAgain) {
  const QStringList before = Numbers();
  auto editor = OpenEditor();
  editor->NewVoucher();
  // 新 names the unsaved new voucher until its first line is posted.
  EXPECT_EQ(editor->currentVoucher(), "新");
  editor->descriptionField()->setText(QStringLiteral("内部销售抵销"));
  // EnterLine queues the report, unit and item picks and types the amount; the line is still
  // pending.
  EnterLine(*editor, true, 0, "1200.5");
  QTest::keyClick(CurrentInput(*editor), Qt::Key_Return);  // posts the line, appends the next
  const QString number = editor->currentVoucher();
  // The number is 2512 followed by a three-digit sequence one past the stored 2512 vouchers; with
  // four already stored it would be 2512005.
  EXPECT_EQ(number, "2512" + QString::number(before.filter("2512").size() + 1).rightJustified(3, '0'));
  ASSERT_EQ(editor->lines()->lineCount(), 2);
  editor->CancelLine();  // the appended empty line
  // The credit amount equals the debit amount, written with a trailing zero, so the voucher
  // balances.
  EnterLine(*editor, false, 1, "1200.50");
  ASSERT_TRUE(editor->PostLine());
  EXPECT_EQ(editor->statusText(2), "借方合计：1,200.50");
  EXPECT_EQ(editor->statusText(4), "差额：0.00");

  // Leaving a balanced voucher releases it; choosing it again reloads both lines, the amount
  // formatted with grouping, and the description.
  editor->PreviousVoucher();
  EXPECT_NE(editor->currentVoucher(), number);
  EXPECT_EQ(Held(number), 0);  // left balanced: released
  editor->ChooseVoucher(number);
  EXPECT_EQ(editor->currentVoucher(), number);
  ASSERT_EQ(editor->lines()->lineCount(), 2);
  EXPECT_EQ(editor->lines()->line(1).direction, "2");
  EXPECT_EQ(editor->lines()->line(1).item, items_[1]);
  EXPECT_EQ(editor->lines()->data(editor->lines()->index(0, kColAmount), Qt::DisplayRole).toString(), "1,200.50");
  EXPECT_EQ(editor->descriptionField()->text(), "内部销售抵销");
  // No message was shown during the whole round trip.
  EXPECT_TRUE(MessageTexts(messages_.sink()).isEmpty()) << MessageTexts(messages_.sink()).join('|').toStdString();

  editor->PrintPreview();
  // Title, description and number, headings, two lines, the totals, a gap, the signatures.
  ASSERT_EQ(editor->printedRows.size(), 10u);
  EXPECT_EQ(editor->printedRows[1][0], "抵销凭证");
  // Rows count from 0: row 1 is the title, row 2 holds the bracketed number in column 6, row 5 is
  // the credit line, rows 6 and 7 are the totals, and row 9 the signatures.
  EXPECT_EQ(editor->printedRows[2][5], "[" + number + "]");
  EXPECT_EQ(editor->printedRows[5][0], "贷");
  EXPECT_EQ(editor->printedRows[5][4], "1,200.50");
  EXPECT_EQ(editor->printedRows[6].mid(3, 2), (QStringList{"借方合计：", "1,200.50"}));
  EXPECT_EQ(editor->printedRows[7].mid(3, 2), (QStringList{"贷方合计：", "1,200.50"}));
  EXPECT_EQ(editor->printedRows[9], (QStringList{"制单：", "", "审核：", "", "记账：", ""}));
  // The print titles repeat row 1, columns A to V, on every printed page.
  EXPECT_EQ(editor->printTitles, "$A$1:$V$1");

  const QString directory = QStringLiteral(KQ_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(directory));
  EXPECT_TRUE(editor->grab().save(directory + "/voucher_editor.png"));
}

// A new voucher is entered without the mouse: Enter after the description starts its first
// line in the grid, and Insert starts another.
TEST_F(EditorTest, TheKeyboardStartsTheLinesOfANewVoucher) {
  auto editor = OpenEditor();
  editor->NewVoucher();
  ASSERT_EQ(editor->lines()->lineCount(), 0);
  editor->descriptionField()->setFocus();
  editor->descriptionField()->setText(QStringLiteral("往来抵销"));
  // Return in the description field adds the first line and moves focus to the grid or to a cell
  // editor inside it.
  QTest::keyClick(editor->descriptionField(), Qt::Key_Return);
  EXPECT_EQ(editor->lines()->lineCount(), 1);
  EXPECT_TRUE(editor->grid()->hasFocus() || editor->grid()->isAncestorOf(QApplication::focusWidget()));
  EXPECT_EQ(editor->grid()->currentIndex().row(), 0);
}

TEST_F(EditorTest, AnUnbalancedVoucherKeepsTheEditorOnItUntilDeleted) {
  auto editor = OpenEditor();
  editor->NewVoucher();
  editor->descriptionField()->setText(QStringLiteral("差一分"));
  EnterLine(*editor, true, 0, "100");
  ASSERT_TRUE(editor->PostLine());
  // 100 against 99.99 leaves a difference of 0.01, which is enough to block leaving the voucher.
  EnterLine(*editor, false, 1, "99.99");
  ASSERT_TRUE(editor->PostLine());
  const QString number = editor->currentVoucher();

  // Moving away is refused: the editor stays on the voucher, shows the imbalance prompt once,
  // keeps the voucher held, puts the cursor on the amount column and refuses to close.
  editor->PreviousVoucher();
  EXPECT_EQ(editor->currentVoucher(), number);
  EXPECT_EQ(MessageTexts(messages_.sink()), QStringList{"当前凭证借贷金额不平衡！"});
  EXPECT_EQ(messages_->calls().back().caption, "提示");
  EXPECT_EQ(Held(number), 1);
  EXPECT_EQ(editor->grid()->currentIndex().column(), kColAmount);
  EXPECT_FALSE(editor->close());

  // Deleting the voucher, answered yes, is the only way shown out of it; its number leaves the
  // table and the editor moves to another voucher.
  messages_->queueAnswer(true);
  editor->DeleteVoucher();
  EXPECT_EQ(messages_->calls().back().text, "您是否确定要删除当前凭证？");
  EXPECT_FALSE(Numbers().contains(number));
  EXPECT_NE(editor->currentVoucher(), number);
}

TEST_F(EditorTest, APostIsRefusedWithTheRuleThatFails) {
  auto editor = OpenEditor();
  // The rules are checked in order: the description, then the direction, with the cursor moved to
  // that column, then a zero amount.
  editor->NewVoucher();
  editor->InsertLine();
  EXPECT_FALSE(editor->PostLine());
  EXPECT_EQ(messages_->calls().back().text, "凭证\"摘要\"不允许为空!");
  editor->descriptionField()->setText(QStringLiteral("摘要"));
  EXPECT_FALSE(editor->PostLine());
  EXPECT_EQ(messages_->calls().back().text, "\"凭证方向\"不允许为空!");
  EXPECT_EQ(editor->grid()->currentIndex().column(), kColDirection);
  editor->CancelLine();
  const QStringList before = Numbers();
  EnterLine(*editor, true, 0, "0");
  EXPECT_FALSE(editor->PostLine());
  EXPECT_EQ(messages_->calls().back().text, "凭证金额不允许为0！");
  // A refused post writes no voucher number.
  EXPECT_EQ(Numbers(), before);  // nothing written
}

TEST_F(EditorTest, ALetterInTheAmountColumnIsDiscardedAndMovesToTheUnit) {
  auto editor = OpenEditor();
  editor->NewVoucher();
  EnterLine(*editor, true, 0, "12");
  // A letter typed after the digits is dropped, the amount keeps 12, and the cursor moves to the
  // unit column.
  QTest::keyClick(CurrentInput(*editor), Qt::Key_A);
  EXPECT_EQ(editor->grid()->currentIndex().column(), kColUnit);
  EXPECT_EQ(editor->lines()->line(0).amountText, "12");
}

TEST_F(EditorTest, AVoucherHeldElsewhereIsReadOnlyAndSaysSoWhenMovedTo) {
  const QStringList numbers = Numbers();
  HoldElsewhere(numbers.last());
  auto editor = OpenEditor();
  EXPECT_TRUE(editor->isReadOnly());
  EXPECT_FALSE(editor->navigator()->isVisible());
  // The read-only prompt is not shown when the editor first opens on the held voucher, only when
  // it is moved back to it.
  EXPECT_TRUE(messages_->calls().empty());  // not at the first display

  editor->DeleteVoucher();
  EXPECT_EQ(messages_->calls().back().text, "本张凭证正被其他用户使用，不能删除！");
  editor->PreviousVoucher();
  // The previous voucher is not held elsewhere, so it opens editable.
  EXPECT_EQ(editor->currentVoucher(), numbers[numbers.size() - 2]);
  EXPECT_FALSE(editor->isReadOnly());
  editor->NextVoucher();
  EXPECT_EQ(editor->currentVoucher(), numbers.last());
  EXPECT_TRUE(editor->isReadOnly());
  EXPECT_EQ(messages_->calls().back().text, kVoucherReadOnlyMessage);
  EXPECT_EQ(Held(numbers.last()), 1);  // still the other editor's
}

TEST_F(EditorTest, FromTheNewVoucherPreviousShowsTheNewestAndNextDoesNothing) {
  const QStringList numbers = Numbers();
  auto editor = OpenEditor();
  editor->NewVoucher();
  // On the new voucher Next stays put; Previous goes to the newest stored voucher, and Next from
  // there shows the last-voucher message while the voucher stays held.
  editor->NextVoucher();
  EXPECT_EQ(editor->currentVoucher(), "新");
  editor->PreviousVoucher();
  EXPECT_EQ(editor->currentVoucher(), numbers.last());
  editor->NextVoucher();
  EXPECT_EQ(messages_->calls().back().text, "当前凭证为最后一张凭证！");
  EXPECT_EQ(Held(numbers.last()), 1);
}

TEST_F(EditorTest, DeletingTheLastVoucherLeavesTheNewOne) {
  const QStringList numbers = Numbers();
  QSqlQuery keepOne(db());
  // Keeping a single voucher means that deleting it empties the table.
  keepOne.prepare("DELETE FROM TBB_DXPZ WHERE FPZ_NO <> ?");
  keepOne.addBindValue(numbers.first());
  ASSERT_TRUE(keepOne.exec());
  auto editor = OpenEditor();
  messages_->queueAnswer(true);
  editor->DeleteVoucher();
  EXPECT_TRUE(Numbers().isEmpty());
  // The editor falls back to the new voucher, also shown in the voucher list, and disables delete,
  // previous and next.
  EXPECT_EQ(editor->currentVoucher(), "新");
  EXPECT_EQ(editor->voucherList()->currentText(), "新");
  for (const char* name : {"deleteVoucherButton", "previousVoucherButton", "nextVoucherButton"}) {
    EXPECT_FALSE(editor->button(name)->isEnabled()) << name;
  }
}

TEST_F(EditorTest, DeletingALineAsksAndClosesTheGap) {
  auto editor = OpenEditor();
  const QString number = editor->currentVoucher();
  const int lines = editor->lines()->lineCount();
  ASSERT_GE(lines, 2);
  editor->grid()->setCurrentIndex(editor->lines()->index(0, 0));
  messages_->queueAnswer(true);
  editor->DeleteLine();
  EXPECT_EQ(messages_->calls().back().text, "您确实要删除此条分录吗？");
  ASSERT_EQ(editor->lines()->lineCount(), lines - 1);
  for (int row = 0; row < lines - 1; ++row) EXPECT_EQ(editor->lines()->line(row).lineNo, QString::number(row + 1));
  EXPECT_EQ(editor->currentVoucher(), number);
}


TEST_F(EditorTest, LeavingTheDescriptionWritesItIntoEveryLine) {
  auto editor = OpenEditor();
  const QString number = editor->currentVoucher();
  // Surrounding spaces are trimmed before the description is written into every line; a blank
  // description is refused with a prompt.
  editor->descriptionField()->setText(QStringLiteral("  调整后的摘要 "));
  EXPECT_TRUE(editor->ApplyDescription());
  QSqlQuery query(db());
  query.prepare("SELECT DISTINCT FPZ_DESC FROM TBB_DXPZ WHERE FPZ_NO = ?");
  query.addBindValue(number);
  ASSERT_TRUE(query.exec());
  QStringList descriptions;
  while (query.next()) descriptions << query.value(0).toString();
  EXPECT_EQ(descriptions, QStringList{"调整后的摘要"});
  editor->descriptionField()->setText(" ");
  EXPECT_FALSE(editor->ApplyDescription());
  EXPECT_EQ(messages_->calls().back().text, "请输入摘要！");
}

TEST_F(EditorTest, LineFeedCyclesThroughTheEntryColumns) {
  auto editor = OpenEditor();
  editor->NewVoucher();
  editor->InsertLine();
  DataGrid* grid = editor->grid();
  grid->setCurrentIndex(editor->lines()->index(0, kColAmount));
  // Ctrl+Return from the amount column wraps round to the direction column, and a second one goes
  // on to the report column.
  QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(grid->currentIndex().column(), kColDirection);
  QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(grid->currentIndex().column(), kColReport);
  // In a picker column a typed letter reaches no field, so the report stays empty.
  QTest::keyClick(grid, Qt::Key_X);  // discarded in a picker column
  EXPECT_EQ(editor->lines()->line(0).report, "");
}

TEST_F(EditorTest, AReadOnlyVoucherRefusesTyping) {
  const QStringList numbers = Numbers();
  HoldElsewhere(numbers.last());
  auto editor = OpenEditor();
  const QString before = editor->descriptionField()->text();
  // Typing into the description of a voucher held elsewhere leaves the text unchanged and shows
  // the read-only message; typing in the grid shows it a second time; deleting a line is refused
  // with its own message.
  QTest::keyClick(editor->descriptionField(), Qt::Key_A);
  EXPECT_EQ(editor->descriptionField()->text(), before);
  EXPECT_EQ(messages_->calls().back().text, kVoucherReadOnlyMessage);
  editor->grid()->setCurrentIndex(editor->lines()->index(0, kColAmount));
  QTest::keyClick(editor->grid(), Qt::Key_5);
  EXPECT_EQ(messages_->calls().size(), 2u);
  editor->DeleteLine();
  EXPECT_EQ(messages_->calls().back().text, "本张凭证正被其他用户使用，不能删除其各条分录！");
}


// A voucher prints on one page; its preview is written as a screenshot.
TEST_F(EditorTest, ThePrintPreviewOpensOnTheLaidOutVoucher) {
  // A plain VoucherEditor, not the scripted one, so PrintPreview opens the real preview dialog.
  VoucherEditor editor(db());
  editor.show();
  int pages = -1;
  // The zero-delay timer runs once the modal preview's event loop is running: it reads the page
  // count, saves a screenshot and rejects the dialog so that PrintPreview returns; when no preview
  // is active, pages stays -1.
  QTimer::singleShot(0, [&pages] {
    auto* preview = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
    if (preview == nullptr) return;
    pages = preview->pageCount();
    preview->resize(900, 1000);
    QApplication::processEvents();
    QDir().mkpath(QStringLiteral(KQ_SCREENSHOT_DIR));
    EXPECT_TRUE(preview->grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/voucher_print_preview.png")));
    preview->reject();
  });
  editor.PrintPreview();
  EXPECT_EQ(pages, 1);  // -1: no preview was shown
}

}  // namespace
}  // namespace kq::test
