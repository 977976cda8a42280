// Qt's own texts on the module's windows read Chinese under a C locale: message box buttons,
// the file dialog's labels, long dates. Screenshots of both dialogs are written for a look.

#include "env/ui/chinese_texts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace kq {
namespace {

TEST(ChineseTextsTest, QtsOwnTextsReadChineseUnderACLocale) {
  // The C locale makes Qt fall back to its English texts unless InstallChineseTexts replaces them;
  // the offscreen platform lets widgets be shown and grabbed without a display, unless the caller
  // already chose a platform.
  qputenv("LANG", "C");
  qputenv("LC_ALL", "C");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "env_chinese_texts_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  // If the environment still produced a non-C system locale, the checks below would prove nothing.
  ASSERT_EQ(QLocale::system().language(), QLocale::C);
  InstallChineseTexts();
  QDir().mkpath(QStringLiteral(KQ_SCREENSHOT_DIR));

  // Only the first 11 characters are compared, exactly the year, month and day with their three
  // markers, so whatever Qt appends after them may vary.
  EXPECT_EQ(QLocale().toString(QDate(2025, 12, 31), QLocale::LongFormat).left(11), QStringLiteral("2025年12月31日"));

  QMessageBox box(QMessageBox::Question, QStringLiteral("提示:"), QStringLiteral("在退出之前,需要保存当前已改变的报表数据吗?"),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box.show();
  const struct {
    QMessageBox::StandardButton button;
    const char* english;
  } buttons[] = {{QMessageBox::Yes, "&Yes"}, {QMessageBox::No, "&No"}, {QMessageBox::Cancel, "Cancel"}};
  for (const auto& b : buttons) {
    // Each button must differ from Qt's English text and contain at least one CJK Unified
    // Ideograph, U+4E00 to U+9FFF.
    const QString text = box.button(b.button)->text();
    EXPECT_NE(text, QString::fromLatin1(b.english));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[\\x{4e00}-\\x{9fff}]")))) << text.toStdString();
  }
  EXPECT_TRUE(box.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/message_box_chinese.png")));

  QFileDialog dialog(nullptr, QStringLiteral("保存"), QDir::tempPath(), QStringLiteral("Excel 工作簿(*.xlsx)"));
  // Forcing Qt's own dialog makes its labels QLabel children that findChildren can read.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.resize(640, 420);
  dialog.show();
  QStringList labels;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  EXPECT_FALSE(labels.contains(QStringLiteral("Look in:"))) << labels.join(u'|').toStdString();
  EXPECT_FALSE(labels.contains(QStringLiteral("File &name:"))) << labels.join(u'|').toStdString();
  EXPECT_TRUE(dialog.grab().save(QStringLiteral(KQ_SCREENSHOT_DIR "/file_dialog_chinese.png")));
  // Puts the default locale back to C so later tests in the process do not inherit the one set up
  // here.
  QLocale::setDefault(QLocale::c());
}

}  // namespace
}  // namespace kq
