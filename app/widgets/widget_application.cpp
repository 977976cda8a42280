// libkqtybb_widgets.so: the widget application of the window commands. It is a library of its
// own, loaded from the host directory only for those commands, so that the headless commands
// never load the widget stack.

#include <QApplication>

extern "C" __attribute__((visibility("default"))) int KqtybbRunInWidgetApplication(int* argc, char** argv,
                                                                                    int (*run)(void*), void* context) {
  QApplication app(*argc, argv);
  return run(context);
}
