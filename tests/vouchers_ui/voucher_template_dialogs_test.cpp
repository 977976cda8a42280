/*
 * Tests the voucher template dialogs and the editor commands that save a voucher as a template or
 * import one. TemplateEditor replaces the editor's three prompts with answers preset by the test,
 * and records the number and description the naming prompt was offered. TemplateDialogsTest builds
 * on EditorTest, which provides the database, the message recorder and the voucher-holding
 * helpers. It adds direct reads of TBB_PZMB so that tests can check which template numbers exist
 * and how many lines each holds.
 */
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QLocale>

#include "editor_fixture.h"
#include "env/ui/chinese_texts.h"
#include "vouchers/ui/voucher_dialogs.h"

namespace kq::test {
namespace {

// Editor whose prompts return the public fields. An empty template or an unset optional stands for
// a cancelled prompt.
class TemplateEditor : public ScriptedEditor {
 public:
  using ScriptedEditor::ScriptedEditor;

  QString chosenTemplate;
  std::optional<TemplateName> templateName;
  std::optional<QDate> pickedDate;
  QString proposedNumber, proposedDescription;

 protected:
  QString ChooseTemplate() override { return chosenTemplate; }
  // Keeps what the editor proposed so the test can check the suggested number and description.
  std::optional<TemplateName> AskTemplateName(const QString& number, const QString& description) override {
    proposedNumber = number;
    proposedDescription = description;
    return templateName;
  }
  std::optional<QDate> AskVoucherDate(const QDate&) override { return pickedDate; }
};

class TemplateDialogsTest : public EditorTest {
 protected:
  // The editor is created on the heap, owned by the returned pointer and shown before the test
  // drives it.
  std::unique_ptr<TemplateEditor> OpenTemplateEditor() {
    auto editor = std::make_unique<TemplateEditor>(db());
    editor->show();
    return editor;
  }

  // Distinct template numbers in code order, trimmed before they are compared with plain codes.
  QStringList TemplateNumbers() const {
    QSqlQuery query(db());
    query.exec("SELECT DISTINCT FPZ_NO FROM TBB_PZMB ORDER BY FPZ_NO");
    QStringList numbers;
    while (query.next()) numbers << query.value(0).toString().trimmed();
    return numbers;
  }

  // Line count of one template, matched with =, which SQLite compares case-sensitively, so "mb01"
  // and "MB01" are counted apart. It returns -1 only when the query yields no row.
  int TemplateLines(const QString& number) const {
    QSqlQuery query(db());
    query.prepare("SELECT COUNT(*) FROM TBB_PZMB WHERE FPZ_NO = ?");
    query.addBindValue(number);
    query.exec();
    return query.next() ? query.value(0).toInt() : -1;
  }

  QString LastMessage() { return messages_->calls().empty() ? QString() : messages_->calls().back().text; }
};

TEST_F(TemplateDialogsTest, TheTemplateNumberTakesLettersAndDigitsUpToEight) {
  // The dialog removes spaces from the description. The number field keeps only letters and
  // digits, at most eight: typing "ab-1 2cdefghij" leaves "ab12cdef".
  TemplateNameDialog dialog(db(), "2501001M", "内部 往来");
  EXPECT_EQ(dialog.windowTitle(), "另存为模板");
  EXPECT_EQ(dialog.numberField()->text(), "2501001M");
  EXPECT_EQ(dialog.descriptionField()->text(), "内部往来");
  dialog.numberField()->clear();
  QTest::keyClicks(dialog.numberField(), "ab-1 2cdefghij");
  EXPECT_EQ(dialog.numberField()->text(), "ab12cdef");
  QTest::keyClicks(dialog.descriptionField(), " x y");
  EXPECT_EQ(dialog.descriptionField()->text(), "内部往来xy");
}

TEST_F(TemplateDialogsTest, SavingAsksBeforeReplacingATemplateOfEitherSpelling) {
  ASSERT_TRUE(TemplateNumbers().contains("MB01"));
  TemplateNameDialog dialog(db(), "", "抵销");
  dialog.Save();
  EXPECT_EQ(LastMessage(), "请您先确定模板编号！");
  EXPECT_NE(dialog.result(), QDialog::Accepted);

  // The lower-case spelling still counts as the existing MB01, so saving asks before replacing it.
  dialog.numberField()->setText("mb01");
  // Answering no keeps the dialog open and leaves no template number.
  messages_->queueAnswer(false);
  dialog.Save();
  EXPECT_EQ(LastMessage(), "此模板编号已存在，是否覆盖？");
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.templateNumber().isEmpty());

  messages_->queueAnswer(true);
  dialog.Save();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.templateNumber(), "mb01");
  EXPECT_EQ(dialog.templateDescription(), "抵销");
}

TEST_F(TemplateDialogsTest, AVoucherSavedAsTemplateReplacesTheUpperCasedSpelling) {
  auto editor = OpenTemplateEditor();
  const QString voucher = editor->currentVoucher();
  const int lines = editor->lines()->rowCount();
  ASSERT_GT(lines, 0);
  editor->templateName = TemplateName{"mb01", "新模板"};
  editor->SaveAsTemplate();
  // The proposed number is the voucher number followed by "M".
  EXPECT_EQ(editor->proposedNumber, voucher + "M");
  EXPECT_FALSE(editor->proposedDescription.isEmpty());
  EXPECT_EQ(LastMessage(), "本凭证已成功保存为模板\"mb01\"");
  // Saving as "mb01" writes the voucher's lines under that spelling and removes the upper-case
  // MB01, while MB02 stays as it was.
  EXPECT_EQ(TemplateLines("mb01"), lines);
  EXPECT_EQ(TemplateLines("MB01"), 0);
  EXPECT_GT(TemplateLines("MB02"), 0);

  const int messages = int(messages_->calls().size());
  editor->templateName = TemplateName{"MB09", ""};  // no description: nothing happens
  editor->SaveAsTemplate();
  EXPECT_EQ(int(messages_->calls().size()), messages);
  EXPECT_EQ(TemplateLines("MB09"), 0);
}

TEST_F(TemplateDialogsTest, TheChooserTakesTheCurrentRowOrRefuses) {
  TemplateChooser dialog(db());
  EXPECT_EQ(dialog.windowTitle(), "选择导入模板");
  ASSERT_EQ(dialog.grid()->model()->rowCount(), TemplateNumbers().size());
  // With no current index, Choose refuses and the dialog is not accepted.
  dialog.grid()->setCurrentIndex({});
  dialog.Choose();
  EXPECT_EQ(LastMessage(), "您未选择模板！");
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // Any column of row 1 chooses that row's number, and the grid lists templates in the same order
  // as TemplateNumbers.
  dialog.grid()->setCurrentIndex(dialog.grid()->model()->index(1, 1));
  dialog.Choose();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.chosen(), TemplateNumbers()[1]);
}

TEST_F(TemplateDialogsTest, ImportingMakesANewVoucherDatedByTheChosenDate) {
  auto editor = OpenTemplateEditor();
  const QString previous = editor->currentVoucher();
  editor->pickedDate = QDate(2026, 8, 15);
  editor->ChooseVoucherDate();
  EXPECT_EQ(editor->voucherDate(), QDate(2026, 8, 15));

  // Importing starts a new voucher numbered from the chosen date: 2608001 is the first voucher of
  // August 2026. The editor holds the new voucher and releases the one it had.
  editor->chosenTemplate = "MB02";
  editor->ImportTemplate();
  const QString imported = editor->currentVoucher();
  EXPECT_EQ(imported, "2608001");
  EXPECT_EQ(editor->lines()->rowCount(), TemplateLines("MB02"));
  EXPECT_EQ(Held(imported), 1);
  EXPECT_EQ(Held(previous), 0);

  editor->pickedDate.reset();  // a cancelled date dialog keeps the date
  editor->ChooseVoucherDate();
  EXPECT_EQ(editor->voucherDate(), QDate(2026, 8, 15));
}

TEST_F(TemplateDialogsTest, ImportIsRefusedWithoutTemplatesOrOnAVoucherHeldElsewhere) {
  // With every template deleted, import refuses before any voucher is created, and the current
  // voucher stays held by this editor.
  QSqlQuery(db()).exec("DELETE FROM TBB_PZMB");
  {
    auto editor = OpenTemplateEditor();
    const QString current = editor->currentVoucher();
    editor->chosenTemplate = "MB01";
    editor->ImportTemplate();
    EXPECT_EQ(LastMessage(), "您还未制作任何凭证模板!");
    EXPECT_EQ(editor->currentVoucher(), current);
    EXPECT_EQ(Held(current), 1);  // still ours
  }
  // The last voucher is held by another user, so the editor opens it read-only and refuses both
  // template commands.
  HoldElsewhere(Numbers().last());
  auto editor = OpenTemplateEditor();
  ASSERT_TRUE(editor->isReadOnly());
  editor->ImportTemplate();
  EXPECT_EQ(LastMessage(), "本张凭证正被其他用户使用，不能导入模板！");
  editor->SaveAsTemplate();
  EXPECT_EQ(LastMessage(), "本张凭证正被其他用户使用，不能另存为模板！");
}

TEST_F(TemplateDialogsTest, TheDateDialogStartsOnTheVoucherDate) {
  VoucherDateDialog dialog(QDate(2025, 2, 28));
  EXPECT_EQ(dialog.windowTitle(), "设置凭证日期");
  EXPECT_EQ(dialog.date(), QDate(2025, 2, 28));
  dialog.picker()->setDate(QDate(2025, 3, 1));
  EXPECT_EQ(dialog.date(), QDate(2025, 3, 1));
}

// Under the module's Chinese locale the long date is written out, and all of it shows.
TEST_F(TemplateDialogsTest, TheDateDialogShowsTheWholeChineseDate) {
  // The Chinese locale writes the long date out. The default locale is set back to C at the end so
  // later tests format dates as before.
  InstallChineseTexts();
  VoucherDateDialog dialog(QDate(2025, 12, 31));
  dialog.show();
  QApplication::processEvents();
  QLineEdit* field = dialog.picker()->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->text().startsWith("2025年12月31日")) << field->text().toStdString();
  // The whole text must fit in the field, measured with the field's own font.
  EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->width());
  QDir().mkpath(QStringLiteral(KQ_SCREENSHOT_DIR));
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/voucher_date_dialog.png")));
  QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace kq::test
