// The definition editor opens the dialogs of this library once they are installed: each
// command shows its dialog on the editor's report, and the dialogs that change the frame
// leave the editor's modified flag as it was.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include "define/definition_params.h"
#include "define/ui/item_dialogs.h"
#include "define/ui/tf_merge_bbdy.h"
#include "items/ui/install_item_dialogs.h"
#include "items/ui/tf_checklist.h"
#include "items/ui/tf_setbalance.h"
#include "items/ui/tf_setdxxm.h"
#include "items/ui/tf_setfewcell.h"
#include "items/ui/tf_setmgxm.h"
#include "sheet/f1book.h"
#include "window_fixture.h"

namespace kq {
namespace {

class EditorItemCommandsTest : public test::ItemWindowTest {
 protected:
  void SetUp() override {
    ItemWindowTest::SetUp();
    InstallItemDialogsOfThisLibrary();
    editor_ = std::make_unique<TF_MergeBBDY>(db());
    const std::optional<DefinitionParams> params = ReadDefinitionParams(db(), "H001");
    ASSERT_TRUE(params && editor_->OpenDefinition(*params));
    editor_->show();
  }
  void TearDown() override { InstallItemDialogs({}); }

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

  std::unique_ptr<TF_MergeBBDY> editor_;
};

TEST_F(EditorItemCommandsTest, EachCommandOpensItsDialogOnTheEditorsReport) {
  const struct {
    const char* caption;
    const char* window;
  } cases[] = {{"合并项目...", "kq::TF_SETMGXM"},
               {"抵消项目...", "kq::TF_SETDXXM"},
               {"少数股东项目...", "kq::TSetFewCellForm"},
               {"抵消项目平衡公式", "kq::TF_SetBalance"},
               {"审核公式...", "kq::TF_CHECKLIST"}};
  for (const auto& c : cases) {
    editor_->book().setModified(false);
    EXPECT_EQ(ShownBy(c.caption).toStdString(), c.window) << c.caption;
    EXPECT_FALSE(editor_->book().Modified()) << c.caption;
  }
}

}  // namespace
}  // namespace kq
