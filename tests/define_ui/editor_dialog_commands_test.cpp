// The definition editor's dialog commands on the demo group's consolidated balance sheet
// H001: each command opens its dialog on the editor's frame and the frame shows the result.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "calc/cell_attribute.h"
#include "define/ui/border_palette.h"
#include "define/ui/cell_kind_dialog.h"
#include "define/ui/cell_edit_dialogs.h"
#include "define/ui/formula_explanation_dialog.h"
#include "define/ui/translation_rules_dialog.h"
#include "define/ui/definition_editor.h"
#include "demo/demo_group.h"
#include "demo_database.h"
#include "demo_sheet_places.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/cell_format.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"
#include "ui_application.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;

using namespace test;

// Runs `answer` on the modal dialog of type D that the next command opens.
template <typename D>
void OnDialog(bool* shown, std::function<void(D&)> answer) {
  // A zero-delay timer fires when the event loop next runs. That happens inside the modal dialog's
  // own loop while trigger() is still blocked, so the answer reaches the open dialog.
  QTimer::singleShot(0, [shown, answer] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    // Without a modal widget of type D, a failure is recorded and shown stays false, so Run
    // reports the command as well.
    if (dialog == nullptr) return ADD_FAILURE() << "no dialog";
    *shown = true;
    answer(*dialog);
    // Rejecting a dialog that the answer left open lets trigger() return instead of waiting.
    if (dialog->isVisible()) dialog->reject();
  });
}

// Same set-up as the history tests but with the default settings: the demo database and a shown
// editor on the consolidated definition.
class EditorDialogCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    ASSERT_NO_FATAL_FAILURE(test::OpenDemoDatabase(database_));
    window_ = std::make_unique<DefinitionEditor>(database_->db());
    const std::optional<DefinitionParams> params = ReadDefinitionParams(database_->db(), demo::kDemoConsolidatedReport);
    ASSERT_TRUE(params);
    ASSERT_TRUE(window_->OpenDefinition(*params));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  Workbook& book() { return window_->book(); }

  void Select(int top, int left, int bottom, int right) {
    window_->bookView()->moveTo(top, left);
    book().selectRange(top, left, bottom, right);
  }

  // Runs the command and checks that it opened its dialog of type D.
  template <typename D>
  void Run(const QString& command, std::function<void(D&)> answer) {
    bool shown = false;
    // The timer must be armed before trigger(), since trigger() does not return while the modal
    // dialog is open.
    OnDialog<D>(&shown, std::move(answer));
    QAction* action = window_->command(command);
    ASSERT_NE(action, nullptr);
    // A disabled action would trigger nothing, and the timer would then find no dialog.
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    // The command name is added to the failure, so a missed dialog shows which command it was.
    EXPECT_TRUE(shown) << command.toStdString();
  }

  // A cell's record id lets a test follow one record as cells move around it.
  QString IdAt(int row, int column) { return CellIdOf(CellAttributeAt(book(), row, column)); }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
  std::unique_ptr<DefinitionEditor> window_;
};

TEST_F(EditorDialogCommandsTest, CellKindDialogMakesUnitLabelsOfTheSelection) {
  // C5:C6 both become labels; the dialog opens on the first cell's kind.
  Select(kCashRow, kValueColumn, kCashRow + 1, kValueColumn);
  Run<CellKindDialog>(u"设置单元格类型..."_s, [](CellKindDialog& dialog) {
    EXPECT_TRUE(dialog.option(u" 数字输入"_s)->isChecked());  // the cash cell's kind
    dialog.option(u"   表 样"_s)->click();
    dialog.option(u" 编制单位"_s)->click();
    dialog.okButton()->click();
  });
  for (const int row : {kCashRow, kCashRow + 1}) {
    EXPECT_EQ(window_->kindAt(row, kValueColumn), CellKind::Label);
    // Choosing the unit label gives both cells the same label text.
    EXPECT_EQ(book().formattedText(1, row, kValueColumn), u"编制单位:DW"_s);
  }
  EXPECT_TRUE(window_->isModified());
}

TEST_F(EditorDialogCommandsTest, CellKindDialogGivenUpLeavesTheCellsAlone) {
  Select(kCurrentRow, kValueColumn, kCurrentRow, kValueColumn);
  const QString formula = book().formula(1, kCurrentRow, kValueColumn);
  ASSERT_FALSE(formula.isEmpty());
  // The dialog asks because formula was chosen without a formula type. The queued No gives up, so
  // C9 keeps its kind and formula and the definition stays unmodified.
  messages_->queueAnswer(false);
  Run<CellKindDialog>(u"设置单元格类型..."_s, [](CellKindDialog& dialog) {
    dialog.option(u"   公 式"_s)->click();
    dialog.okButton()->click();
  });
  ASSERT_EQ(messages_->calls().size(), 1u);
  // The question's text, trailing spaces included, is matched exactly.
  EXPECT_EQ(messages_->calls()[0].text, u"未设置公式类型, 该设置无效. 是否重新设置?   "_s);
  EXPECT_EQ(window_->kindAt(kCurrentRow, kValueColumn), CellKind::NumberFormula);
  EXPECT_EQ(book().formula(1, kCurrentRow, kValueColumn), formula);
  EXPECT_FALSE(window_->isModified());
}

TEST_F(EditorDialogCommandsTest, FormulaExplanationOfTheCurrentCell) {
  Select(kCurrentRow, kValueColumn, kCurrentRow, kValueColumn);
  // The explanation box states the sum in words rather than repeating the range.
  Run<FormulaExplanationDialog>(u"公式说明..."_s, [](FormulaExplanationDialog& dialog) {
    EXPECT_TRUE(dialog.formulaBox()->toPlainText().endsWith(u"SUM(C5:C8)"_s));
    EXPECT_TRUE(dialog.explanationBox()->toPlainText().contains(u" ="_s));
    EXPECT_FALSE(dialog.explanationBox()->toPlainText().contains(u"C5:C8"_s));  // in words
    dialog.exitButton()->click();
  });
}

TEST_F(EditorDialogCommandsTest, InsertedCellsShiftRightWithTheirRecords) {
  // Inserting with shift right moves the cash record from C5 to D5 and rewrites its stored
  // address.
  const QString cash = IdAt(kCashRow, kValueColumn);
  Select(kCashRow, kValueColumn, kCashRow, kValueColumn);
  Run<CellInsertDialog>(u"单元格..."_s, [](CellInsertDialog& dialog) {
    dialog.option(0)->click();  // 活动单元格右移
    dialog.okButton()->click();
  });
  EXPECT_EQ(IdAt(kCashRow, kValueColumn + 1), cash);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book(), kCashRow, kValueColumn + 1)), u"D5"_s);
  // C5 now holds a different record, of unset kind.
  EXPECT_NE(IdAt(kCashRow, kValueColumn), cash);
  EXPECT_EQ(window_->kindAt(kCashRow, kValueColumn), CellKind::Unset);
}

TEST_F(EditorDialogCommandsTest, DeletingPartOfAColumnMovesFormulasAndRecordsTogether) {
  // Deleting C5:C6 with shift up moves C9 to row 9 - 2 = 7, that is C7.
  const QString total = IdAt(kCurrentRow, kValueColumn);
  Select(kCashRow, kValueColumn, kCashRow + 1, kValueColumn);
  Run<CellDeleteDialog>(u"删除"_s, [](CellDeleteDialog& dialog) {
    dialog.option(1)->click();  // 下侧单元格上移
    dialog.okButton()->click();
  });
  // The total moved up two rows with its record and its formula.
  EXPECT_EQ(IdAt(kCurrentRow - 2, kValueColumn), total);
  EXPECT_EQ(CellAddressOf(CellAttributeAt(book(), kCurrentRow - 2, kValueColumn)), u"C7"_s);
  // The moved total is still a number formula, so its kind went with its record.
  EXPECT_EQ(window_->kindAt(kCurrentRow - 2, kValueColumn), CellKind::NumberFormula);
  EXPECT_TRUE(book().hasFormula(1, kCurrentRow - 2, kValueColumn));
}

TEST_F(EditorDialogCommandsTest, DeletingACellShiftedUpLeavesNoHiddenReferenceError) {
  // C16 adds C9 and C13; C9 alone goes and the cells below it move up one row.
  Select(kCurrentRow, kValueColumn, kCurrentRow, kValueColumn);
  Run<CellDeleteDialog>(u"删除"_s, [](CellDeleteDialog& dialog) {
    dialog.option(1)->click();  // 下侧单元格上移
    dialog.okButton()->click();
  });
  // C16 moves to row 15. C9+C13 loses the deleted C9, and C13 is now C12, so the formula is C12
  // with no #REF! left in any used cell.
  EXPECT_EQ(book().formula(1, kTotalRow - 1, kValueColumn), u"C12"_s);
  for (const CellPos cell : book().usedCells(1))
    EXPECT_FALSE(book().formula(1, cell.row, cell.col).contains(u"#REF!"_s)) << cell.row << "," << cell.col;
  window_->bookView()->moveTo(kTotalRow - 1, kValueColumn);
  // mkpath creates the screenshot directory if it is missing; the picture shows C15 as the current
  // cell.
  QDir().mkpath(KQ_SCREENSHOT_DIR);
  EXPECT_TRUE(window_->grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/definition_shifted_delete.png")));
}

TEST_F(EditorDialogCommandsTest, BorderPaletteOutlinesTheSelection) {
  // B5:C6 is selected; the loop keeps the last action on the format bar whose text matches.
  Select(kCashRow, 2, kCashRow + 1, kValueColumn);
  QAction* border = nullptr;
  for (QAction* action : window_->formatBar()->actions())
    if (action->text() == u"边框"_s) border = action;
  ASSERT_NE(border, nullptr);
  border->trigger();
  BorderPalette* palette = window_->borderPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->isVisible());
  // Clicking the palette button closes the palette and draws an outline. B5's top and C6's right
  // are thin, while B5's bottom, inside the range, has no border.
  QTest::mouseClick(palette->button(11), Qt::LeftButton);
  EXPECT_FALSE(palette->isVisible());
  EXPECT_EQ(book().format(1, kCashRow, 2).borders.top.style, BorderStyle::Thin);
  EXPECT_EQ(book().format(1, kCashRow, 2).borders.bottom.style, BorderStyle::None);
  EXPECT_EQ(book().format(1, kCashRow + 1, kValueColumn).borders.right.style, BorderStyle::Thin);
  EXPECT_TRUE(window_->isModified());
}

// "外币折算...": the default rule, one item's own rule and the difference item are picked as a
// user would and stored when accepted; refused by the database, the dialog stays open, says
// why, and the earlier set-up is kept whole.
class TranslationRulesCommandTest : public EditorDialogCommandsTest {
 protected:
  // Picks by visible text, as a user would; a missing caption fails the assertion.
  static void Pick(QComboBox* box, const QString& caption) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(caption);
    ASSERT_GE(index, 0) << caption.toStdString();
    box->setCurrentIndex(index);
  }

  // Sets average as the default, historical for the first item, the last item as the
  // difference item, then presses OK; `first` and `last` receive those items.
  void EditAndAccept(TranslationRulesDialog& dialog, QString& first, QString& last) {
    // The controls are found by object name, not by position.
    auto* table = dialog.findChild<QTableWidget*>(u"itemRules"_s);
    ASSERT_NE(table, nullptr);
    // With at least two rows, the first item and the difference item are different items.
    ASSERT_GE(table->rowCount(), 2);
    first = table->item(0, 0)->text();
    last = table->item(table->rowCount() - 1, 0)->text();
    Pick(dialog.findChild<QComboBox*>(u"defaultRule"_s), u"平均汇率"_s);
    // Each item's rule box sits in column 2 of its row.
    Pick(qobject_cast<QComboBox*>(table->cellWidget(0, 2)), u"历史汇率"_s);
    Pick(dialog.findChild<QComboBox*>(u"differenceItem"_s), last);
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  }

  // Rows come back as code=value, joined with commas. First come the report's default rule and
  // difference item from TBB_ZSBB, then each item's rule from TBB_ZSGZ in item order. The result
  // is "error" if either query fails.
  QString Stored() {
    QSqlQuery query(database_->db());
    QStringList rows;
    for (const char* sql : {"SELECT FZS_MRGZ, FZS_CEITEM FROM TBB_ZSBB WHERE FHBB_NO = ?",
                            "SELECT FITEM_SID, FZS_GZ FROM TBB_ZSGZ WHERE FHBB_NO = ? ORDER BY FITEM_SID"}) {
      query.prepare(QString::fromLatin1(sql));
      query.addBindValue(demo::kDemoConsolidatedReport);
      // The same query object is prepared again for the second statement, and its value is bound
      // after each prepare.
      if (!query.exec()) return u"error"_s;
      while (query.next()) rows << query.value(0).toString().trimmed() + u'=' + query.value(1).toString().trimmed();
    }
    return rows.join(u',');
  }
};

TEST_F(TranslationRulesCommandTest, PickedRulesAreStored) {
  QString first;
  QString last;
  bool closed = false;
  Run<TranslationRulesDialog>(u"外币折算..."_s, [&](TranslationRulesDialog& dialog) {
    EditAndAccept(dialog, first, last);
    // Read inside the answer, before OnDialog rejects a dialog that is still open.
    closed = !dialog.isVisible();
  });
  EXPECT_TRUE(closed);
  EXPECT_TRUE(messages_->calls().empty());
  // The default-rule code with the difference item, followed by the first item with its own rule
  // code.
  EXPECT_EQ(Stored(), u"P="_s + last + u',' + first + u"=L"_s);
}

TEST_F(TranslationRulesCommandTest, RefusedStoreKeepsTheDialogOpenAndTheEarlierSetUp) {
  TranslationSetup earlier;
  earlier.defaultRule = QString::fromLatin1(kRuleClosing);
  // Stored directly before the dialog opens, so there is an earlier set-up to keep.
  ASSERT_TRUE(StoreTranslationSetup(database_->db(), demo::kDemoConsolidatedReport, earlier).ok());
  const QString before = Stored();
  // Only a default rule was stored: no difference item and no item rules.
  ASSERT_EQ(before, u"Q="_s);
  // The item rule is written last: the report's row written before it must be undone.
  QSqlQuery(database_->db())
      .exec(u"CREATE TRIGGER refuse_rule BEFORE INSERT ON TBB_ZSGZ BEGIN SELECT RAISE(ABORT, '规则表只读'); END"_s);
  QString first;
  QString last;
  bool open = false;
  Run<TranslationRulesDialog>(u"外币折算..."_s, [&](TranslationRulesDialog& dialog) {
    EditAndAccept(dialog, first, last);
    open = dialog.isVisible();
  });
  // The dialog stays open, shows the database's message once, and the stored rows match those read
  // before the refused store.
  EXPECT_TRUE(open);
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_TRUE(messages_->calls()[0].text.contains(u"规则表只读"_s)) << messages_->calls()[0].text.toStdString();
  EXPECT_EQ(Stored(), before);
}

}  // namespace
}  // namespace kq
