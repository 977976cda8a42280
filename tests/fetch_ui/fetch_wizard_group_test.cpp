// The fetch wizard changing several calls at once on the ledger sources: the common items of
// the calls of the chosen database, their editors, the calls rewritten in place, those of
// another database left as they were, and the refusals.

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "fetch/ui/fetch_formula_dialog.h"
#include "fetch/ui/fetch_wizard.h"
#include "fetch/ui/parameter_editor.h"
#include "fetch/ui/parameters_panel.h"
#include "qstring_printer.h"
#include "wizard_fixture.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;
using test::Editor;

// A named fixture subclass so the suite can be instantiated per backend at the end of the file.
class FetchWizardGroupTest : public test::WizardTest {};

// Two calls on ZW and one on EX01; once ZW is chosen, the EX01 call must come back untouched.
const QStringList kCalls = {u"N(\"ZW.YE(1001,BN,1,3)\")"_s, u"N(\"EX01.YE(1,BN,1,3)\")"_s,
                            u"T(\"ZW.JD(1001,10,1)\")"_s};

// Each row of the common-item list becomes + or - for its check state, followed by its text.
QStringList TickedLines(const QListWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.count(); ++i)
    lines << (list.item(i)->checkState() == Qt::Checked ? u"+"_s : u"-"_s) + list.item(i)->text();
  return lines;
}

QStringList GroupEditorNames(const FetchFormulaDialog& dialog) {
  QStringList names;
  for (const ParameterEditor* editor : dialog.paramsPanel()->editors()) names << editor->spec().name;
  return names;
}

TEST_P(FetchWizardGroupTest, TheSharedItemsOfTheCallsAreChangedTogether) {
  QStringList firstLines, firstEditors, editors;
  bool treeShown = true;
  // The lambda runs once the dialog is shown during RunFetchWizardOnCalls. It records what it
  // sees, and the checks follow after the wizard returns.
  test::WhenShown<FetchFormulaDialog>([&](FetchFormulaDialog& dialog) {
    // Editing a group of calls hides the source tree; this is checked after the wizard returns.
    treeShown = dialog.sourceTree()->isVisible();
    firstLines = TickedLines(*dialog.commonItemList());
    firstEditors = GroupEditorNames(dialog);
    // Ticking every item turns the button's text into 项目全清.
    dialog.tickAllButton()->click();
    EXPECT_EQ(dialog.tickAllButton()->text(), "项目全清");
    dialog.chooseSourceButton()->click();  // "设置参数"
    editors = GroupEditorNames(dialog);
    // Once every item is ticked, the time parameter brings in STAYEAR, STAMONTH and ENDMONTH
    // beside KMDM and BMDM.
    Editor(dialog, u"KMDM"_s).setText(u"1122"_s);
    Editor(dialog, u"BMDM"_s).setText(u"20"_s);
    Editor(dialog, u"STAYEAR"_s).setText(u"去年"_s);
    Editor(dialog, u"STAMONTH"_s).setText(u"4"_s);
    Editor(dialog, u"ENDMONTH"_s).setText(u"6"_s);
    QDir().mkpath(QStringLiteral(KQ_SCREENSHOT_DIR));
    EXPECT_TRUE(dialog.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/fetch_wizard_common_items.png")));
    dialog.completeButton()->click();
  });
  QString database;
  // Only the ZW calls are rewritten, so database comes back as ZW.
  const std::optional<QStringList> changed = RunFetchWizardOnCalls(kCalls, u"Y"_s, false, database);
  ASSERT_TRUE(changed);
  // The quarter summary takes the quarter of the start month; the other database's call stays.
  EXPECT_EQ(*changed, (QStringList{u"N(\"ZW.YE(1122,QN,4,6)\")"_s, u"N(\"EX01.YE(1,BN,1,3)\")"_s,
                                   u"T(\"ZW.JD(1122,20,2)\")"_s}));
  EXPECT_FALSE(treeShown);
  // At first, only KMDM is ticked and only it has an editor.
  EXPECT_EQ(firstLines, (QStringList{u"+[KMDM]科目代码"_s, u"-[BMDM]部门代码"_s, u"-时间参数"_s}));
  EXPECT_EQ(firstEditors, QStringList{u"KMDM"_s});
  EXPECT_EQ(editors, (QStringList{u"KMDM"_s, u"BMDM"_s, u"STAYEAR"_s, u"STAMONTH"_s, u"ENDMONTH"_s}));
  EXPECT_EQ(database, "ZW");
  // Completing without a refusal shows no message.
  EXPECT_TRUE(messages->calls().empty());
}

TEST_P(FetchWizardGroupTest, RefusalsKeepTheDialogOpenAndCancelTakesNothing) {
  QStringList told;
  test::WhenShown<FetchFormulaDialog>([&](FetchFormulaDialog& dialog) {
    QListWidget* list = dialog.commonItemList();
    // With the only ticked item cleared, nothing is chosen, so asking for editors is refused with
    // 请先选择公共参数！.
    list->item(0)->setCheckState(Qt::Unchecked);
    dialog.chooseSourceButton()->click();
    told << messages->calls().back().text;
    // Only the period: a month token that names no quarter cannot be written into the summary.
    list->item(2)->setCheckState(Qt::Checked);
    dialog.chooseSourceButton()->click();
    // 季开始月 names no single quarter. Completion is refused with a message that contains its code
    // JSY, and the dialog stays open.
    Editor(dialog, u"STAMONTH"_s).setText(u"季开始月"_s);
    Editor(dialog, u"ENDMONTH"_s).setText(u"6"_s);
    dialog.completeButton()->click();
    told << messages->calls().back().text;
    EXPECT_TRUE(dialog.isVisible());
    dialog.cancelButton()->click();
  });
  QString database;
  // Cancel makes the wizard return no value.
  EXPECT_FALSE(RunFetchWizardOnCalls(kCalls, u"Y"_s, false, database));
  ASSERT_EQ(told.size(), 2);
  EXPECT_EQ(told[0], "请先选择公共参数！");
  EXPECT_TRUE(told[1].contains(u"JSY"_s)) << told[1].toStdString();
}

TEST_P(FetchWizardGroupTest, VariableRowsRefuseCallsOfNoListedDatabase) {
  QString database;
  // GZ is no listed database, so there are no common items. The wizard refuses with a single
  // message and the calls are not changed.
  EXPECT_FALSE(RunFetchWizardOnCalls({u"N(\"GZ.YE(1,BN,1,3)\")"_s, u"N(\"GZ.YE(2,BN,1,3)\")"_s}, u"Y"_s, true, database));
  ASSERT_EQ(messages->calls().size(), 1u);
  EXPECT_EQ(messages->calls()[0].text, "此范围的业务数据公式没有公共项目可以修改！");
}

// Runs every test of the suite on the SQLite backend, with BackendName naming the instance.
INSTANTIATE_TEST_SUITE_P(Sqlite, FetchWizardGroupTest, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace kq
