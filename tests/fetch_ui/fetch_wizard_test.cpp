// The fetch wizard offscreen: new and changed fetch calls composed in "设置业务数据公式" on
// the ledger sources, its refusals, and the formula dialog's "业务数据" button.

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "fetch/ui/fetch_formula_dialog.h"
#include "fetch/ui/value_picker.h"
#include "fetch/ui/parameters_panel.h"
#include "fetch/ui/parameter_editor.h"
#include "fetch/ui/fetch_wizard.h"
#include "qstring_printer.h"
#include "wizard_fixture.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;
using test::Editor;
using test::SelectSource;

// A named fixture subclass so the suite can be instantiated per backend at the end of the file.
class FetchWizardTest : public test::WizardTest {};

// Names of the panel's editors, in the order the panel holds them.
QStringList EditorNames(const FetchFormulaDialog& dialog) {
  QStringList names;
  for (const ParameterEditor* editor : dialog.paramsPanel()->editors()) names << editor->spec().name;
  return names;
}

// With an empty formula, the wizard composes a new call. The first source is chosen at once,
// STAYEAR starts at 本年, and KMDM offers the accounts as a combo box. The result
// N("ZW.YE(1002,BN,1,BY)") shows 本年 written as BN and 本月 as BY.
TEST_P(FetchWizardTest, NewCallFromTheFirstSourceWithItsEditors) {
  QStringList names;
  QString accounts;
  test::WhenShown<FetchFormulaDialog>([&](FetchFormulaDialog& dialog) {
    // The first source of the tree is chosen at once, its editors built and filled in.
    names = EditorNames(dialog);
    ParameterEditor& account = Editor(dialog, u"KMDM"_s);
    ASSERT_NE(account.comboBox(), nullptr);
    // Each combo entry is followed by a space, so the expected text ends with one.
    for (int i = 0; i < account.comboBox()->count(); ++i) accounts += account.comboBox()->itemText(i) + u' ';
    EXPECT_EQ(Editor(dialog, u"STAYEAR"_s).text(), "本年");
    account.setText(u"1002"_s);
    Editor(dialog, u"STAMONTH"_s).setText(u"1"_s);
    Editor(dialog, u"ENDMONTH"_s).setText(u"本月"_s);
    QDir().mkpath(QStringLiteral(KQ_SCREENSHOT_DIR));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/fetch_wizard.png")));
    dialog.completeButton()->click();
  });
  QString database;
  // value_or maps "no call" to "none" so that a refusal shows up plainly in the comparison.
  EXPECT_EQ(RunFetchWizard(QString(), u"Y"_s, false, database).value_or(u"none"_s), "N(\"ZW.YE(1002,BN,1,BY)\")");
  EXPECT_EQ(names, (QStringList{u"KMDM"_s, u"STAYEAR"_s, u"STAMONTH"_s, u"ENDMONTH"_s}));
  EXPECT_EQ(accounts, "1001 1002 1003 1122 2202 ");
  EXPECT_EQ(database, "ZW");
  EXPECT_TRUE(messages->calls().empty());
}

// JD is a text source, so the call takes the T form. 上季 becomes SJ, and the list 10;12 passes
// through unchanged.
TEST_P(FetchWizardTest, TextSourceGivesATextCall) {
  test::WhenShown<FetchFormulaDialog>([&](FetchFormulaDialog& dialog) {
    SelectSource(dialog, u"JD"_s);
    EXPECT_EQ(EditorNames(dialog), (QStringList{u"KMDM"_s, u"BMDM"_s, u"STAQUARTER"_s}));
    EXPECT_EQ(Editor(dialog, u"STAQUARTER"_s).text(), "本季");
    Editor(dialog, u"KMDM"_s).setText(u"1001"_s);
    Editor(dialog, u"BMDM"_s).setText(u"10;12"_s);
    Editor(dialog, u"STAQUARTER"_s).setText(u"上季"_s);
    dialog.completeButton()->click();
  });
  // The database starts as ZW here, and the call is written on ZW.
  QString database = u"ZW"_s;
  EXPECT_EQ(RunFetchWizard(QString(), u"Y"_s, false, database).value_or(u"none"_s), "T(\"ZW.JD(1001,10;12,SJ)\")");
}

// A changed call loads its arguments into the editors, with BX shown as 本旬, and marks its source's
// tree item with image 2. 中旬 is then written back as 2.
TEST_P(FetchWizardTest, ChangedCallLoadsItsArgumentsIntoTheEditors) {
  QString loaded;
  int markedImage = 0;
  test::WhenShown<FetchFormulaDialog>([&](FetchFormulaDialog& dialog) {
    markedImage = dialog.sourceTree()->currentItem()->data(0, Qt::UserRole).toInt();
    for (const ParameterEditor* editor : dialog.paramsPanel()->editors()) loaded += editor->text() + u'|';
    Editor(dialog, u"ENDTENDAY"_s).setText(u"中旬"_s);
    dialog.completeButton()->click();
  });
  QString database;
  EXPECT_EQ(RunFetchWizard(u"N(\"ZW.XJ(1,BX)\")"_s, u"X"_s, false, database).value_or(u"none"_s),
            "N(\"ZW.XJ(1,2)\")");
  EXPECT_EQ(loaded, "1|本旬|");
  EXPECT_EQ(markedImage, 2);
}

// Loaded arguments stay with the call's own source: after switching to JD, KMDM is empty. Cancel
// returns no value.
TEST_P(FetchWizardTest, AnotherSourceThanTheChangedOnesStartsEmpty) {
  QString account = u"unset"_s;
  test::WhenShown<FetchFormulaDialog>([&](FetchFormulaDialog& dialog) {
    EXPECT_EQ(Editor(dialog, u"KMDM"_s).text(), "1001");
    SelectSource(dialog, u"JD"_s);
    account = Editor(dialog, u"KMDM"_s).text();
    dialog.cancelButton()->click();
  });
  QString database;
  EXPECT_FALSE(RunFetchWizard(u"N(\"ZW.YE(1001,BN,1,3)\")"_s, u"Y"_s, false, database).has_value());
  EXPECT_EQ(account, "");
}

TEST_P(FetchWizardTest, AnotherDatabaseDropsTheChangedCallsArguments) {
  // Adds a second database, ZW2, on the ZW dictionary, so the same sources are offered under
  // another database.
  Insert("TQSDB", "FDB_CODE,FDB_DESC,FDB_RDB,FDB_PTYPE,FDICT_CODE,FDB_PATH", {"ZW2", "账务二", "P", "2", "ZW", "''"});
  QString account = u"unset"_s;
  test::WhenShown<FetchFormulaDialog>([&](FetchFormulaDialog& dialog) {
    ASSERT_EQ(dialog.databaseBox()->currentText(), "[ZW]账务");
    dialog.databaseBox()->setCurrentIndex(dialog.databaseBox()->findText(u"[ZW2]账务二"_s));
    // Switching the database clears the loaded arguments. 季开始月 and 季结束月 are then written as JSY
    // and JEY, and database comes back as ZW2.
    account = Editor(dialog, u"KMDM"_s).text();
    Editor(dialog, u"KMDM"_s).setText(u"2202"_s);
    Editor(dialog, u"STAMONTH"_s).setText(u"季开始月"_s);
    Editor(dialog, u"ENDMONTH"_s).setText(u"季结束月"_s);
    dialog.completeButton()->click();
  });
  QString database;
  EXPECT_EQ(RunFetchWizard(u"N(\"ZW.YE(1001,BN,1,3)\")"_s, u"J"_s, false, database).value_or(u"none"_s),
            "N(\"ZW2.YE(2202,BN,JSY,JEY)\")");
  EXPECT_EQ(account, "");
  EXPECT_EQ(database, "ZW2");
}

TEST_P(FetchWizardTest, LogicalParameterAndDateRange) {
  // Adds source RQ under order 0104 of the ZW dictionary so it can be selected in the tree.
  Insert("TQSKIND", "FDICT_CODE,FKIND_ORDER,FKIND_DESC,FSRC_CODE", {"ZW", "0104", "日期发生", "RQ"});
  QString refusal;
  test::WhenShown<FetchFormulaDialog>([&](FetchFormulaDialog& dialog) {
    SelectSource(dialog, u"RQ"_s);
    ASSERT_NE(Editor(dialog, u"STADATE"_s).calendar(), nullptr);
    // The logical editor JZ has no picker button, while the date editors have a calendar.
    EXPECT_EQ(Editor(dialog, u"JZ"_s).pickerButton(), nullptr);
    Editor(dialog, u"JZ"_s).setText(u"是"_s);
    Editor(dialog, u"STADATE"_s).setText(u"2001.1.31"_s);
    Editor(dialog, u"ENDDATE"_s).setText(u"2001.1.1"_s);
    // An end date before the start date is refused. The dialog stays open, so the dates can be
    // corrected and the call completed.
    dialog.completeButton()->click();
    // The last message is read only when there is one; with none, refusal stays empty and the
    // later check fails.
    refusal = messages->calls().empty() ? QString() : messages->calls().back().text;
    Editor(dialog, u"STADATE"_s).setText(u"2001.1.1"_s);
    Editor(dialog, u"ENDDATE"_s).setText(u"2001.1.31"_s);
    dialog.completeButton()->click();
  });
  QString database = u"ZW"_s;
  EXPECT_EQ(RunFetchWizard(QString(), u"D"_s, false, database).value_or(u"none"_s),
            "N(\"ZW.RQ(True,2001.1.1,2001.1.31)\")");
  EXPECT_EQ(refusal, "终止日期不应小于开始日期");
}

TEST_P(FetchWizardTest, CompleteRefusesEmptyEditors) {
  std::vector<QString> shown;
  test::WhenShown<FetchFormulaDialog>([&](FetchFormulaDialog& dialog) {
    // Empty parameter editors are refused before the time parameters are checked, each with its
    // own message and the caption 向导提示.
    dialog.completeButton()->click();  // KMDM empty
    shown.push_back(messages->calls().back().text);
    Editor(dialog, u"KMDM"_s).setText(u"1001"_s);
    Editor(dialog, u"STAMONTH"_s).setText(u"1"_s);
    dialog.completeButton()->click();  // ENDMONTH empty
    shown.push_back(messages->calls().back().text);
    EXPECT_TRUE(dialog.isVisible());
    dialog.cancelButton()->click();
  });
  QString database;
  EXPECT_FALSE(RunFetchWizard(QString(), u"Y"_s, false, database).has_value());
  EXPECT_EQ(shown, (std::vector<QString>{u"请务必为此空格选择内容！"_s, u"必须输入时间参数！"_s}));
  EXPECT_EQ(messages->calls().front().caption, "向导提示");
}

TEST_P(FetchWizardTest, NoDatabaseNoDialog) {
  // With every database row deleted, the wizard shows one message and opens no dialog, so no
  // WhenShown callback is set up.
  Exec(u"delete from TQSDB"_s);
  QString database;
  EXPECT_FALSE(RunFetchWizard(QString(), u"Y"_s, false, database).has_value());
  ASSERT_EQ(messages->calls().size(), 1u);
  EXPECT_EQ(messages->calls()[0].caption, "向导提示");
  EXPECT_EQ(messages->calls()[0].text, "您还未与任何业务数据库建立连接，请检查设置！");
}

TEST_P(FetchWizardTest, ValuePickerJoinsSelectedRowsInRuns) {
  const std::vector<QStringList> rows{{u"1001"_s}, {u"1002"_s}, {u"1003"_s}, {u"1122"_s}, {u"2202"_s}};
  // The third argument allows several rows to be chosen. Rows 0, 1, 2 and 4 join into the run
  // 1001~1003;2202.
  ValuePicker picker(rows, {u"科目代码"_s}, true);
  EXPECT_EQ(picker.windowTitle(), "请选择条件值");
  for (int row : {0, 1, 2, 4}) picker.grid()->item(row, 0)->setSelected(true);
  picker.selectButton()->click();
  EXPECT_EQ(picker.choice(), "1001~1003;2202");

  ValuePicker single(rows, {u"科目代码"_s}, false);
  // A single-choice picker hides the select-all button, and typing 112 in the locate box selects
  // the row 1122.
  EXPECT_FALSE(single.selectAllButton()->isVisibleTo(&single));
  single.locateEdit()->setText(u"112"_s);
  single.selectButton()->click();
  EXPECT_EQ(single.choice(), "1122");

  ValuePicker filtered(rows, {u"科目代码"_s}, true);
  filtered.filterEdit()->setText(u"100"_s);
  // Emitting returnPressed applies the filter. Only 1001 to 1003 remain, so select-all gives one
  // run.
  emit filtered.filterEdit()->returnPressed();
  filtered.selectAllButton()->click();
  EXPECT_EQ(filtered.choice(), "1001~1003");
}

// Runs every test of the suite on the SQLite backend, with BackendName naming the instance.
INSTANTIATE_TEST_SUITE_P(Sqlite, FetchWizardTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace kq
