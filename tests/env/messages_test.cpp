/*
 * Checks the module's message layer: the free functions ShowInfo, ShowWarning, ConfirmOkCancel and
 * AskYesNo, and the file dialogs, all go through whichever sink CurrentMessageSink returns. The
 * console sink is the default; the tests check what it prints and that it gives a fixed answer.
 * ScriptedMessages guards swap in a recording sink for their scope, and nested guards restore the
 * one they replaced. FileNameOfType is checked on its own with a table of cases. The Qt sink is
 * run against real QMessageBox dialogs, and a timer presses a button on each one.
 */
#include "env/messages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include "env/ui/qt_message_sink.h"
#include "scripted_messages.h"

namespace kq {
namespace {

TEST(MessagesTest, ConsoleSinkIsTheDefaultAndAnswersNo) {
  // Run with no guard alive, so this shows what is installed before any test changes the sink.
  ASSERT_NE(dynamic_cast<ConsoleMessageSink*>(&CurrentMessageSink()), nullptr);
  ::testing::internal::CaptureStderr();
  // With no answer given, the default console sink answers false, while still printing the prompt.
  const bool confirmed = ConfirmOkCancel(QStringLiteral("提示:"), QStringLiteral("是否删除？"));
  ShowInfo(QStringLiteral("系统信息:"), QStringLiteral("完成"));
  const QString printed = QString::fromStdString(::testing::internal::GetCapturedStderr());
  EXPECT_FALSE(confirmed);
  // Each message prints as its caption, one space, its text and a newline, whatever its kind.
  EXPECT_EQ(printed, QStringLiteral("提示: 是否删除？\n系统信息: 完成\n"));
  // A console sink built with true answers yes without reading anything, even with an empty
  // caption and text.
  EXPECT_TRUE(ConsoleMessageSink(true).ask(MessageKind::YesNo, QString(), QString()));
}

TEST(MessagesTest, ScriptedSinkRecordsCallsAndAnswersInOrder) {
  // The guard installs a ScriptedMessageSink for its lifetime, and the arrow reaches that sink.
  ScriptedMessages messages(/*defaultAnswer=*/true);
  // Queued answers are used first, in order; once the queue is empty, each question gets the
  // default of true.
  messages->queueAnswer(false);
  messages->queueAnswer(false);

  // Info and Warning use no queued answer, so the two falses go to the OkCancel and the first
  // YesNo, and the fifth call falls back to true.
  ShowInfo(QStringLiteral("提示:"), QStringLiteral("一"));
  EXPECT_FALSE(ConfirmOkCancel(QStringLiteral("提示"), QStringLiteral("二")));
  ShowWarning(QStringLiteral("警告！"), QStringLiteral("三"));
  EXPECT_FALSE(AskYesNo(QStringLiteral("提示:"), QStringLiteral("四")));
  EXPECT_TRUE(AskYesNo(QStringLiteral("提示:"), QStringLiteral("五")));

  // Every call is recorded in order, with its kind, caption and text, whether or not it asked a
  // question.
  const std::vector<ScriptedMessageSink::Call>& calls = messages->calls();
  ASSERT_EQ(calls.size(), 5u);
  const MessageKind kinds[] = {MessageKind::Info, MessageKind::OkCancel, MessageKind::Warning, MessageKind::YesNo,
                               MessageKind::YesNo};
  const char* captions[] = {"提示:", "提示", "警告！", "提示:", "提示:"};
  const char* texts[] = {"一", "二", "三", "四", "五"};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].kind, kinds[i]);
    EXPECT_EQ(calls[i].caption, QString::fromUtf8(captions[i]));
    EXPECT_EQ(calls[i].text, QString::fromUtf8(texts[i]));
  }
}

TEST(MessagesTest, ScriptedFileDialogsAnswerFromTheirQueue) {
  // File names come from their own queue, separate from the yes/no answers.
  ScriptedMessages messages;
  messages->queueFileName(QStringLiteral("/tmp/a.xls"));
  messages->queueFileName(std::nullopt);
  const QString filter = QStringLiteral("Excel 文件 (*.xls)");
  EXPECT_EQ(CurrentMessageSink().openFileName(QStringLiteral("导入"), filter), QStringLiteral("/tmp/a.xls"));
  // The save dialog takes the second queued value, std::nullopt, which stands for a cancelled
  // dialog.
  EXPECT_EQ(CurrentMessageSink().saveFileName(QStringLiteral("另存为"), QStringLiteral("a.txt"), filter), std::nullopt);
  // With the queue used up, a dialog also gives std::nullopt.
  EXPECT_EQ(CurrentMessageSink().openFileName(QStringLiteral("导入"), filter), std::nullopt);
  // Open and save dialogs are logged in one list; entry 1 is the save call, with its suggested
  // name.
  ASSERT_EQ(messages->fileDialogs().size(), 3u);
  EXPECT_TRUE(messages->fileDialogs()[1].save);
  EXPECT_EQ(messages->fileDialogs()[1].suggested, QStringLiteral("a.txt"));
}

TEST(MessagesTest, GuardsRestoreThePreviousSink) {
  {
    ScriptedMessages outer(/*defaultAnswer=*/true);
    {
      // The inner guard hides the outer sink, so the outer sink records nothing while it is alive.
      ScriptedMessages inner(/*defaultAnswer=*/false);
      EXPECT_FALSE(AskYesNo(QString(), QStringLiteral("inner")));
    }
    // Once the inner guard is destroyed, the outer sink is current again; only this call reaches
    // it, as the size check shows.
    EXPECT_TRUE(AskYesNo(QString(), QStringLiteral("outer")));
    ASSERT_EQ(outer->calls().size(), 1u);
    EXPECT_EQ(outer->calls()[0].text, QStringLiteral("outer"));
  }
  // With both guards gone, the console default is back.
  EXPECT_NE(dynamic_cast<ConsoleMessageSink*>(&CurrentMessageSink()), nullptr);
}

TEST(FileNameOfTypeTest, TheNameTakesTheExtensionOfTheChosenType) {
  const struct {
    const char* typed;
    const char* type;
    const char* name;
  } cases[] = {
      {"/d/报表", "Excel 工作簿(*.xlsx)", "/d/报表.xlsx"},
      {"/d/报表.xls", "Excel 工作簿(*.xlsx)", "/d/报表.xlsx"},
      {"/d/报表.XLSX", "Excel 工作簿(*.xlsx)", "/d/报表.XLSX"},
      {"/d/报表.vts", "Excel 工作簿(*.xlsx)", "/d/报表.xlsx"},
      {"/d/报表.xlsx", "坤舟报表(*.vts)", "/d/报表.vts"},
      {"/d/报表.htm", "超级文本(*.html *.htm)", "/d/报表.htm"},
      {"/d/报表.2025", "文本(*.txt)", "/d/报表.2025.txt"},
      {"/d/v1.0/报表", "文本(*.txt)", "/d/v1.0/报表.txt"},
      {"/d/报表.xls", "所有文件(*)", "/d/报表.xls"},
      {"/d/报表", "", "/d/报表"},
  };
  // The cases show the rules. The extension is replaced by the chosen type's first pattern unless
  // it already matches one of its patterns, ignoring case. A numeric suffix such as .2025 counts
  // as part of the name, and a dot in a folder name is ignored. A "*" pattern or an empty type
  // leaves the name as typed.
  for (const auto& c : cases) EXPECT_EQ(FileNameOfType(c.typed, c.type), QString::fromUtf8(c.name)) << c.typed << c.type;
}

// What the Qt sink showed, and which button the test pressed.
struct ShownBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // Checked against the active window, which the Qt sink must use as the box's parent.
  QWidget* parent = nullptr;
};

// Presses `press` on the next message box once it is shown.
void PressWhenShown(QMessageBox::StandardButton press, ShownBox& shown) {
  // The dialog runs a modal loop that blocks the caller, so the button can only be pressed from a
  // timer that fires inside that loop. Parenting the timer to qApp keeps it alive until it deletes
  // itself.
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, [timer, press, &shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The timer keeps polling every 10 ms until a modal QMessageBox is active.
    if (!box) return;
    // The box's fields are copied before the click, because clicking closes the box.
    shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->parentWidget()};
    // deleteLater stops later ticks from pressing a box opened by the next case.
    timer->deleteLater();
    box->button(press)->click();
  });
  timer->start(10);
}

TEST(QtMessageSinkTest, BoxesShowCaptionTextButtonsAndIcon) {
  int argc = 1;
  char name[] = "env_messages_test";
  char* argv[] = {name, nullptr};
  // The QApplication exists only within this test, so the Qt sink is installed only after it is
  // built.
  QApplication app(argc, argv);
  QWidget window;
  window.show();
  InstallQtMessageSink();

  struct Case {
    MessageKind kind;
    QMessageBox::StandardButton press;
    bool expected;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
  };
  const Case cases[] = {
      {MessageKind::Info, QMessageBox::Ok, true, QMessageBox::Information, QMessageBox::Ok},
      {MessageKind::Warning, QMessageBox::Ok, true, QMessageBox::Warning, QMessageBox::Ok},
      {MessageKind::OkCancel, QMessageBox::Ok, true, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel},
      {MessageKind::OkCancel, QMessageBox::Cancel, false, QMessageBox::Question,
       QMessageBox::Ok | QMessageBox::Cancel},
      {MessageKind::YesNo, QMessageBox::Yes, true, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
      {MessageKind::YesNo, QMessageBox::No, false, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
  };
  for (const Case& c : cases) {
    // expected is 0 or 1, so kind times ten plus expected gives each case its own trace number.
    SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.expected);
    // Reset before each case so the box opened by ask gets this window as its parent.
    QApplication::setActiveWindow(&window);
    ShownBox shown;
    PressWhenShown(c.press, shown);
    // ask blocks until the timer presses c.press, then returns true only for Ok or Yes.
    EXPECT_EQ(CurrentMessageSink().ask(c.kind, QStringLiteral("提示:"), QStringLiteral("报表已保存.")), c.expected);
    EXPECT_EQ(shown.title, QStringLiteral("提示:"));
    EXPECT_EQ(shown.text, QStringLiteral("报表已保存."));
    EXPECT_EQ(shown.icon, c.icon);
    EXPECT_EQ(shown.buttons, c.buttons);
    EXPECT_EQ(shown.parent, &window);
  }
  // Removes the Qt sink before the window and the QApplication it depends on are destroyed.
  InstallMessageSink(nullptr);
}

}  // namespace
}  // namespace kq
