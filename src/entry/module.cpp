#include "entry/module.h"

#include <QCoreApplication>
#include <memory>

#include "env/database.h"
#include "env/messages.h"
#include "env/settings.h"
#include "env/ui/chinese_texts.h"
#include "env/ui/qt_message_sink.h"

namespace kq::entry {
namespace {

bool HasWidgetApplication() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && app->inherits("QApplication");
}

void ChooseMessageSink() {
  if (HasWidgetApplication() && qEnvironmentVariable("KQTYBB_MESSAGES") != QLatin1String("console")) {
    InstallQtMessageSink();
    return;
  }
  InstallMessageSink(std::make_unique<ConsoleMessageSink>());
}

class ModuleState {
 public:
  ModuleState() = default;
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;
  // Runs when the library is unloaded (or the process ends).
  ~ModuleState() {
    if (started_) CloseReportDatabase();
  }

  void start() {
    if (started_) return;
    started_ = true;
    const QString iniOverride = qEnvironmentVariable("KQTYBB_INI");
    if (!iniOverride.isEmpty()) OverrideSettingsFile(iniOverride);
    ChooseMessageSink();
    if (HasWidgetApplication()) InstallChineseTexts();
    // The type picks the driver behind the connection, so it is known before opening.
    SetDatabaseType(ReadSetting("TYPE").value_or(QString()).toUpper().left(8));
    OpenReportDatabase();
  }

 private:
  bool started_ = false;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

}  // namespace

void EnsureModuleStarted() { State().start(); }

}  // namespace kq::entry
