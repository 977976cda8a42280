#pragma once
// One QApplication for the window tests, offscreen unless a platform is set.

#include <QApplication>

namespace kq::test {

inline void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "vouchers_ui_test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's input devices made by test events outlive an orderly teardown.
  new QApplication(argc, argv);
}

}  // namespace kq::test
