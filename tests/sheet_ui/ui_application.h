#pragma once
// One QApplication for the widget tests of this directory (GoogleTest owns main()).

#include <QApplication>

namespace kq::test {

inline void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "sheet_ui_test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing it down in the exit handlers, after Qt's own globals, crashes
  // once test key and mouse events have created their input devices.
  new QApplication(argc, argv);
}

}  // namespace kq::test
