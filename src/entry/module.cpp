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

// The report database goes with whichever comes first: the library's unloading, or the end of
// the host's application object. A library that cannot be unloaded (its C++ symbols keep it in
// place) has its statics destroyed only after main() has returned, when Qt's SQL drivers are
// gone: closing the database then crashed the host at exit.
class ModuleState {
 public:
  ModuleState() = default;
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;
  ~ModuleState() { stop(); }

  void start() {
    if (started_) return;
    started_ = true;
    qAddPostRoutine(&StopAtApplicationEnd);
    const QString iniOverride = qEnvironmentVariable("KQTYBB_INI");
    if (!iniOverride.isEmpty()) OverrideSettingsFile(iniOverride);
    ChooseMessageSink();
    if (HasWidgetApplication()) InstallChineseTexts();
    // The type picks the driver behind the connection, so it is known before opening.
    SetDatabaseType(ReadSetting("TYPE").value_or(QString()).toUpper().left(8));
    if (const Result<> opened = OpenReportDatabase(); !opened) ShowInfo(kDatabaseFailedCaption, opened.error());
  }

  void stop() {
    if (!started_) return;
    started_ = false;
    qRemovePostRoutine(&StopAtApplicationEnd);
    CloseReportDatabase();
  }

 private:
  static void StopAtApplicationEnd();

  bool started_ = false;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

// Runs while the application object is being destroyed, before Qt's own state goes.
void ModuleState::StopAtApplicationEnd() { State().stop(); }

}  // namespace

void EnsureModuleStarted() { State().start(); }

}  // namespace kq::entry
