// The definition editor opens the dialogs of this library when they are handed in: each
// command shows its dialog on the editor's report, and the dialogs that change the frame
// leave the editor's modified flag as it was.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include "define/definition_params.h"
#include "define/ui/definition_editor.h"
#include "items/ui/check_list_dialog.h"
#include "items/ui/editor_item_dialogs.h"
#include "items/ui/balance_formulas_dialog.h"
#include "items/ui/elimination_items_dialog.h"
#include "items/ui/minority_items_dialog.h"
#include "items/ui/consolidation_items_dialog.h"
#include "sheet/workbook.h"
#include "window_fixture.h"

namespace kq {
namespace {

class EditorItemCommandsTest : public test::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    editor_ = std::make_unique<DefinitionEditor>(db(), EditorItemDialogs());
    const std::optional<DefinitionParams> params = ReadDefinitionParams(db(), "H001");
    ASSERT_TRUE(params && editor_->OpenDefinition(*params));
    editor_->show();
  }

  // Triggers the command and returns the class name of the modal window it opened, closed
  // again as soon as it showed; empty when none opened.
  QString ShownBy(const char* caption) {
    QString shown;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      poll.stop();
      shown = QString::fromLatin1(modal->metaObject()->className());
      modal->close();
    });
    poll.start();
    QAction* action = editor_->command(QString::fromUtf8(caption));
    EXPECT_TRUE(action != nullptr && action->isEnabled()) << caption;
    if (action != nullptr) action->trigger();
    return shown;
  }

  std::unique_ptr<DefinitionEditor> editor_;
};

TEST_F(EditorItemCommandsTest, EachCommandOpensItsDialogOnTheEditorsReport) {
  const struct {
    const char* caption;
    const char* window;
  } cases[] = {{"合并项目...", "kq::ConsolidationItemsDialog"},
               {"抵消项目...", "kq::EliminationItemsDialog"},
               {"少数股东项目...", "kq::MinorityItemsDialog"},
               {"抵消项目平衡公式", "kq::BalanceFormulasDialog"},
               {"审核公式...", "kq::CheckListDialog"}};
  for (const auto& c : cases) {
    editor_->book().setModified(false);
    EXPECT_EQ(ShownBy(c.caption).toStdString(), c.window) << c.caption;
    EXPECT_FALSE(editor_->book().Modified()) << c.caption;
  }
}

}  // namespace
}  // namespace kq
