// kqtybb: the suite's host program. `kqtybb [--ini PATH] COMMAND [ARGS]`: finds the command,
// checks its arguments against the command's declaration, reads the settings, opens what the
// command needs and runs it. The exit codes are those of cli/console.h.

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <exception>
#include <memory>
#include <optional>

#include "cli/console.h"
#include "cli/options.h"
#include "commands/commands.h"
#include "env/database.h"
#include "env/ini_file.h"
#include "env/messages.h"
#include "env/settings.h"

namespace {

using kq::commands::Command;
using kq::commands::Needs;

struct CommandLine {
  QString iniPath;  // empty: the host directory's KQTYBB.INI
  QString command;
  QStringList args;
};

std::optional<CommandLine> Parse(int argc, char** argv) {
  CommandLine line;
  int i = 1;
  if (i < argc && QString::fromLocal8Bit(argv[i]) == QLatin1String("--ini")) {
    if (i + 1 >= argc) return std::nullopt;
    line.iniPath = QString::fromLocal8Bit(argv[i + 1]);
    i += 2;
  }
  if (i >= argc) return std::nullopt;
  line.command = QString::fromLocal8Bit(argv[i++]);
  for (; i < argc; ++i) line.args << QString::fromLocal8Bit(argv[i]);
  return line;
}

const Command* FindCommand(const QString& name) {
  for (const Command& command : kq::commands::AllCommands()) {
    if (command.spec.name == name) return &command;
  }
  return nullptr;
}

int PrintCommandList(const QString& unknownCommand = {}) {
  QString text =
      unknownCommand.isEmpty() ? QString() : QStringLiteral("kqtybb: unknown command %1\n").arg(unknownCommand);
  text += QStringLiteral(
      "usage: kqtybb [--ini PATH] COMMAND [ARGS]   (COMMAND --help for its options)\n"
      "commands:\n");
  for (const Command& command : kq::commands::AllCommands()) {
    text += QStringLiteral("  ") + kq::cli::UsageLine(command.spec) + QStringLiteral("\n      ") +
            command.spec.summary + u'\n';
  }
  return kq::cli::Fail(kq::cli::kRefused, text.trimmed());
}

int Refuse(const Command& command, const QString& reason) {
  return kq::cli::Fail(kq::cli::kRefused, QStringLiteral("kqtybb %1: %2\nusage: kqtybb [--ini PATH] %3")
                                              .arg(command.spec.name, reason, kq::cli::UsageLine(command.spec)));
}

// The module reads its own copy of the settings: it learns of --ini through the environment.
void UseSettingsFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  kq::OverrideSettingsFile(absolute);
  qputenv("KQTYBB_INI", QFile::encodeName(absolute));
}

int Run(const Command& command, const kq::cli::Arguments& arguments) {
  if (command.needs != Needs::ReportDatabase && command.needs != Needs::NewReportDatabase)
    return command.run(arguments);
  const kq::MissingDatabaseFile missing =
      command.needs == Needs::NewReportDatabase ? kq::MissingDatabaseFile::Create : kq::MissingDatabaseFile::Refuse;
  if (const kq::Result<> opened = kq::OpenReportDatabase(missing); !opened) {
    kq::ShowInfo(kq::kDatabaseFailedCaption, opened.error());
    return kq::cli::kCheckFailed;
  }
  const int code = command.run(arguments);
  kq::CloseReportDatabase();
  return code;
}

// What a command runs with once its application exists.
struct Invocation {
  const CommandLine& line;
  const Command& command;
  const kq::cli::Arguments& arguments;
};

int RunInApplication(const Invocation& invocation) {
  kq::InstallMessageSink(std::make_unique<kq::ConsoleMessageSink>());
  if (!invocation.line.iniPath.isEmpty()) {
    if (!kq::IniFile::load(invocation.line.iniPath))
      return kq::cli::Fail(kq::cli::kRefused,
                           QStringLiteral("kqtybb: cannot read the settings file %1").arg(invocation.line.iniPath));
    UseSettingsFile(invocation.line.iniPath);
  }
  kq::SetDatabaseType(kq::ReadSetting("TYPE").value_or(QString()).toUpper().left(8));
  try {
    return Run(invocation.command, invocation.arguments);
  } catch (const std::exception& failure) {
    // An engine that throws has failed; say so rather than die without a word.
    return kq::cli::Fail(kq::cli::kCheckFailed,
                         QStringLiteral("kqtybb %1: %2").arg(invocation.command.spec.name, failure.what()));
  }
}

// The window commands run inside the widget application of libkqtybb_widgets.so, loaded from
// the host directory; it stays loaded until the process ends.
int RunInWidgetApplication(int& argc, char** argv, Invocation& invocation) {
  const QString path =
      QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/libkqtybb_widgets.so");
  void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return kq::cli::Fail(kq::cli::kCheckFailed, QString::fromLocal8Bit(dlerror()));
  using RunInApplicationFunction = int (*)(int*, char**, int (*)(void*), void*);
  const auto runIn = reinterpret_cast<RunInApplicationFunction>(dlsym(library, "KqtybbRunInWidgetApplication"));
  if (runIn == nullptr) return kq::cli::Fail(kq::cli::kCheckFailed, QString::fromLocal8Bit(dlerror()));
  return runIn(
      &argc, argv, [](void* context) { return RunInApplication(*static_cast<Invocation*>(context)); }, &invocation);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<CommandLine> line = Parse(argc, argv);
  if (!line) return PrintCommandList();
  const Command* command = FindCommand(line->command);
  if (command == nullptr) return PrintCommandList(line->command);
  const kq::Result<kq::cli::Arguments> arguments = kq::cli::ParseArguments(command->spec, line->args);
  if (!arguments) return Refuse(*command, arguments.error());
  if (arguments->helpAsked()) {
    kq::cli::Print(kq::cli::HelpText(command->spec));
    return kq::cli::kDone;
  }

  Invocation invocation{*line, *command, *arguments};
  if (command->needs == Needs::Windows) return RunInWidgetApplication(argc, argv, invocation);
  QCoreApplication app(argc, argv);
  return RunInApplication(invocation);
}
