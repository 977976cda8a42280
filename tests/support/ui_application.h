#pragma once
// One QApplication for the window tests (GoogleTest owns main()), offscreen unless a platform
// is set.

#include <QApplication>

namespace kq::test {

inline void EnsureApplication() {
  if (QApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kq_window_test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing it down in the exit handlers, after Qt's own globals, crashes
  // once test key and mouse events have created their input devices.
  new QApplication(argc, argv);
}

}  // namespace kq::test
