#pragma once
// Commands that show the module's windows need a QApplication; all others run headless.

#include <QString>

namespace kq::app {

bool IsWindowCommand(const QString& name);

}  // namespace kq::app
