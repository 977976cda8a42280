// "计算公式..." on several cells of the demo group's consolidated balance sheet H001: the
// question "操作方式" when the range mixes cells with and without formulas, the fetch calls of
// the formulas changed together, and one new call set into the cells without a formula.

#include <gtest/gtest.h>

#include <QAction>
#include <QtTest/QTest>
#include <memory>

#include "calc/cell_attribute.h"
#include "define/definition_cells.h"
#include "define/ui/definition_editor.h"
#include "demo/demo_group.h"
#include "demo_database.h"
#include "qstring_printer.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"
#include "ui_application.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

// The editor with the question and the wizard answered by the test.
class ScriptedEditor : public DefinitionEditor {
 public:
  using DefinitionEditor::DefinitionEditor;

  int mode = 0;
  std::optional<QStringList> wizardResult;
  QString asked;
  std::vector<QStringList> wizardCalls;

 protected:
  int AskOperationMode(const QString& address, int withFormula, int withoutFormula) override {
    asked = address + u'|' + QString::number(withFormula) + u'|' + QString::number(withoutFormula);
    return mode;
  }
  std::optional<QStringList> RunWizardOnCalls(const QStringList& calls) override {
    wizardCalls.push_back(calls);
    return wizardResult;
  }
};

const QString kCash = u"N(\"ZW.YE(1001,BN,1,3)\")"_s;
const QString kBank = u"N(\"ZW.YE(1002,BN,1,3)\")"_s;

class RangeFormulasTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }

  // A fresh database and editor.
  void Open() {
    EnsureApplication();
    window_.reset();
    database_.reset();  // one scratch database at a time: they share the connection
    ASSERT_NO_FATAL_FAILURE(test::OpenDemoDatabase(database_));
    window_ = std::make_unique<ScriptedEditor>(database_->db());
    const std::optional<DefinitionParams> params = ReadDefinitionParams(database_->db(), demo::kDemoConsolidatedReport);
    ASSERT_TRUE(params);
    ASSERT_TRUE(window_->OpenDefinition(*params));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // C11 and C12 fetch figures, C13 adds them up; C14 has no formula.
    ASSERT_EQ(WriteCellFormula(book(), 11, 3, kCash), FormulaWrite::Written);
    ASSERT_EQ(WriteCellFormula(book(), 12, 3, kBank + u"*2"_s), FormulaWrite::Written);
    ASSERT_FALSE(book().formula(1, 13, 3).isEmpty());
    ASSERT_TRUE(book().formula(1, 14, 3).isEmpty());
  }

  Workbook& book() { return window_->book(); }
  void RunOn(int top, int bottom) {
    window_->bookView()->moveTo(top, 3);
    book().selectRange(top, 3, bottom, 3);
    window_->command(u"计算公式..."_s)->trigger();
  }

  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
  size_t told_ = 0;  // messages already seen
  std::unique_ptr<ScriptedEditor> window_;
};

TEST_F(RangeFormulasTest, TheFetchCallsOfTheFormulasAreChangedTogether) {
  window_->wizardResult = QStringList{u"N(\"ZW.YE(2202,QN,1,3)\")"_s, u"T(\"ZW.YE(2203,QN,1,3)\")"_s};
  RunOn(11, 13);
  EXPECT_TRUE(window_->asked.isEmpty());  // every cell has a formula: no question
  ASSERT_EQ(window_->wizardCalls.size(), 1u);
  EXPECT_EQ(window_->wizardCalls[0], (QStringList{kCash, kBank}));
  EXPECT_EQ(book().formula(1, 11, 3), u"N(\"ZW.YE(2202,QN,1,3)\")"_s);
  // A text call times two is no formula of either type: C12 keeps its formula and is told.
  EXPECT_EQ(book().formula(1, 12, 3), kBank + u"*2"_s);
  ASSERT_EQ(messages_->calls().size(), 1u);
  EXPECT_TRUE(messages_->calls()[0].text.startsWith(u"1 个单元格的公式修改失败."_s)) << messages_->calls()[0].text.toStdString();
}

TEST_F(RangeFormulasTest, TheOperationModeDecidesWhichCellsAreWorkedOn) {
  const struct {
    int mode;
    bool wizardRuns;
    const char* c11;
    const char* c14;
    const char* message;
  } cases[] = {
      {0, false, "N(\"ZW.YE(1001,BN,1,3)\")", "", ""},
      {1, true, "N(\"ZW.YE(9,BN,1,3)\")", "", "2 个单元格的公式修改成功.   "},
      {2, true, "N(\"ZW.YE(1001,BN,1,3)\")", "N(\"ZW.YE(7,BN,1,3)\")", "1 个单元格的公式设置成功.   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Open();
    window_->mode = c.mode;
    window_->wizardResult = c.mode == 2 ? QStringList{u"N(\"ZW.YE(7,BN,1,3)\")"_s}
                                        : QStringList{u"N(\"ZW.YE(9,BN,1,3)\")"_s, u"N(\"ZW.YE(9,BN,1,3)\")"_s};
    RunOn(11, 14);
    EXPECT_EQ(window_->asked, u" C11:C14|3|1"_s);
    EXPECT_EQ(!window_->wizardCalls.empty(), c.wizardRuns);
    if (c.mode == 2) {
      EXPECT_EQ(window_->wizardCalls.at(0), QStringList{QString()});
    }
    EXPECT_EQ(book().formula(1, 11, 3), QString::fromUtf8(c.c11));
    EXPECT_EQ(book().formula(1, 14, 3), QString::fromUtf8(c.c14));
    if (c.mode == 2) {
      EXPECT_EQ(CellKindOf(CellAttributeAt(book(), 14, 3)), CellKind::NumberFormula);
    }
    const QString told = messages_->calls().size() > told_ ? messages_->calls().back().text : QString();
    told_ = messages_->calls().size();
    EXPECT_EQ(told, QString::fromUtf8(c.message));
  }
}

TEST_F(RangeFormulasTest, FormulasWithoutFetchCallsLeaveNothingToChange) {
  window_->mode = 1;
  RunOn(9, 10);
  EXPECT_TRUE(window_->wizardCalls.empty());
  ASSERT_FALSE(messages_->calls().empty());
  EXPECT_EQ(messages_->calls().back().text, u"选择区域内的公式设置无可供修改的部分.   "_s);
}

}  // namespace
}  // namespace kq
