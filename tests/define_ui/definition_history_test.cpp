// The definition editor's undo history on the demo group's consolidated balance sheet H001:
// commands, typed entries and layout changes are recorded, "撤消" and "重复" step through
// them, saving starts a new history, and the snapshot files go with the window.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "calc/cell_attribute.h"
#include "define/ui/definition_editor.h"
#include "demo/demo_group.h"
#include "demo_database.h"
#include "demo_sheet_places.h"
#include "env/settings.h"
#include "report_db.h"
#include "scripted_messages.h"
#include "sheet/undo_snapshots.h"
#include "sheet/workbook.h"
#include "sheet/ui/workbook_view.h"
#include "sheet/worksheet.h"
#include "ui_application.h"

namespace kq {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

// Each test gets a scratch directory that an overriding settings file names as TEMPDIR, the demo
// database, and an editor shown on the consolidated definition. The snapshot checks look for files
// under that directory.
class DefinitionHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureApplication();
    // A temporary directory the settings name, where the history must write nothing.
    const QString ini = scratch_.filePath(u"KQTYBB.INI"_s);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The settings file is written as GB18030 with CRLF line ends: a 目录 section whose TEMPDIR key
    // is the scratch path.
    QStringEncoder gbk("GB18030");
    file.write(gbk(u"[目录]\r\nTEMPDIR="_s + scratch_.path() + u"\r\n"_s));
    file.close();
    // The override is in place before the editor is built, so the editor is created while the
    // settings name the scratch directory.
    OverrideSettingsFile(ini);

    ASSERT_NO_FATAL_FAILURE(test::OpenDemoDatabase(database_));
    window_ = std::make_unique<DefinitionEditor>(database_->db());
    const std::optional<DefinitionParams> params = ReadDefinitionParams(database_->db(), demo::kDemoConsolidatedReport);
    ASSERT_TRUE(params);
    ASSERT_TRUE(window_->OpenDefinition(*params));
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  void TearDown() override {
    // The window is destroyed before the override is cleared, while the settings still name the
    // scratch directory.
    window_.reset();
    OverrideSettingsFile(QString());
  }

  Workbook& book() { return window_->book(); }
  // The number is appended after "BB00": 1 gives define/BB001.vts and 2 gives define/BB002.vts
  // under the scratch directory.
  QString SnapshotFile(int number) const { return scratch_.filePath(u"define/BB00%1.vts"_s.arg(number)); }
  bool Enabled(const QString& caption) const { return window_->command(caption)->isEnabled(); }

  void Select(int top, int left, int bottom, int right) {
    window_->bookView()->moveTo(top, left);
    book().selectRange(top, left, bottom, right);
  }
  // A fatal assertion here only leaves this helper; the calling test goes on.
  void Type(int row, int column, const QString& text) {
    window_->bookView()->moveTo(row, column);
    ASSERT_TRUE(window_->bookView()->startEdit(text));
    ASSERT_TRUE(window_->bookView()->commitEdit());
    QApplication::processEvents();  // the record waits for the end of the change
  }

  // Declared first, so it is destroyed last, after the window and the database.
  QTemporaryDir scratch_;
  std::unique_ptr<ScratchReportDatabase> database_;
  ScriptedMessages messages_;
  std::unique_ptr<DefinitionEditor> window_;
};

TEST_F(DefinitionHistoryTest, UndoAndRedoStepThroughCommandsTypedEntriesAndLayout) {
  EXPECT_TRUE(window_->command(u"撤消"_s)->isVisible());
  EXPECT_FALSE(Enabled(u"撤消"_s));
  EXPECT_FALSE(Enabled(u"重复"_s));
  // The opened definition itself is the one snapshot, so there is nothing to undo yet.
  EXPECT_EQ(window_->snapshots().count(), 1);
  EXPECT_FALSE(QFile::exists(SnapshotFile(1)));  // the history stays in memory

  Select(kCashRow, kValueColumn, kCashRow, kValueColumn);
  window_->SetSelectionKind(CellKind::TextInput);
  // As with a typed entry, the kind change is recorded only once events have run.
  QApplication::processEvents();
  Type(kCashRow + 1, kValueColumn, u"12"_s);
  Select(kCashRow, 1, kCashRow, 1);
  window_->command(u"隐藏行"_s)->trigger();
  QApplication::processEvents();
  // Three recorded steps sit on top of the opened state: the kind of C5, the 12 typed into C6, and
  // the hidden row.
  EXPECT_EQ(window_->snapshots().count(), 4);
  EXPECT_TRUE(Enabled(u"撤消"_s));

  // Undo goes back newest first. The row is shown again while C6 still holds 12, then C6 empties,
  // then C5 gets back its number-input kind.
  window_->command(u"撤消"_s)->trigger();
  EXPECT_FALSE(book().worksheet(1).isRowHidden(kCashRow));
  EXPECT_EQ(book().number(1, kCashRow + 1, kValueColumn), 12);
  window_->command(u"撤消"_s)->trigger();
  EXPECT_TRUE(book().value(1, kCashRow + 1, kValueColumn).isEmpty());
  window_->command(u"撤消"_s)->trigger();
  EXPECT_EQ(window_->kindAt(kCashRow, kValueColumn), CellKind::NumberInput);
  EXPECT_FALSE(Enabled(u"撤消"_s));
  // Back at the opened state, the definition still counts as modified.
  EXPECT_TRUE(window_->isModified());

  // Redo replays the same three steps oldest first, ending with the row hidden again and nothing
  // left to redo.
  window_->command(u"重复"_s)->trigger();
  EXPECT_EQ(window_->kindAt(kCashRow, kValueColumn), CellKind::TextInput);
  window_->command(u"重复"_s)->trigger();
  window_->command(u"重复"_s)->trigger();
  EXPECT_TRUE(book().worksheet(1).isRowHidden(kCashRow));
  EXPECT_FALSE(Enabled(u"重复"_s));
  EXPECT_TRUE(messages_->calls().empty());
}

// Typing 5 after undoing the 2 drops the redo step. The next undo removes the 5 and leaves the 1,
// so the 2 is gone from the history.
TEST_F(DefinitionHistoryTest, AChangeAfterAnUndoEndsTheRedo) {
  Type(kCashRow, kValueColumn, u"1"_s);
  Type(kCashRow, kValueColumn, u"2"_s);
  window_->command(u"撤消"_s)->trigger();
  EXPECT_EQ(book().number(1, kCashRow, kValueColumn), 1);
  Type(kCashRow + 1, kValueColumn, u"5"_s);
  EXPECT_FALSE(Enabled(u"重复"_s));
  window_->command(u"撤消"_s)->trigger();
  EXPECT_TRUE(book().value(1, kCashRow + 1, kValueColumn).isEmpty());
  EXPECT_EQ(book().number(1, kCashRow, kValueColumn), 1);
}

TEST_F(DefinitionHistoryTest, SavingStartsANewHistoryAndNothingGoesToAFile) {
  Type(kCashRow, kValueColumn, u"7"_s);
  EXPECT_TRUE(window_->isModified());
  // Saving leaves one snapshot, the saved state, so undo can reach back to 7 but no further.
  ASSERT_TRUE(window_->SaveClick());
  EXPECT_FALSE(window_->isModified());
  EXPECT_FALSE(Enabled(u"撤消"_s));
  EXPECT_EQ(window_->snapshots().count(), 1);
  Type(kCashRow, kValueColumn, u"8"_s);
  window_->command(u"撤消"_s)->trigger();
  EXPECT_EQ(book().number(1, kCashRow, kValueColumn), 7);

  window_->command(u"退出[E&xit]"_s)->trigger();  // modified by the undo: asked, answered No
  // With the window gone, neither snapshot name exists in the scratch directory.
  window_.reset();
  EXPECT_FALSE(QFile::exists(SnapshotFile(1)));
  EXPECT_FALSE(QFile::exists(SnapshotFile(2)));
}

}  // namespace
}  // namespace kq
