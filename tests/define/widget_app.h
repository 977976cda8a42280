#pragma once
// A widget application for the dialog tests, made before any scratch database (which would
// otherwise start a core application) and never destroyed.

#include <QApplication>

namespace kq::test {

inline void EnsureWidgetApplication() {
  if (QApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "define_dialog_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

}  // namespace kq::test
